#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Types each sequence below twice into a real host (realhost_host, libTapomat's keyboard in a
# dialog) on a private Xvfb display: once with X key events, as a hardware keyboard gives them,
# and once with real pointer taps on the keyboard's keys. The taps must leave the host as the
# key events do and as expected, with the host still the active window.
# Usage: realhost-e2e.sh REALHOST_HOST none|openbox
set -euo pipefail
host_program=$(readlink -f "$1")
wm=${2:-none}
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb 1024x768
if [ "$wm" = openbox ]; then
    start_openbox
fi

# name ; focus ; keys (@modal: until a modal dialog shows, @host: until the host is active again,
# @popup: until a popup is open) ; expected state lines, comma-separated
sequences=(
    "line edit;lineEdit;h i Left a Right BackSpace x;lineEdit hax|3"
    "shortcut;lineEdit;a ctrl+s b;saves 1,lineEdit ab|2"
    "mnemonic;lineEdit;alt+o;okClicks 1,lineEdit |0"
    "table cell, half typed;table;x y;table a1|b1|a2|b2 editing=1"
    "table cell;table;x Tab y Return;table x|y|a2|b2 editing=0"
    "date and time, half typed;dateTime;2 0;"
    "date and time;dateTime;2 0 3 1 Tab 0 7;dateTime 2031-01-07 03:04"
    "editable combo box, half typed;combo;g a;combo ga items=alpha|beta"
    "editable combo box;combo;g a m Return;combo gam items=alpha|beta|gam,okClicks 1,done 0"
    "space on a button;spaceButton;space;spaceClicks 1"
    "input dialog;lineEdit;F2 @modal b o b Return @host;asked accepted:bob,lineEdit |0"
    "completer, picked;completer;a p @popup Down Return;completer apple|5,popup -,okClicks 0"
    "completer, closed;completer;a p @popup Escape;completer ap|2,popup -,done 0"
    "completer, typed on;completer;a p @popup r Escape;completer apr|3,popup -"
    "combo box list, picked;combo;F4 @popup Down Return;combo beta items=alpha|beta,popup -,okClicks 0"
    "combo box list, a letter;combo;F4 @popup b Return;combo beta items=alpha|beta,popup -,okClicks 0"
    "menu bar;lineEdit;alt+f @popup Down Return;exports 1,saves 0,popup -,okClicks 0"
    "menu bar, mnemonic;lineEdit;alt+f @popup s;saves 1,exports 0,popup -"
    "button menu;menuButton;space @popup Down Return;picked First,popup -,okClicks 0"
    "button menu, mnemonic;menuButton;space @popup s;picked Second,popup -"
    "context menu;lineEdit;a b F3 @popup Down Return;lineEdit AB|2,popup -,okClicks 0"
    "context menu, mnemonic;lineEdit;a B F3 @popup l;lineEdit ab|2,popup -"
)
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/hostcommands.sh"
on_failure() { echo "    (window manager: $wm)"; }
# The keys a tap presses for a token that is not a letter or a digit.
tapKeys=(
    [Left]=btnArrowL [Right]=btnArrowR [Home]=btnHome [End]=btnEnd [BackSpace]=btnBackSpace
    [Tab]=btnTab [Return]=btnReturn [space]=btnSpace [F2]=btnF2 [F3]=btnF3 [F4]=btnF4
    [Down]=btnArrowD [Up]=btnArrowU [Escape]=btnEsc [B]="btnShiftLeft btnB"
    [ctrl+s]="btnCtrlLeft btnS" [alt+o]="btnAltLeft btnO" [alt+f]="btnAltLeft btnF"
)
wait_popup() {
    for _ in $(seq 50); do
        state_has "popup -" || return 0
        sleep 0.1
    done
    return 1
}

start_host "$host_program"
# The window manager may still move the windows it has just mapped.
sleep 0.5
geometry

for row in "${sequences[@]}"; do
    IFS=';' read -r name focus keys expected <<<"$row"
    for way in keys taps; do
        ask reset
        wait_state "active host" || echo "($wm) $name, $way: the host does not become active"
        ask "focus $focus"
        for token in $keys; do
            case $token in
            @modal)
                wait_state "active QInputDialog" || echo "($wm) $name, $way: no dialog"
                check "$name, $way: the dialog shows under the keyboard" state_has "underKeyboard QInputDialog"
                ;;
            @host) wait_state "active host" || echo "($wm) $name, $way: the host stays inactive" ;;
            @popup) wait_popup || echo "($wm) $name, $way: no popup" ;;
            *) type_token "$way" "$token" ;;
            esac
        done
        # An Alt mnemonic clicks its button after a short animation.
        sleep 0.3
        save_state "$work/$way.state"
    done
    check "$name: the taps leave the host as the key events do:
$(diff "$work/keys.state" "$work/taps.state" || true)" cmp -s "$work/keys.state" "$work/taps.state"
    IFS=',' read -ra lines <<<"$expected"
    for line in "${lines[@]}" "active host"; do
        check "$name: '$line' after the taps, state:
$(cat "$work/taps.state")" in_state "$work/taps.state" "$line"
    done
    if [ "$wm" = openbox ]; then
        check "$name: the window manager shows the host active" active_is_host
    else
        check "$name: the host has the X input focus" focus_is_host
    fi
done

# A key held while the host opens a window-modal dialog, which does not block the keyboard:
# it stops repeating when the dialog opens, types nothing into it, and nothing after the lift.
ask reset
ask "focus lineEdit"
ask "opensoon 800"
xdotool mousemove "${keyX[btnK]}" "${keyY[btnK]}" mousedown 1
sleep 1.4
xdotool mouseup 1
sleep 0.2
save_state "$work/lift.state"
sleep 1
save_state "$work/later.state"
check "held key: the window-modal dialog opened, state:
$(cat "$work/lift.state")" in_state "$work/lift.state" "later  shown=1"
check "held key: nothing typed after the lift:
$(diff "$work/lift.state" "$work/later.state" || true)" cmp -s "$work/lift.state" "$work/later.state"
check "held key: it typed until the dialog opened, state:
$(cat "$work/lift.state")" grep -Eq '^state lineEdit kkk+\|' "$work/lift.state"

quit_host
report
