#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# An unmodified application (plugin_app, which does not link libTapomat) started with
# QT_IM_MODULE=tapomat on a private Xvfb display: a real click into its field brings up the
# keyboard, real pointer taps on the keys type into the field and reach its Ctrl+S action, the
# keyboard stays up from field to field, and the application stays the active window.
# Usage: plugin-e2e.sh PLUGIN_APP PLUGIN-DIR none|openbox
set -euo pipefail
app_program=$(readlink -f "$1")
export QT_PLUGIN_PATH=$(readlink -f "$2")
export QT_IM_MODULE=tapomat
wm=${3:-none}
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb 1024x768
if [ "$wm" = openbox ]; then
    start_openbox
fi
source "$(dirname "$0")/checks.sh"
on_failure() { echo "    (window manager: $wm)"; printf '    %s\n' "${reply[@]}"; }

source "$(dirname "$0")/hostcommands.sh"

click_field() { # NAME
    local at x y
    ask "field $1"
    read -r at x y <<<"${reply[0]}"
    xdotool mousemove "$x" "$y" click 1
    sleep 0.2
}
read_keys() {
    local line kind name x y
    ask keys
    for line in "${reply[@]}"; do
        read -r kind name x y <<<"$line"
        if [ "$kind" = key ]; then keyX[$name]=$x keyY[$name]=$y; fi
    done
}
taps() { # KEY-OBJECT-NAME...
    local key
    for key in "$@"; do tap "$key"; done
}
active_is_app() {
    ask state
    window[host]=$(printf '%s\n' "${reply[@]}" | sed -n 's/^state window //p')
    if [ "$wm" = openbox ]; then active_is_host; else focus_is_host; fi
}

start_host "$app_program"
sleep 0.5

check "no keyboard before a field is tapped" state_has "keyboard hidden"
click_field name
check "a click into the field shows the keyboard" wait_state "keyboard shown"
# The window manager may still move the keyboard it has just mapped.
sleep 0.5
read_keys
taps btnH btnI
check "taps type into the field" wait_state "name hi"
taps btnCtrlLeft btnS
check "Ctrl+S reaches the application's action" wait_state "saves 1"
check "the field keeps its text after Ctrl+S" state_has "name hi"
click_field other
check "the keyboard stays up in the next field" state_has "keyboard shown"
read_keys
taps btnShiftLeft btnO btnK
check "taps follow the focus to the next field" wait_state "other Ok"
check "the application is still the active window" state_has "active main"
check "the window system has the application active" active_is_app

ask quit
status=0
wait "$HOST_PID" || status=$?
check "the application exits cleanly with the keyboard shown (status $status):
$(tail -20 "$work/host.log")" [ "$status" -eq 0 ]
report
