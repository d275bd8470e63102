#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Takes the README's pictures on a private Xvfb display: the demo dialog with its keyboard
# open, libTapomat's keyboard with the keypad shown (examples/host), the keyboard that
# TapomatAutoShow placed below the field clicked in tests/e2e/autoshow_host, and the
# keyboard with its keypad fitted to a 480x272 screen of its own, and the keyboard in the German
# layout.
# Environment: TAPOMAT_JOBS, the build parallelism (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" demo xvfb xdotool x11-xserver-utils imagemagick
build="$root/build/qt6"
cmake -S "$root" -B "$build" -G Ninja -DTAPOMAT_USE_QT5=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" --target tapomat-demo demo_geometry tapomat-host autoshow_host \
    -j "${TAPOMAT_JOBS:-$(nproc)}"

source "$root/testsupport/xvfb.sh"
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
# Gone before the next search, which would otherwise find the demo's keyboard of the same name.
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# The host's keyboard shows once its line edit has the focus: a click into it.
click_host() { # WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
}
"$build/examples/host/tapomat-host" >/dev/null 2>&1 &
pids+=($!)
host=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tapomat host$' | head -1)
click_host "$host"
keyboard=$(timeout 20 xdotool search --sync --onlyvisible --name '^Virtual Keyboard$' | head -1)
sleep 0.5
import -window "$keyboard" "$root/docs/keyboard.png"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# The German layout, from the machine's XKB data.
"$build/examples/host/tapomat-host" --layouts de,us >/dev/null 2>&1 &
pids+=($!)
keyboard=$(timeout 20 xdotool search --sync --onlyvisible --name '^Virtual Keyboard$' | head -1)
sleep 0.5
import -window "$keyboard" "$root/docs/layout-de.png"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# The host answers "state" with lines of tab-separated geometry (see autoshow_host.cpp).
coproc HOST { exec "$build/tests/autoshow_host" 2>/dev/null; }
pids+=("$HOST_PID")
read -r -t 20 _ <&"${HOST[0]}"
state() {
    local line
    echo state >&"${HOST[1]}"
    : >"$work/state"
    while IFS= read -r -t 10 line <&"${HOST[0]}" && [ "$line" != end ]; do
        printf '%s\n' "$line" >>"$work/state"
    done
}
centre() { # WORD NAME -> "x y" of a field or a key
    awk -F'\t' -v w="$1" -v n="$2" '$1 == w && $2 == n {
        if (w == "key") print $3, $4; else print $3 + int($5 / 2), $4 + int($6 / 2); exit }' "$work/state"
}
state
read -r x y < <(centre field middle)
xdotool mousemove "$x" "$y" click 1
sleep 0.5
state
for key in btnShiftLeft btnH btnE btnL btnL btnO; do
    read -r x y < <(centre key "$key")
    xdotool mousemove "$x" "$y" click 1
    sleep 0.1
done
xdotool mousemove 1000 760
sleep 0.5
import -window root "$root/docs/autoshow.png"

# A display of its own, stopped when the subshell ends: the host's window at the top, the
# keyboard it shows with its keypad at the bottom, shrunk to the screen's width.
(
    source "$root/testsupport/xvfb.sh"
    start_xvfb 480x272
    xsetroot -solid '#d8dde3'
    "$build/examples/host/tapomat-host" >/dev/null 2>&1 &
    pids+=($!)
    host=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tapomat host$' | head -1)
    xdotool windowmove --sync "$host" 0 0
    click_host "$host"
    keyboard=$(timeout 20 xdotool search --sync --onlyvisible --name '^Virtual Keyboard$' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$keyboard")"
    xdotool windowmove --sync "$keyboard" 0 $((272 - HEIGHT))
    xdotool type --window "$host" --delay 30 "Tapomat"
    sleep 0.5
    import -window root "$root/docs/small-screen.png"
)
echo "wrote docs/demo.png, docs/keyboard.png, docs/layout-de.png, docs/autoshow.png and docs/small-screen.png"
