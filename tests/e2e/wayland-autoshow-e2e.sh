#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# TapomatAutoShow on Wayland: wayland_host --autoshow under a private headless sway with one
# output of SIZE, tapped through a virtual pointer. For a normal, a maximised and a full-screen
# host, a tap into the field at the top and then into the one at the bottom must show the
# keyboard whole on the output and off that field, as the compositor shows it (the keyboard
# found on a screenshot by its colour, the host's window in the compositor's tree); taps on it
# type into the field, which keeps the focus, and the push button hides it. A hide by the
# hardware button stands while the user stays in the field. Over a modal dialog, over the
# full-screen host too, where the compositor leaves the dialog unfocused, the keyboard must keep
# off the dialog where the output has room for that, else off its field's cursor.
# Usage: wayland-autoshow-e2e.sh WAYLAND_HOST SIZE
set -euo pipefail
host_program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway.sh"
start_wayland "$2" "$host_program"

start_host "${sway_user[@]}" "$host_program" --autoshow
# The fields' rectangles and cursors on the output: the window's place in the compositor's
# tree plus theirs in the window.
read_fields() { # WINDOW-TITLE
    local line kind name x y w h wx wy
    read -r wx wy _ <<<"$(window_rect "$1") 0 0"
    geometry
    for line in "${reply[@]}"; do
        read -r kind name x y w h <<<"$line"
        case $kind in
        rect) rect[$name]="$((wx + x)) $((wy + y)) $w $h" ;;
        cursor) cursor[$name]="$((wx + x)) $((wy + y)) $w $h" ;;
        field) fieldX[$name]=$((wx + x)) fieldY[$name]=$((wy + y)) ;;
        esac
    done
}
tap_field() { # NAME
    point tap "${fieldX[$1]}" "${fieldY[$1]}"
}
ask "window normal"
check "the compositor shows the host" wait_window Wayland_Host
read_fields Wayland_Host
tap_field field
check "a tap into the field shows the keyboard" wait_state "keyboard shown"
sleep 0.5
# The keys' places in the keyboard, and its size, once it has shown.
geometry
kbW=$sizeW kbH=$sizeH
for state in normal maximized fullscreen; do
    ask clear
    ask "window $state"
    sleep 0.5
    read_fields Wayland_Host
    tap_field button
    check "$state: the push button hides the keyboard" wait_state "keyboard hidden"
    check "$state: the compositor shows no keyboard then" wait_not_shown
    tap_field field
    check "$state: a tap into the top field gives it the focus" wait_state "focus field"
    check "$state: the keyboard shows whole on the output, off the top field" \
        wait_shown_off field
    top=$box
    tap_key btnA btnB
    check "$state: taps type into the top field" wait_state "field field ab"
    tap_field low
    check "$state: a tap into the bottom field gives it the focus" wait_state "focus low"
    check "$state: the keyboard follows to the bottom field, off it" wait_shown_off low
    check "$state: it moved for the bottom field ($top, now $box)" [ "$box" != "$top" ]
    tap_key btnC btnD
    check "$state: taps type into the bottom field" wait_state "field low cd"
    check "$state: the bottom field keeps the focus" state_has "focus low"
    check "$state: the host stays active" state_has "active host"
    check "$state: the compositor keeps the host focused" focused Wayland_Host
done
check "the compositor shows the host full screen" full_screen Wayland_Host

tap_key btnCtrlLeft btnS
check "Ctrl+S from the keyboard reaches the host's shortcut" wait_state "saves 1"

# The user's hide stands in the field; another field shows the keyboard again.
ask "keyboard toggle"
check "the hardware button hides the keyboard" wait_state "keyboard hidden"
tap_field low
sleep 0.5
check "hidden by the user, it stays hidden at a tap into the same field" state_has \
    "keyboard hidden"
check "the compositor shows no keyboard after that tap" not_shown
tap_field field
check "a tap into another field shows it again" wait_state "keyboard shown"
check "shown again off that field" wait_shown_off field

# A modal dialog over the full-screen host, which the compositor leaves unfocused: the keyboard
# stays a popup of the host and keeps off the dialog, which it knows only by its size.
ask dialog
check "the dialog shows" wait_state "field dialogField "
sleep 0.5
dialog=$(window_rect Wayland_Dialog)
check "the compositor shows the dialog (at '$dialog')" [ -n "$dialog" ]
read_fields Wayland_Dialog
rect[dialog]=$dialog
cursor[dialog]=${cursor[dialogField]}
check "over the full-screen host the keyboard keeps off the dialog (else its field's cursor)" \
    wait_shown_off dialog
check "the compositor keeps the full-screen host focused" focused Wayland_Host
# shellcheck disable=SC2086
tap_letters_clear_of $dialog
check "taps on keys clear of the dialog type into its field ('$typed')" wait_state \
    "field dialogField $typed"
check "the host's field gets nothing" state_has "field field ab"
ask accept
check "the host is active again once the dialog is gone" wait_state "active host"

# A modal dialog over the host in its normal state, which the compositor focuses: the keyboard
# is a popup of the dialog, off its field.
ask "window normal"
sleep 0.5
tap_field field
ask dialog
check "the dialog over the normal host is active" wait_state "active dialog"
sleep 0.5
read_fields Wayland_Dialog
check "the keyboard shows off the dialog's field" wait_shown_off dialogField
tap_key btnO btnK
check "the taps type into that dialog's field" wait_state "field dialogField ok"
check "the compositor keeps that dialog focused" focused Wayland_Dialog
ask accept
check "the host is active once that dialog is gone" wait_state "active host"
read_fields Wayland_Host
tap_field button
check "the push button hides the keyboard after the dialog" wait_state "keyboard hidden"

quit_host
report
