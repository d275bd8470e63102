#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Clicks with real X pointer events into the top, middle and bottom fields of autoshow_host on
# a private Xvfb display, first without a window manager, then under openbox. Each time the
# keyboard must appear, on the screen and off the clicked field; the word typed by clicking
# its keys must reach the field; the host's push button must hide it again.
# Usage: autoshow-e2e.sh AUTOSHOW_HOST
set -euo pipefail
host=$(readlink -f "$1")
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768

source "$(dirname "$0")/checks.sh"
on_failure() { cat "$work/state"; }

# Asks the host for its state, into $work/state.
state() {
    local line
    echo state >&"${HOST[1]}"
    : >"$work/state"
    while IFS= read -r -t 10 line <&"${HOST[0]}"; do
        [ "$line" = end ] && return 0
        printf '%s\n' "$line" >>"$work/state"
    done
    echo "no state from the host"
    cat "$work/host.log"
    exit 1
}
# One line of the state, without its first word: field NAME, keyboard, button, screen, key NAME.
get() { # WORD [NAME]
    awk -F'\t' -v w="$1" -v n="${2:-}" '$1 == w && (n == "" || $2 == n) {
        sub(/^[^\t]*\t/, ""); if (n != "") sub(/^[^\t]*\t/, ""); print; exit }' "$work/state"
}
# Polls the state until COMMAND succeeds on it; false when it never does.
until_state() { # COMMAND...
    for _ in $(seq 50); do
        state
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
keyboard_visible() { [ "$(get keyboard | cut -f1)" = 1 ]; }
keyboard_hidden() { [ "$(get keyboard | cut -f1)" = 0 ]; }
focused() { [ "$(get field "$1" | cut -f5)" = 1 ]; }
shown_for() { keyboard_visible && focused "$1"; }
has_text() { [ "$(get field "$1" | cut -f6)" = "$2" ]; }
# Rectangles as "x y width height".
overlap() { # X Y W H X Y W H
    (($1 < $5 + $7 && $5 < $1 + $3 && $2 < $6 + $8 && $6 < $2 + $4))
}
clear_of() { ! overlap "$@"; }
inside() { # inner X Y W H, outer X Y W H
    (($1 >= $5 && $2 >= $6 && $1 + $3 <= $5 + $7 && $2 + $4 <= $6 + $8))
}
click() { # X Y
    xdotool mousemove "$1" "$2" click 1
    sleep 0.15
}

phase() { # LABEL
    local label=$1 line name word key rect frame screen x y w h
    coproc HOST { exec "$host" 2>"$work/host.log"; }
    pids+=("$HOST_PID")
    IFS= read -r -t 20 line <&"${HOST[0]}" || true
    if [ "${line:-}" != ready ]; then
        echo "the host did not start"
        cat "$work/host.log"
        exit 1
    fi
    for name in top middle bottom; do
        case $name in
        top) word=top ;;
        middle) word=mid ;;
        bottom) word=low ;;
        esac
        state
        read -r x y w h _ < <(get field "$name")
        click $((x + w / 2)) $((y + h / 2))
        check "$label: clicking the $name field shows the keyboard" until_state shown_for "$name"
        # Under a window manager the frame arrives after the first show.
        sleep 0.5
        state
        rect=$(get field "$name" | cut -f1-4 | tr '\t' ' ')
        frame=$(get keyboard | cut -f2-5 | tr '\t' ' ')
        screen=$(get screen | tr '\t' ' ')
        # shellcheck disable=SC2086
        check "$label: keyboard ($frame) off the $name field ($rect)" clear_of $frame $rect
        # shellcheck disable=SC2086
        check "$label: keyboard ($frame) on the screen ($screen)" inside $frame $screen
        for key in $(echo "$word" | tr '[:lower:]' '[:upper:]' | sed 's/./btn& /g'); do
            read -r x y < <(get key "$key")
            click "$x" "$y"
        done
        check "$label: '$word' typed into the $name field" until_state has_text "$name" "$word"
        read -r x y w h < <(get button)
        click $((x + w / 2)) $((y + h / 2))
        check "$label: the push button hides the keyboard" until_state keyboard_hidden
    done
    echo quit >&"${HOST[1]}"
    wait "${pids[-1]}" || true
    if [ "$failed" -gt 0 ]; then
        echo "the host's messages:"
        cat "$work/host.log"
    fi
    unset 'pids[-1]'
}

phase "no window manager"
if command -v openbox >/dev/null; then
    start_openbox
    phase "openbox"
else
    echo "openbox is not installed: the phase under a window manager is skipped"
fi

report
