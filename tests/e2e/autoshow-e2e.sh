#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Clicks with real X pointer events into the top, middle and bottom fields of autoshow_host on
# a private Xvfb display of SIZE (default 1024x768), first without a window manager, then under
# openbox. Each time the keyboard must appear, on the screen and off the clicked field, or,
# where no position on the screen leaves the field free, off its cursor; the word typed by
# clicking its keys must reach the field; the host's push button must hide it again. The
# host's own options follow the size (--keypad shows the keyboard's keypad). With --screens,
# the screens change under the shown keyboard too (without a window manager, which would own
# the free area): the free area shrinks, and, where Qt reads RandR monitors (Qt 6), the
# monitor that holds the field and the keyboard goes; each time the keyboard must end up on
# the field's screen, placed as for the field.
# Usage: autoshow-e2e.sh [--screens] AUTOSHOW_HOST [SIZE [HOST-OPTION...]]
set -euo pipefail
screens=false
if [ "${1:-}" = --screens ]; then
    screens=true
    shift
fi
host=$(readlink -f "$1")
size=${2:-1024x768}
host_options=("${@:3}")
source "$TAPOMAT_TESTSUPPORT/xvfb.sh"
start_xvfb "$size"

source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/rects.sh"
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
click() { # X Y
    xdotool mousemove "$1" "$2" click 1
    sleep 0.15
}
click_field() { # NAME
    local x y w h
    read -r x y w h _ < <(get field "$1")
    click $((x + w / 2)) $((y + h / 2))
}
screen_is() { [ "$(get screen | tr '\t' ' ')" = "$1" ]; }
displays_are() { [ "$(awk -F'\t' '$1 == "display"' "$work/state" | wc -l)" -eq "$1" ]; }
# Checks the keyboard against the field NAME and the free area of the window's screen.
check_keyboard() { # LABEL NAME
    local rect cursor frame screen
    rect=$(get field "$2" | cut -f1-4 | tr '\t' ' ')
    cursor=$(get field "$2" | cut -f7-10 | tr '\t' ' ')
    frame=$(get keyboard | cut -f2-5 | tr '\t' ' ')
    screen=$(get screen | tr '\t' ' ')
    # shellcheck disable=SC2086
    check "$1: keyboard ($frame) off the $2 field ($rect), or else its cursor ($cursor)" \
        placed_clear $frame $rect $cursor $screen
    # shellcheck disable=SC2086
    check "$1: keyboard ($frame) on the screen ($screen)" inside $frame $screen
}

start_host() {
    local line
    coproc HOST { exec "$host" "${host_options[@]}" 2>"$work/host.log"; }
    pids+=("$HOST_PID")
    IFS= read -r -t 20 line <&"${HOST[0]}" || true
    if [ "${line:-}" != ready ]; then
        echo "the host did not start"
        cat "$work/host.log"
        exit 1
    fi
}
stop_host() {
    echo quit >&"${HOST[1]}"
    wait "${pids[-1]}" || true
    if [ "$failed" -gt 0 ]; then
        echo "the host's messages:"
        cat "$work/host.log"
    fi
    unset 'pids[-1]'
}

phase() { # LABEL
    local label=$1 name word key x y w h
    start_host
    for name in top middle bottom; do
        case $name in
        top) word=top ;;
        middle) word=mid ;;
        bottom) word=low ;;
        esac
        state
        click_field "$name"
        check "$label: clicking the $name field shows the keyboard" until_state shown_for "$name"
        # Under a window manager the frame arrives after the first show.
        sleep 0.5
        state
        check_keyboard "$label" "$name"
        for key in $(echo "$word" | tr '[:lower:]' '[:upper:]' | sed 's/./btn& /g'); do
            read -r x y < <(get key "$key")
            click "$x" "$y"
        done
        check "$label: '$word' typed into the $name field" until_state has_text "$name" "$word"
        read -r x y w h < <(get button)
        click $((x + w / 2)) $((y + h / 2))
        check "$label: the push button hides the keyboard" until_state keyboard_hidden
    done
    stop_host
}

screens_phase() {
    local label="screens change" width=${size%x*} height=${size#*x} half
    half=$((width / 2))
    start_host
    state
    click_field bottom
    check "$label: clicking the bottom field shows the keyboard" until_state shown_for bottom
    # A panel or a docked window takes the lower part of the screen.
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $width, $((height * 3 / 4))"
    check "$label: the free area shrinks" until_state screen_is "0 0 $width $((height * 3 / 4))"
    sleep 0.3
    state
    check_keyboard "$label, free area shrunk" bottom
    xprop -root -remove _NET_WORKAREA
    check "$label: the free area grows back" until_state screen_is "0 0 $width $height"

    if ! command -v xrandr >/dev/null; then
        echo "xrandr is not installed: the screen that goes is not checked"
    else
        # Two monitors side by side, the host's window on the right one; then that one goes.
        xrandr --setmonitor tapomat-left "$half/100x$height/100+0+0" screen >/dev/null
        xrandr --setmonitor tapomat-right "$half/100x$height/100+$half+0" none >/dev/null
        if ! until_state displays_are 2; then
            echo "this Qt reads no RandR monitors (Qt 5): the screen that goes is not checked"
        else
            echo "window $half 0 $half $height" >&"${HOST[1]}"
            sleep 0.3
            state
            click_field top
            check "$label: clicking the top field on the right monitor shows the keyboard" \
                until_state shown_for top
            sleep 0.3
            state
            check_keyboard "$label, right monitor" top
            xrandr --delmonitor tapomat-right >/dev/null
            check "$label: the right monitor goes" until_state displays_are 1
            sleep 0.3
            state
            check_keyboard "$label, its monitor gone" top
        fi
        xrandr --delmonitor tapomat-right >/dev/null 2>&1 || true
        xrandr --delmonitor tapomat-left >/dev/null 2>&1 || true
    fi
    stop_host
}

phase "no window manager"
if $screens; then
    screens_phase
fi
if command -v openbox >/dev/null; then
    start_openbox
    phase "openbox"
else
    echo "openbox is not installed: the phase under a window manager is skipped"
fi

report
