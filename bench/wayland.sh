#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Show to drawn of libTapomat's keyboard on Wayland: under a private headless sway (one 800x480
# output, the software renderer) the keyboard of an active host, hidden, is shown again, until
# its window is exposed and until the compositor's frame with it drawn. The same figures as
# bench/xvfb.sh takes on X, through report.py --show-only with QT_QPA_PLATFORM=wayland.
# Usage: bench/wayland.sh BUILD-DIR [report.py options]; the build has its benchmarks built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
source "$root/tests/e2e/sway.sh"
need_readable "$build/bench/bench_library"
start_sway 800x480
out=$work/results
mkdir -p "$out"
[ ${#sway_user[@]} -gt 0 ] && chown nobody:nogroup "$out"
args=(--library "$build/bench/bench_library" --libtapomat "$build/keyboard/libTapomat-1.0.so.1.0.0"
      --show-only --out "$out")
as_user python3 "$root/bench/report.py" "${args[@]}" "$@"
mkdir -p "$build/bench/results-wayland"
cp "$out"/table.txt "$out"/summary.json "$build/bench/results-wayland/"
