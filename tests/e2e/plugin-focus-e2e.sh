#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The input-context plugin's focus rule at random on a private Xvfb display: plugin_focus
# moves the focus by code and by real pointer taps among fields of several kinds and windows,
# and checks the keyboard after each step. TAPOMAT_FOCUS_SEED (printed, a new one each run
# unless set) and TAPOMAT_FOCUS_STEPS pass through to it.
# Usage: plugin-focus-e2e.sh PLUGIN_FOCUS PLUGIN-DIR none|openbox
set -euo pipefail
program=$(readlink -f "$1")
export QT_PLUGIN_PATH=$(readlink -f "$2")
export QT_IM_MODULE=tapomat
wm=${3:-none}
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768
if [ "$wm" = openbox ]; then
    start_openbox
fi
echo "window manager: $wm"
"$program" &
pids+=($!)
wait $!
