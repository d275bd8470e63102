# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the scripts that need a real Wayland compositor; brings xvfb.sh (for $work, $pids
# and the clean-up at exit), checks.sh, rects.sh and hostcommands.sh along. start_sway SIZE
# starts a private headless sway whose one output has that size and exports WAYLAND_DISPLAY,
# SWAYSOCK and QT_QPA_PLATFORM=wayland for it;
# as_user runs a command as the user that runs sway; tree prints sway's view of the windows
# ("window TITLE X Y WIDTH HEIGHT focused|- fullscreen|-", from swaymsg -t get_tree), shot
# writes a screenshot of the output as a PPM file (grim), and look finds the keyboard on one
# by its magenta background (into box, boxX, boxY, boxW, boxH; kbW and kbH are its size).
# start_wayland SIZE PROGRAM... does what every Wayland test starts with: sway with one output
# of SIZE (its rectangle in output, its size in width and height) and the virtual pointer,
# once the clients' user can read each PROGRAM; its on_failure shows the compositor's view and,
# with hostcommands.sh, the host's state. sway refuses to run as root: under
# root, sway and every client run as nobody:nogroup, with a runtime directory and a home of
# their own under $work.
source "${TAPOMAT_TESTSUPPORT:-$(dirname "${BASH_SOURCE[0]}")/../../testsupport}/xvfb.sh"
for part in checks rects hostcommands; do
    source "$(dirname "${BASH_SOURCE[0]}")/$part.sh"
done
sway_user=()
if [ "$(id -u)" -eq 0 ]; then
    # root's PATH may hold folders that nobody cannot enter (a pyenv under /root).
    sway_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups
        env PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
fi
as_user() { # COMMAND...
    "${sway_user[@]}" "$@"
}

start_sway() { # WIDTHxHEIGHT
    local own=$work/wayland
    mkdir -p "$own/runtime" "$own/home"
    chmod 700 "$own/runtime"
    if [ ${#sway_user[@]} -gt 0 ]; then
        # nobody must reach its own folders and the programs under test.
        chmod 711 "$work"
        chown -R nobody:nogroup "$own"
    fi
    cat >"$own/config" <<CONFIG
output HEADLESS-1 resolution $1 position 0 0
xwayland disable
default_border none
default_floating_border none
CONFIG
    export XDG_RUNTIME_DIR=$own/runtime HOME=$own/home
    # Not through as_user: a function run in the background is a subshell of its own, and its
    # PID would be stopped at exit while sway went on.
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${sway_user[@]}" sway -c "$own/config" >"$work/sway.log" 2>&1 &
    pids+=($!)
    local socket
    for _ in $(seq 100); do
        socket=$(find "$own/runtime" -maxdepth 1 -name 'sway-ipc.*.sock' 2>/dev/null | head -1)
        if [ -n "$socket" ] && SWAYSOCK=$socket as_user swaymsg -t get_outputs >/dev/null 2>&1; then
            export SWAYSOCK=$socket
            export WAYLAND_DISPLAY
            WAYLAND_DISPLAY=$(basename "$(find "$own/runtime" -maxdepth 1 -name 'wayland-*' \
                ! -name '*.lock' | head -1)")
            export QT_QPA_PLATFORM=wayland
            return 0
        fi
        sleep 0.1
    done
    echo "sway did not start"
    cat "$work/sway.log"
    exit 1
}

# Skips the test (exit 77, CTest's SKIP_RETURN_CODE for these tests) unless the user that
# runs the clients can read and run each PATH: a build tree in a home folder of mode 0700 is
# not open to nobody.
need_readable() { # PATH...
    local path
    for path in "$@"; do
        if ! as_user test -r "$path"; then
            echo "SKIP: $path is not readable by $(as_user id -un), who runs the Wayland clients"
            exit 77
        fi
    done
}

tree() {
    as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("type") in ("con", "floating_con") and node.get("pid"):
        r = node["rect"]
        print("window %s %d %d %d %d %s %s" % ((node.get("name") or "-").replace(" ", "_"),
              r["x"], r["y"], r["width"], r["height"],
              "focused" if node.get("focused") else "-",
              "fullscreen" if node.get("fullscreen_mode") else "-"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# start_pointer gives the seat a pointer (waylandpointer.py); point COMMAND sends it one of its
# commands ("tap X Y") and waits until the compositor has handled it.
start_pointer() {
    local fifo=$work/pointer
    mkfifo "$fifo.in" "$fifo.out"
    "${sway_user[@]}" python3 "$(dirname "${BASH_SOURCE[0]}")/waylandpointer.py" \
        "$(as_user swaymsg -t get_outputs | python3 -c 'import json, sys
o = json.load(sys.stdin)[0]["rect"]
print("%dx%d" % (o["width"], o["height"]))')" <"$fifo.in" >"$fifo.out" 2>"$work/pointer.log" &
    pids+=($!)
    exec {to_pointer}>"$fifo.in" {from_pointer}<"$fifo.out"
    local line=""
    read -r -t 20 line <&"$from_pointer" || true
    if [ "$line" != ready ]; then
        echo "the virtual pointer did not start"
        cat "$work/pointer.log"
        exit 1
    fi
}
point() { # COMMAND...
    local line=""
    echo "$*" >&"$to_pointer"
    read -r -t 20 line <&"$from_pointer" || true
    if [ "$line" != ok ]; then
        echo "the virtual pointer did not answer '$*'"
        cat "$work/pointer.log"
        exit 1
    fi
}

shot() { # FILE
    as_user grim -t ppm - >"$1"
}

# Where the compositor shows the keyboard: the box of its magenta pixels, "none" if nowhere.
box=""
look() {
    shot "$work/shot.ppm"
    box=$(python3 "$(dirname "${BASH_SOURCE[0]}")/colorbox.py" "$work/shot.ppm" ff00ff)
    read -r boxX boxY boxW boxH _ <<<"$box"
}
shown_at() { # X Y: the whole keyboard is on the screen with its corner at X,Y
    look
    [ "$box" != none ] && [ "${box% *}" = "$1 $2 $kbW $kbH" ]
}
wait_shown_at() { # X Y
    for _ in $(seq 30); do
        shown_at "$1" "$2" && return 0
        sleep 0.1
    done
    return 1
}
not_shown() {
    look
    [ "$box" = none ]
}
tap_key() { # KEY...: taps at the keys of the keyboard where the last look found it
    local key
    for key in "$@"; do
        point tap $((boxX + keyX[$key])) $((boxY + keyY[$key]))
        sleep 0.1
    done
}
window_rect() { # TITLE: "X Y WIDTH HEIGHT" of the window in the compositor's tree
    tree | awk -v t="$1" '$2 == t { print $3, $4, $5, $6; exit }'
}
wait_window() { # TITLE: until the window is in the compositor's tree
    for _ in $(seq 50); do
        [ -n "$(window_rect "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}
focused() { # TITLE: whether the compositor has focused that window
    tree | awk -v t="$1" '$2 == t && $7 == "focused" { found = 1 } END { exit !found }'
}
full_screen() { # TITLE
    tree | awk -v t="$1" '$2 == t && $8 == "fullscreen" { found = 1 } END { exit !found }'
}

start_wayland() { # WIDTHxHEIGHT PROGRAM...
    local size=$1
    shift
    need_readable "$@" "$(dirname "${BASH_SOURCE[0]}")/waylandpointer.py"
    width=${size%x*}
    height=${size#*x}
    output="0 0 $width $height"
    start_sway "$size"
    start_pointer
}
on_failure() {
    echo "    compositor's view (the keyboard's box on the last screenshot: $box):"
    tree | sed 's/^/      /'
    if declare -F ask >/dev/null && [ -n "${to_host:-}" ]; then
        ask state
        printf '      %s\n' "${reply[@]}"
    fi
}

wait_for() { # COMMAND...: until it succeeds, 3 s at most
    for _ in $(seq 30); do
        "$@" >/dev/null && return 0
        sleep 0.1
    done
    "$@"
}
wait_not_shown() {
    wait_for not_shown
}

# With rects.sh: the keyboard on the last screenshot is whole, on the output and off the
# rectangle rect[NAME], else off cursor[NAME] where the output has no room for that.
declare -A rect cursor
shown_off() { # NAME
    look
    [ "$box" != none ] || { echo "  (no keyboard on the screen)"; return 1; }
    [ "$boxW $boxH" = "$kbW $kbH" ] || { echo "  (only $boxW x $boxH of it shows)"; return 1; }
    # shellcheck disable=SC2086
    inside $boxX $boxY $boxW $boxH $output && placed_clear $boxX $boxY $boxW $boxH \
        ${rect[$1]} ${cursor[$1]} $output
}
wait_shown_off() { # NAME
    wait_for shown_off "$1"
}
# Taps up to two letter keys whose centres lie clear of the rectangle (over a full-screen
# window sway gives a tap inside a dialog's rectangle to the dialog, whatever is drawn above
# it); the letters typed go into typed.
tap_letters_clear_of() { # X Y W H
    local letter key
    typed=""
    for letter in x c v b n m z q w e r t y u i o p; do
        key=btn${letter^^}
        if clear_of $((boxX + keyX[$key] - 1)) $((boxY + keyY[$key] - 1)) 3 3 "$@"; then
            tap_key "$key"
            typed+=$letter
            [ ${#typed} -eq 2 ] && break
        fi
    done
    return 0
}
