#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# tapomat-demo under a private headless sway: a tap on "Open VK" through a virtual pointer
# shows the demo's keyboard, found on a screenshot by the magenta a style sheet gives it
# (QApplication's own -stylesheet option: the demo is started as it is); taps on its keys type
# "hi! ok" into the focused field, and its own Ctrl+A and Ctrl+C keys copy that to the
# clipboard, read back from the compositor with wl-paste.
# Usage: wayland-demo-e2e.sh TAPOMAT_DEMO DEMO_GEOMETRY
set -euo pipefail
demo=$(readlink -f "$1")
geometry_tool=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sway.sh"
start_wayland 800x480 "$demo" "$geometry_tool"
on_failure() {
    echo "    compositor's view (the keyboard's box on the last screenshot: $box):"
    tree | sed 's/^/      /'
    tail -5 "$work/demo.log"
    tail -3 "$work/paste.log" 2>/dev/null || true
}
printf 'Tapomat { background-color: #ff00ff; }\n' >"$work/keyboard.qss"
chmod 644 "$work/keyboard.qss"
style=(-stylesheet "$work/keyboard.qss")

# Where the controls sit in their windows: the geometry tool's dialog is laid out alone on the
# output, as the demo's will be.
as_user "$geometry_tool" "${style[@]}" >"$work/geometry.tsv" 2>"$work/geometry.log"
centre() { # WINDOW-TITLE OBJECT-NAME -> "x y"
    awk -F'\t' -v t="$1" -v o="$2" '$1 == t && $2 == o { print $3, $4; exit }' "$work/geometry.tsv"
}

(cd "$work" && exec "${sway_user[@]}" "$demo" "${style[@]}") >"$work/demo.log" 2>&1 &
pids+=($!)
check "the compositor shows the demo's dialog" wait_window Using_Virtual_Keyboard
sleep 0.5
read -r dialogX dialogY _ <<<"$(window_rect Using_Virtual_Keyboard) 0 0"
read -r x y < <(centre "Using Virtual Keyboard" btnShow)
point tap $((dialogX + x)) $((dialogY + y))
shown() {
    look
    [ "$box" != none ]
}
check "a tap on Open VK shows the keyboard" wait_for shown
sleep 0.3
look
for key in btnH btnI btnShiftLeft btn1 btnSpace btnO btnK btnCtrlLeft btnA btnCtrlLeft btnC; do
    read -r x y < <(centre "Virtual Keyboard" "$key")
    point tap $((boxX + x)) $((boxY + y))
    sleep 0.15
done
typed=""
for _ in $(seq 20); do
    typed=$(as_user timeout 5 wl-paste --no-newline 2>>"$work/paste.log" || true)
    [ "$typed" = "hi! ok" ] && break
    sleep 0.1
done
check "the taps typed 'hi! ok' into the field (the clipboard has '$typed')" [ "$typed" = "hi! ok" ]
read -r x y < <(centre "Using Virtual Keyboard" btnHide)
point tap $((dialogX + x)) $((dialogY + y))
check "a tap on Hide VK hides the keyboard" wait_not_shown
report
