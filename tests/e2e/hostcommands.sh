# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the scripts that drive an end-to-end host (tests/e2e/commandloop.h) on an X display,
# after xvfb.sh. start_host PROGRAM starts it and waits for its "ready"; ask COMMAND puts its
# answer lines in reply; the state lines ("state NAME VALUE") are checked with state_has and
# wait_state; geometry reads the "key NAME X Y", "field NAME X Y", "window NAME ID" and
# "size WIDTH HEIGHT" lines into keyX/keyY, fieldX/fieldY, window and sizeW/sizeH; tap KEY and
# type_token keys|taps TOKEN type; quit_host ends the host and checks that it exits cleanly.
declare -A keyX keyY fieldX fieldY window tapKeys
reply=()

start_host() { # PROGRAM [ARGUMENTS...]
    local line=""
    coproc HOST { exec "$@" 2>"$work/host.log"; }
    pids+=("$HOST_PID")
    to_host=${HOST[1]}
    from_host=${HOST[0]}
    read -r -t 30 line <&"$from_host" || true
    if [ "$line" != ready ]; then
        echo "the host did not start"
        cat "$work/host.log"
        exit 1
    fi
}
ask() { # COMMAND
    local line
    reply=()
    echo "$1" >&"$to_host"
    while IFS= read -r -t 20 line <&"$from_host"; do
        [ "$line" = end ] && return 0
        reply+=("$line")
    done
    echo "the host did not answer '$1'"
    cat "$work/host.log"
    exit 1
}
state_has() { # LINE: whether the host's state now holds it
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
save_state() { # FILE
    ask state
    printf '%s\n' "${reply[@]}" >"$1"
}
in_state() { # FILE LINE
    grep -Fxq "state $2" "$1"
}
geometry() {
    local line kind name a b
    keyX=() keyY=() fieldX=() fieldY=()
    ask geometry
    for line in "${reply[@]}"; do
        read -r kind name a b <<<"$line"
        case $kind in
        key) keyX[$name]=$a keyY[$name]=$b ;;
        field) fieldX[$name]=$a fieldY[$name]=$b ;;
        window) window[$name]=$a ;;
        size) sizeW=$name sizeH=$a ;;
        esac
    done
}
tap() { # KEY-OBJECT-NAME
    [ -n "${keyX[$1]:-}" ] || { echo "no key $1"; exit 1; }
    xdotool mousemove "${keyX[$1]}" "${keyY[$1]}" click 1
    sleep 0.15
}
# A token is an xdotool key name; a tap presses the key of a letter or a digit, or the keys
# that tapKeys gives for the token.
type_token() { # keys|taps TOKEN
    local key
    if [ "$1" = keys ]; then
        xdotool key "$2"
        sleep 0.1
        return
    fi
    case $2 in
    [a-z]) tap "btn${2^^}" ;;
    [0-9]) tap "btn$2" ;;
    *) for key in ${tapKeys[$2]}; do tap "$key"; done ;;
    esac
}
active_is_host() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "${window[host]}" ]
}
focus_is_host() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "${window[host]}" ]
}
quit_host() {
    local status=0
    ask quit
    wait "$HOST_PID" || status=$?
    check "the host exits cleanly (status $status):
$(tail -20 "$work/host.log")" [ "$status" -eq 0 ]
}
