#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Types into a running tapomat-demo with real X pointer events on a private Xvfb display, then
# reads the text back through the clipboard: the demo's own Ctrl+A and Ctrl+C keys copy it.
# Usage: e2e-demo.sh TAPOMAT_DEMO DEMO_GEOMETRY
set -euo pipefail
demo=$(readlink -f "$1")
geometry_tool=$(readlink -f "$2")
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb 1280x1024

"$geometry_tool" >"$work/geometry.tsv"
centre() { # WINDOW-TITLE OBJECT-NAME -> "x y"
    awk -F'\t' -v t="$1" -v o="$2" '$1 == t && $2 == o { print $3, $4; exit }' "$work/geometry.tsv"
}

(cd "$work" && exec "$demo") >"$work/demo.log" 2>&1 &
pids+=($!)
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Using Virtual Keyboard$' | head -1)

press() { # WINDOW-ID WINDOW-TITLE OBJECT-NAME
    read -r x y < <(centre "$2" "$3")
    [ -n "${x:-}" ] || { echo "no geometry for $3"; exit 1; }
    xdotool mousemove --window "$1" "$x" "$y" click 1
    sleep 0.2
}

press "$dialog" "Using Virtual Keyboard" btnShow
keyboard=$(timeout 20 xdotool search --sync --onlyvisible --name '^Virtual Keyboard$' | head -1)
for key in btnH btnI btnShiftLeft btn1 btnSpace btnO btnK btnCtrlLeft btnA btnCtrlLeft btnC; do
    press "$keyboard" "Virtual Keyboard" "$key"
done

typed=$(timeout 5 xclip -o -selection clipboard || true)
expected="hi! ok"
if [ "$typed" != "$expected" ]; then
    echo "typed text: '$typed', expected '$expected'"
    cat "$work/demo.log"
    exit 1
fi
echo "typed text arrived: '$typed'"
echo "1 passed, 0 failed"
