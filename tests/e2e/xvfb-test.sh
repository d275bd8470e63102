#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs a test program on a private Xvfb display of SIZE, without a window manager unless
# --openbox asks for one, so that a suite that runs offscreen elsewhere shows that it also
# holds on a real X server, where the window system, not Qt alone, decides about activation
# and focus.
# Usage: xvfb-test.sh SIZE [--openbox] PROGRAM [ARGUMENT...]
set -euo pipefail
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb "$1"
shift
if [ "${1:-}" = --openbox ]; then
    start_openbox
    shift
fi
"$@"
