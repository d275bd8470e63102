#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Construction, show and first paint of each keyboard build and its floor, cold and warm, their
# memory, and show to drawn of a hidden keyboard, on a real X server: a private Xvfb display
# without a window manager, where the first paint waits for the server's exposure. The same
# figures as the offscreen table, through report.py --construct-only with QT_QPA_PLATFORM=xcb.
# Usage: bench/xvfb.sh BUILD-DIR [report.py options]; the build has its benchmarks built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
source "$root/testsupport/xvfb.sh"
start_xvfb 1024x768
args=(--library "$build/bench/bench_library" --libtapomat "$build/keyboard/libTapomat-1.0.so.1.0.0"
      --construct-only --out "$build/bench/results-xvfb")
[ -x "$build/bench/bench_demo" ] && args+=(--demo "$build/bench/bench_demo")
python3 "$root/bench/report.py" "${args[@]}" "$@"
