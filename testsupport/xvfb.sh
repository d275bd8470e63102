# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the scripts that need a real X display: the tests' as $TAPOMAT_TESTSUPPORT/xvfb.sh
# (the tests' environment names this directory), scripts/ and bench/ from the tree's root.
# start_xvfb SIZE starts a private Xvfb (the server picks a free display number and reports it
# through -displayfd) and exports DISPLAY for it; start_openbox adds a window manager. $work is
# a scratch folder. Everything started here is stopped by its PID, and $work removed, when the
# script exits.
work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() { # WIDTHxHEIGHT
    local fifo=$work/displayfd n=""
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 20 n <"$fifo" || true
    if [ -z "$n" ]; then
        echo "Xvfb did not start"
        cat "$work/xvfb.log"
        exit 1
    fi
    export DISPLAY=:$n QT_QPA_PLATFORM=xcb
}

start_openbox() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # Ready once it has claimed the screen: the root window then names its manager.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start"
    cat "$work/openbox.log"
    exit 1
}
