#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Checks the Debian packages of a Qt 6 and a Qt 5 build together: lintian finds nothing to
# report in either set (no error, no warning); nothing of one set satisfies a dependency of
# the other, and packages of the two sets that own the same file conflict; apt refuses to
# install a mix of the two sets and accepts each set alone; the development package's
# tapomat.pc gives pkg-config no directory of the system's own.
# Usage: check-debs.sh QT6-DEB-DIR QT5-DEB-DIR   (each holds one set's .deb files)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 QT6-DEB-DIR QT5-DEB-DIR" >&2; exit 2; }
qt6=$(cd "$1" && pwd)
qt5=$(cd "$2" && pwd)
source "$(dirname "$0")/../e2e/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/tapomat-debs.XXXXXX")
trap 'rm -rf "$work"' EXIT

debs() { ls "$1"/*.deb; }
field() { dpkg-deb -f "$1" "$2"; }
# The package names a relationship field names, one a line, without versions.
names_in() { # DEB FIELD...
    local deb=$1
    shift
    for f in "$@"; do field "$deb" "$f"; done | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/^ *//; s/ *$//' | sed '/^$/d'
}
for set in qt6 qt5; do
    dir=${!set}
    [ "$(debs "$dir" | wc -l)" -ge 3 ] || { echo "FAIL: no package set in $dir"; exit 1; }
    for deb in $(debs "$dir"); do
        field "$deb" Package
        names_in "$deb" Provides
    done | sort -u >"$work/$set.names"
    for deb in $(debs "$dir"); do
        pkg=$(field "$deb" Package)
        echo "$pkg $deb" >>"$work/debs"
        dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed "s|^|$pkg |"
    done >"$work/$set.files"
done
deb_of() { awk -v p="$1" '$1 == p { print $2 }' "$work/debs"; }

echo "=== lintian"
lintian_log=$work/lintian.log
lintian_status=0
lintian --tag-display-limit 0 --fail-on error,warning $(debs "$qt6") $(debs "$qt5") \
    >"$lintian_log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$lintian_log" || true
check "lintian reports no error and no warning in either set" [ "$lintian_status" -eq 0 ]

echo "=== the two sets do not mix"
for pair in "qt6 qt5" "qt5 qt6"; do
    read -r own other <<<"$pair"
    dir=${!own}
    for deb in $(debs "$dir"); do
        pkg=$(field "$deb" Package)
        check "$pkg names its Qt major" grep -q "$own" <<<"$pkg"
        crossing=$(names_in "$deb" Depends Pre-Depends Recommends | grep -Fx -f "$work/$other.names" || true)
        check "no dependency of $pkg is met by the $other set${crossing:+ (met: $crossing)}" [ -z "$crossing" ]
    done
done
# Files both sets ship: their two packages must conflict.
join -j 2 -o 1.1,2.1,0 <(sort -k2,2 "$work/qt6.files") <(sort -k2,2 "$work/qt5.files") \
    | awk '{print $1, $2}' | sort -u >"$work/shared"
check "the sets share some files (the library's path is the same)" [ -s "$work/shared" ]
while read -r a b; do
    conflicts=$( (names_in "$(deb_of "$a")" Conflicts; names_in "$(deb_of "$b")" Conflicts) \
        | grep -Fx -e "$a" -e "$b" || true)
    check "$a and $b, which own the same files, conflict" [ -n "$conflicts" ]
done <"$work/shared"

# apt's resolver on this machine's packages, simulated: nothing is installed.
simulate() { apt-get -s -q install "$@" >"$work/apt.log" 2>&1; }
refused() { ! simulate "$@"; }
lacks() { ! grep -Eq -- "$1" <<<"$2"; }
for set in qt6 qt5; do
    check "apt accepts the $set set alone" simulate $(debs "${!set}")
done
for set in qt6 qt5; do
    n=${set#qt}
    check "the Qt $n plugin is in Qt $n's plugin directory" grep -Eq \
        "^tapomat-inputcontext-$set \./usr/lib/[^/]+/qt$n/plugins/platforminputcontexts/libtapomatplatforminputcontextplugin\.so\$" \
        "$work/$set.files"
done
# A plugin on Qt's private interfaces fits the one Qt it is built against.
check "the Qt 6 plugin depends on the Qt 6 ABI it is built for" \
    grep -q '^qt6-base-abi$' <<<"$(names_in "$(debs "$qt6" | grep inputcontext)" Depends)"
check "the Qt 5 plugin depends on the Qt 5 ABI it is built for" \
    grep -q '^qtbase-abi-5-' <<<"$(names_in "$(debs "$qt5" | grep inputcontext)" Depends)"
plugin6=$(debs "$qt6" | grep inputcontext)
lib6=$(debs "$qt6" | grep -E '/libtapomat-?[0-9]')
check "apt refuses the Qt 5 set with the Qt 6 plugin" refused $(debs "$qt5") "$plugin6"
check "apt refuses the Qt 5 set with the Qt 6 library and plugin" \
    refused $(debs "$qt5") "$lib6" "$plugin6"

echo "=== tapomat.pc"
for set in qt6 qt5; do
    dev=$(debs "${!set}" | grep -- '-dev_')
    mkdir -p "$work/$set-dev"
    dpkg-deb -x "$dev" "$work/$set-dev"
    pc=$(find "$work/$set-dev" -name tapomat.pc -print -quit)
    check "$set: tapomat.pc is in the development package" [ -n "$pc" ]
    check "$set: tapomat.pc names the prefix /usr" grep -qx 'prefix=/usr' "$pc"
    check "$set: the headers are under include/Tapomat" [ -f "$work/$set-dev/usr/include/Tapomat/tapomat.h" ]
    flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs tapomat 2>&1 || true)
    echo "$set: pkg-config tapomat: $flags"
    check "$set: pkg-config gives the headers' directory" grep -q -- '-I/usr/include/Tapomat' <<<"$flags"
    check "$set: pkg-config gives no system library directory and no relative path" \
        lacks '-L/usr/lib|/\.\./' "$flags"
done

report
