#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# An unmodified application (plugin_app, which does not link libTapomat) started with
# QT_IM_MODULE=tapomat under a private headless sway with one output of SIZE, tapped through a
# virtual pointer. For a normal, a maximised and a full-screen window, a tap into a field must
# show the keyboard whole on the output and off that field, as the compositor shows it (found on
# a screenshot by the magenta the application gives it); taps type into the field, which keeps
# the focus, reach the application's Ctrl+S action, and follow to the next field, the keyboard
# with them; a push button hides it. It stays usable with the completer's list open, and with
# a modal dialog over the window, full screen too, where the compositor leaves the dialog
# unfocused.
# Usage: wayland-plugin-e2e.sh PLUGIN_APP PLUGIN-DIR SIZE
set -euo pipefail
app_program=$(readlink -f "$1")
plugins=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway.sh"
start_wayland "$3" "$app_program" "$plugins"

start_host "${sway_user[@]}" \
    env QT_PLUGIN_PATH="$plugins" QT_IM_MODULE=tapomat "$app_program"
check "the compositor shows the application" wait_window Plain_Application

# The field's centre, rectangle and cursor on the output: its window's place in the compositor's
# tree plus the field's in the window.
read_field() { # NAME WINDOW-TITLE
    local line kind x y w h wx wy
    read -r wx wy _ <<<"$(window_rect "$2") 0 0"
    ask "field $1"
    for line in "${reply[@]}"; do
        read -r kind x y w h <<<"$line"
        [ "$kind" = at ] || read -r kind _ x y w h <<<"$line"
        case $kind in
        at) fieldX[$1]=$((wx + x)) fieldY[$1]=$((wy + y)) ;;
        rect) rect[$1]="$((wx + x)) $((wy + y)) $w $h" ;;
        cursor) cursor[$1]="$((wx + x)) $((wy + y)) $w $h" ;;
        esac
    done
}
tap_field() { # NAME WINDOW-TITLE
    read_field "$1" "$2"
    point tap "${fieldX[$1]}" "${fieldY[$1]}"
}
# The keys' places in the keyboard, from its corner, and its size (kbW, kbH).
read_keys() {
    local line kind name x y kx=0 ky=0
    ask keys
    for line in "${reply[@]}"; do
        read -r kind name x y w <<<"$line"
        if [ "$kind" = keyboard ]; then kx=$name ky=$x kbW=$y kbH=$w; fi
    done
    for line in "${reply[@]}"; do
        read -r kind name x y <<<"$line"
        if [ "$kind" = key ]; then keyX[$name]=$((x - kx)) keyY[$name]=$((y - ky)); fi
    done
}
check "no keyboard before a field is tapped" state_has "keyboard hidden"
tap_field name Plain_Application
check "a tap into the field shows the keyboard" wait_state "keyboard shown"
ask paint
sleep 0.5
read_keys
for state in normal maximized fullscreen; do
    ask "window $state"
    sleep 0.5
    tap_field button Plain_Application
    check "$state: a tap on the push button hides the keyboard" wait_state "keyboard hidden"
    check "$state: the compositor shows no keyboard then" wait_not_shown
    tap_field name Plain_Application
    check "$state: the field has the focus" wait_state "focus name"
    check "$state: the keyboard shows whole on the output, off the field" wait_shown_off name
    tap_key btnH btnI
    check "$state: taps type into the field" wait_state "name hi"
    tap_key btnBackSpace btnBackSpace
    ask state
    changes=$(printf '%s\n' "${reply[@]}" | sed -n 's/^state panelchanges //p')
    first=$box
    tap_field other Plain_Application
    check "$state: the keyboard stays up in the next field" wait_state "focus other"
    check "$state: it shows off that field" wait_shown_off other
    check "$state: it moved for that field ($first, now $box)" [ "$box" != "$first" ]
    check "$state: the application heard of no visibility change meanwhile" state_has \
        "panelchanges $changes"
    tap_key btnO btnK btnBackSpace btnBackSpace
    check "$state: taps follow the focus to the next field" wait_state "other "
    check "$state: the application stays active" state_has "active main"
    check "$state: the compositor keeps the application focused" focused Plain_Application
done
check "the compositor shows the application full screen" full_screen Plain_Application
tap_key btnCtrlLeft btnS
check "Ctrl+S reaches the application's action" wait_state "saves 1"

# The completer's list over the window.
tap_key btnA btnP
check "the completer's list opens" wait_state "popup QListView"
check "the keyboard stays shown with the list open" shown_off other
tap_key btnArrowD btnReturn
check "Down and Return pick from the completer's list" wait_state "other apple"
# Qt hides the input panel as the list closes under sway (the list is a window of its own
# there, which takes Qt's focus); a tap into the field brings the keyboard back.
tap_field other Plain_Application
check "a tap into the field shows the keyboard after the list" wait_shown_off other

# A modal dialog over the full-screen window, which the compositor leaves unfocused.
tap_field name Plain_Application
check "the keyboard is back for the field" wait_state "keyboard shown"
ask dialog
check "the dialog shows" wait_state "dialogField "
check "the compositor shows the dialog" wait_window Plain_Dialog
sleep 0.5
dialog=$(window_rect Plain_Dialog)
rect[dialog]=$dialog
read_field dialogField Plain_Dialog
cursor[dialog]=${cursor[dialogField]}
check "the keyboard keeps off the dialog (else its field's cursor)" wait_shown_off dialog
# shellcheck disable=SC2086
tap_letters_clear_of $dialog
check "taps on keys clear of the dialog type into its field ('$typed')" wait_state \
    "dialogField $typed"
ask accept
check "the application is active again once the dialog is gone" wait_state "active main"

# A modal dialog over the window in its normal state, which the compositor focuses.
ask "window normal"
sleep 0.5
tap_field name Plain_Application
ask dialog
check "the dialog over the normal window is active" wait_state "active dialog"
sleep 0.5
read_field dialogField Plain_Dialog
check "the keyboard shows off the dialog's field" wait_shown_off dialogField
tap_key btnO btnK
check "the taps type into that dialog's field" wait_state "dialogField ok"
check "the compositor keeps that dialog focused" focused Plain_Dialog
ask accept
check "the application is active once that dialog is gone" wait_state "active main"

quit_host
report
