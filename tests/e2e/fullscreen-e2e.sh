#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A full-screen host (fullscreen_host) on a private Xvfb display, without a window manager or
# under openbox: a real pointer click into each of its three fields shows the keyboard
# (TapomatAutoShow), and a word is typed into the field, once with X key events and once with
# real pointer taps on the keyboard's keys. The taps must leave the host as the key events do
# and as expected; the keyboard must stay above the host, never cover the cursor of the field,
# and leave the host the active window.
# Usage: fullscreen-e2e.sh FULLSCREEN_HOST none|openbox
set -euo pipefail
host_program=$(readlink -f "$1")
wm=${2:-none}
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb 800x480
if [ "$wm" = openbox ]; then
    start_openbox
fi
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/hostcommands.sh"
on_failure() { echo "    (window manager: $wm)"; }

start_host "$host_program"
wait_state "active host" || echo "($wm) the host does not become active"
sleep 0.5
fields=(top middle bottom)
words=(one two six)

for way in keys taps; do
    ask reset
    wait_state "keyboard hidden" || echo "($wm) $way: the keyboard stays shown"
    for i in 0 1 2; do
        field=${fields[i]}
        geometry
        xdotool mousemove "${fieldX[$field]}" "${fieldY[$field]}" click 1
        check "$way: a click on the $field field gives it the focus" wait_state "focus $field"
        check "$way: the keyboard shows for the $field field" wait_state "keyboard shown"
        # The keyboard may still be moving to its place.
        sleep 0.3
        geometry
        word=${words[i]}
        for ((c = 0; c < ${#word}; c++)); do
            type_token "$way" "${word:c:1}"
            check "$way: the keyboard leaves the cursor of the $field field uncovered" \
                state_has "covered -"
        done
    done
    save_state "$work/$way.state"
done
check "the taps leave the host as the key events do:
$(diff "$work/keys.state" "$work/taps.state" || true)" cmp -s "$work/keys.state" "$work/taps.state"
for line in "field top one|3" "field middle two|3" "field bottom six|3" "active host"; do
    check "'$line' after the taps, state:
$(cat "$work/taps.state")" in_state "$work/taps.state" "$line"
done
if [ "$wm" = openbox ]; then
    check "the window manager shows the host active" active_is_host
else
    check "the host has the X input focus" focus_is_host
fi

quit_host
report
