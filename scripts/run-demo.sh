#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the demo against Qt 6 and starts it; arguments go to the program (Qt options).
# Installs only what the demo needs (setup-debian.sh demo), not the tests' tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" demo

build="$root/build/qt6"
cmake -S "$root" -B "$build" -G Ninja -DTAPOMAT_USE_QT5=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" --target tapomat-demo -j "$(nproc)"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MSG
No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the demo has no screen to open on.
The demo is built at $build/demo/tapomat-demo. To run it anyway:
  - in a virtual X server:   xvfb-run -a $0   (after: $root/scripts/setup-debian.sh xvfb xauth)
  - without any screen:      QT_QPA_PLATFORM=offscreen $0
  - on a device framebuffer: QT_QPA_PLATFORM=linuxfb $0
MSG
    exit 1
fi
exec "$build/demo/tapomat-demo" "$@"
