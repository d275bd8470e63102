#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# libTapomat's keyboard in a host that only shows and hides it (wayland_host), under a private
# headless sway with one output of SIZE. Taps come from a virtual pointer through the
# compositor, as a finger's would, so the compositor, not Qt, decides what they focus. The
# keyboard must show above the host (normal, maximised, full screen) and above a modal dialog
# over the full-screen host, where it was put; the compositor finds it on a screenshot by its
# colour and the windows in its tree. Its taps must reach the field while the field keeps the
# focus and the host the activation (a shortcut works), also while a completer's list or a
# combo box's list is open; a hide, by the host or the hardware button, must stand.
# Usage: wayland-e2e.sh WAYLAND_HOST SIZE
set -euo pipefail
host_program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway.sh"
start_wayland "$2" "$host_program"

start_host "${sway_user[@]}" "$host_program"
# Shown first where it is shown later: sway 1.7 leaves a Qt 5 popup's last picture on the
# screen until something is drawn there again.
ask "window normal"
ask "keyboard bottom"
ask "keyboard show"
sleep 0.5
geometry
kbW=$sizeW kbH=$sizeH
ask "keyboard hide"
bottom=$((height - kbH))
for state in normal maximized fullscreen; do
    ask clear
    ask "keyboard hide"
    ask "window $state"
    sleep 0.5
    point tap "${fieldX[field]}" "${fieldY[field]}"
    check "$state: a tap into the field gives it the focus" wait_state "focus field"
    ask "keyboard bottom"
    ask "keyboard show"
    check "$state: the keyboard shows whole above the host, where it was put" \
        wait_shown_at 0 "$bottom"
    tap_key btnA btnB
    check "$state: the taps type into the field" wait_state "field field ab"
    check "$state: the field keeps the focus" state_has "focus field"
    check "$state: the host stays active" state_has "active host"
    check "$state: the compositor keeps the host focused" focused Wayland_Host
done
check "the compositor shows the host full screen" full_screen Wayland_Host

tap_key btnCtrlLeft btnS
check "Ctrl+S from the keyboard reaches the host's shortcut" wait_state "saves 1"
check "a shortcut types nothing" state_has "field field ab"

ask "keyboard toggle"
check "the hardware button hides the keyboard" wait_state "keyboard hidden"
check "the compositor no longer shows it" not_shown
point tap "${fieldX[completer]}" "${fieldY[completer]}"
check "hidden, it stays hidden when the focus moves" wait_state "focus completer"
sleep 0.3
check "no keyboard on the screen after the focus moved" not_shown
ask "keyboard toggle"
check "the hardware button shows it again" wait_shown_at 0 "$bottom"

# Popups open over the host; the keyboard goes on typing into them.
ask clear
tap_key btnA btnP
check "the completer's list opens" wait_state "popup QListView"
check "the keyboard stays shown with the list open" shown_at 0 "$bottom"
tap_key btnArrowD btnReturn
check "Down and Return pick from the completer's list" wait_state "field completer apple"
check "the list is closed" state_has "popup -"
point tap "${fieldX[combo]}" "${fieldY[combo]}"
check "the combo box's list opens" wait_state "popup QComboBoxPrivateContainer"
check "the keyboard stays shown with the combo box's list open" shown_at 0 "$bottom"
tap_key btnArrowD btnReturn
check "Down and Return pick from the combo box's list" wait_state "combo beta"
check "the combo box's list is closed" state_has "popup -"

# A modal dialog over the full-screen host: the compositor need not focus it.
point tap "${fieldX[field]}" "${fieldY[field]}"
ask "dialog"
sleep 0.5
check "the dialog shows" wait_state "field dialogField "
dialog=$(window_rect Wayland_Dialog)
check "the compositor shows the dialog (at '$dialog')" [ -n "$dialog" ]
read -r dialogX dialogY _ <<<"${dialog:-0 0}"
check "the keyboard stays shown with the dialog open" shown_at 0 "$bottom"
# The bottom letter row, clear of the dialog: over a full-screen window sway 1.7 gives a tap
# inside the dialog's rectangle to the dialog, whatever lies above it.
tap_key btnX btnC
check "the taps type into the dialog's field" wait_state "field dialogField xc"
check "the host's field gets nothing" state_has "field field "
# On the dialog's top edge, which the keyboard leaves free even on the smallest screen. Over
# a full-screen window sway passes taps outside the dialog to that window even while the dialog
# has its focus, so the keyboard is only looked at there.
point tap $((dialogX + 20)) $((dialogY + 3))
check "a tap on the dialog focuses it" wait_state "active dialog"
check "the compositor has focused the dialog" focused Wayland_Dialog
ask "keyboard at $((-dialogX)) $((bottom - dialogY))"
check "the keyboard shows above the focused dialog, where it was put" wait_shown_at 0 "$bottom"
ask accept
check "the host is active again once the dialog is gone" wait_state "active host"
ask "keyboard bottom"
check "the keyboard shows above the host again" wait_shown_at 0 "$bottom"
tap_key btnQ
check "the taps type into the host's field again" wait_state "field field q"

# A modal dialog over the host in its normal state: the compositor focuses it at once.
ask "window normal"
sleep 0.5
ask dialog
check "the dialog over the normal host is active" wait_state "active dialog"
read -r dialogX dialogY _ <<<"$(window_rect Wayland_Dialog) 0 0"
ask "keyboard at $((-dialogX)) $((bottom - dialogY))"
check "the keyboard shows above that dialog, where it was put" wait_shown_at 0 "$bottom"
tap_key btnO btnK
check "the taps type into that dialog's field" wait_state "field dialogField ok"
check "that dialog's field keeps the focus" state_has "focus dialogField"
check "the compositor keeps that dialog focused" focused Wayland_Dialog
ask accept
check "the host is active once that dialog is gone" wait_state "active host"
ask "keyboard hide"
check "the host hides the keyboard" wait_state "keyboard hidden"
ask "window maximized"
sleep 0.5
check "hidden, it stays hidden when the host changes its state" not_shown

quit_host
report
