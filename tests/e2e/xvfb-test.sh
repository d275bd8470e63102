#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs a test program on a private Xvfb display of SIZE without a window manager, so that a
# suite that runs offscreen elsewhere shows that it also holds on a real X server, where the
# window system, not Qt alone, decides about activation and focus.
# Usage: xvfb-test.sh SIZE PROGRAM [ARGUMENT...]
set -euo pipefail
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb "$1"
shift
"$@"
