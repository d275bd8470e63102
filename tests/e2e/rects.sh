# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the end-to-end scripts that check where the keyboard went. Rectangles are given
# as "X Y WIDTH HEIGHT", four arguments each.
overlap() { # X Y W H X Y W H
    (($1 < $5 + $7 && $5 < $1 + $3 && $2 < $6 + $8 && $6 < $2 + $4))
}
clear_of() { ! overlap "$@"; }
inside() { # inner X Y W H, outer X Y W H
    (($1 >= $5 && $2 >= $6 && $1 + $3 <= $5 + $7 && $2 + $4 <= $6 + $8))
}
# Whether a keyboard of KW x KH fits somewhere on the screen without covering the rectangle.
room_clear_of() { # X Y W H KW KH SX SY SW SH
    local x=$1 y=$2 w=$3 h=$4 kw=$5 kh=$6 sx=$7 sy=$8 sw=$9 sh=${10}
    ((kw <= sw && kh <= sh)) || return 1
    ((w > 0 && h > 0)) || return 0
    local above=$(((y < sy + sh ? y : sy + sh) - sy))
    local below=$((sy + sh - (y + h > sy ? y + h : sy)))
    local left=$(((x < sx + sw ? x : sx + sw) - sx))
    local right=$((sx + sw - (x + w > sx ? x + w : sx)))
    ((above >= kh || below >= kh || left >= kw || right >= kw))
}
# The keyboard leaves the field free where any position on the screen does, else its cursor.
placed_clear() { # frame X Y W H, field X Y W H, cursor X Y W H, screen X Y W H
    local frame=("${@:1:4}") field=("${@:5:4}") cursor=("${@:9:4}") screen=("${@:13:4}")
    if room_clear_of "${field[@]}" "${frame[2]}" "${frame[3]}" "${screen[@]}"; then
        clear_of "${frame[@]}" "${field[@]}"
    elif room_clear_of "${cursor[@]}" "${frame[2]}" "${frame[3]}" "${screen[@]}"; then
        echo "  (no room off the whole field: its cursor must stay free)"
        clear_of "${frame[@]}" "${cursor[@]}"
    fi
}
