#!/usr/bin/env bash
# Takes the README's pictures on a private Xvfb display: the demo dialog with its keyboard
# open, and libTapomat's keyboard with the keypad shown (examples/host).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" imagemagick x11-xserver-utils
build="$root/build/qt6"
cmake -S "$root" -B "$build" -G Ninja -DTAPOMAT_USE_QT5=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" --target tapomat-demo demo_geometry tapomat-host -j "$(nproc)"

source "$root/tests/e2e/xvfb.sh"
start_xvfb 1024x768
xsetroot -solid '#d8dde3'
mkdir -p "$root/docs"

"$build/tests/demo_geometry" >"$work/geometry.tsv" 2>/dev/null
read -r x y < <(awk -F'\t' '$2 == "btnShow" { print $3, $4; exit }' "$work/geometry.tsv")
(cd "$work" && exec "$build/demo/tapomat-demo") >/dev/null 2>&1 &
pids+=($!)
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Using Virtual Keyboard$' | head -1)
xdotool windowmove --sync "$dialog" 16 16
xdotool mousemove --window "$dialog" "$x" "$y" click 1
keyboard=$(timeout 20 xdotool search --sync --onlyvisible --name '^Virtual Keyboard$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool windowmove --sync "$keyboard" 16 $((HEIGHT + 32))
xdotool type --window "$dialog" --delay 30 "Hello"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$keyboard")"
import -window root -crop "$((WIDTH + 32))x$((Y + HEIGHT + 16))+0+0" +repage "$root/docs/demo.png"
kill "${pids[-1]}"

"$build/examples/host/tapomat-host" >/dev/null 2>&1 &
pids+=($!)
keyboard=$(timeout 20 xdotool search --sync --onlyvisible --name '^Virtual Keyboard$' | head -1)
sleep 0.5
import -window "$keyboard" "$root/docs/keyboard.png"
echo "wrote docs/demo.png and docs/keyboard.png"
