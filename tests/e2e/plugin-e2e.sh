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
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768
if [ "$wm" = openbox ]; then
    start_openbox
fi
source "$(dirname "$0")/checks.sh"
on_failure() { echo "    (window manager: $wm)"; printf '    %s\n' "${reply[@]}"; }

coproc APP { exec "$app_program" 2>"$work/app.log"; }
pids+=("$APP_PID")
to_app=${APP[1]}
from_app=${APP[0]}

reply=()
ask() { # COMMAND: the answer lines, without the closing "end", in reply
    local line
    reply=()
    echo "$1" >&"$to_app"
    while IFS= read -r -t 20 line <&"$from_app"; do
        [ "$line" = end ] && return 0
        reply+=("$line")
    done
    echo "the application did not answer '$1'"
    cat "$work/app.log"
    exit 1
}
state_has() { # LINE
    ask state
    printf '%s\n' "${reply[@]}" | grep -Fxq "state $1"
}
wait_state() { # LINE
    for _ in $(seq 50); do
        state_has "$1" && return 0
        sleep 0.1
    done
    return 1
}
click_field() { # NAME
    local at x y
    ask "field $1"
    read -r at x y <<<"${reply[0]}"
    xdotool mousemove "$x" "$y" click 1
    sleep 0.2
}
declare -A keyX keyY
read_keys() {
    local kind name x y
    ask keys
    for line in "${reply[@]}"; do
        read -r kind name x y <<<"$line"
        keyX[$name]=$x keyY[$name]=$y
    done
}
tap() { # KEY-OBJECT-NAME...
    local key
    for key in "$@"; do
        [ -n "${keyX[$key]:-}" ] || { echo "no key $key"; exit 1; }
        xdotool mousemove "${keyX[$key]}" "${keyY[$key]}" click 1
        sleep 0.15
    done
}
active_is_app() {
    ask state
    local id
    id=$(printf '%s\n' "${reply[@]}" | sed -n 's/^state window //p')
    if [ "$wm" = openbox ]; then
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ]
    else
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]
    fi
}

read -r -t 30 line <&"$from_app" || true
if [ "${line:-}" != ready ]; then
    echo "the application did not start"
    cat "$work/app.log"
    exit 1
fi
sleep 0.5

check "no keyboard before a field is tapped" state_has "keyboard hidden"
click_field name
check "a click into the field shows the keyboard" wait_state "keyboard shown"
# The window manager may still move the keyboard it has just mapped.
sleep 0.5
read_keys
tap btnH btnI
check "taps type into the field" wait_state "name hi"
tap btnCtrlLeft btnS
check "Ctrl+S reaches the application's action" wait_state "saves 1"
check "the field keeps its text after Ctrl+S" state_has "name hi"
click_field other
check "the keyboard stays up in the next field" state_has "keyboard shown"
read_keys
tap btnShiftLeft btnO btnK
check "taps follow the focus to the next field" wait_state "other Ok"
check "the application is still the active window" state_has "active main"
check "the window system has the application active" active_is_app

ask quit
status=0
wait "$APP_PID" || status=$?
check "the application exits cleanly with the keyboard shown (status $status):
$(tail -20 "$work/app.log")" [ "$status" -eq 0 ]
report
