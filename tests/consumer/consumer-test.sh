#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs a Tapomat build tree into a temporary prefix and builds the external host in
# tests/consumer against it twice, through the CMake package and through pkg-config; each
# host must load the installed library and type "a" with one tap (offscreen).
# Usage: consumer-test.sh BUILD-DIR QT-MAJOR
# Environment: CMAKE, CXX, PKG_CONFIG (tools to use), CMAKE_GENERATOR (for the CMake host),
# TAPOMAT_HOST_FLAGS (extra compile and link flags, e.g. the sanitizers the library has),
# KEEP_CONSUMER_TMP=1 keeps the temporary directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 BUILD-DIR QT-MAJOR" >&2; exit 2; }
build=$(cd "$1" && pwd)
qt_major=$2
cmake=${CMAKE:-cmake}
cxx=${CXX:-c++}
pkg_config=${PKG_CONFIG:-pkg-config}
read -r -a host_flags <<<"${TAPOMAT_HOST_FLAGS:-}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d "${TMPDIR:-/tmp}/tapomat-consumer.XXXXXX")
cleanup() {
    if [ "${KEEP_CONSUMER_TMP:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
prefix=$work/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }
quietly() { # LOG COMMAND...: shows the output only when the command fails
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$* (log: $log)"; }
}

# The host must run on the installed copy, not on the build tree's library.
check_loads_installed() { # EXECUTABLE
    local lib
    lib=$(ldd "$1" | awk '/libTapomat/ { print $3 }')
    case "$lib" in
        "$prefix"/*) echo "$1 loads $lib" ;;
        *) fail "$1 loads libTapomat from '${lib:-nowhere}', not from $prefix" ;;
    esac
}

echo "=== install $build into $prefix"
quietly "$work/install.log" "$cmake" --install "$build" --prefix "$prefix"

echo "=== host through find_package(Tapomat)"
quietly "$work/cmake-host-configure.log" "$cmake" -S "$root/tests/consumer" -B "$work/cmake-host" \
    -DCMAKE_PREFIX_PATH="$prefix" -DTAPOMAT_QT_MAJOR="$qt_major" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="${host_flags[*]}" -DCMAKE_EXE_LINKER_FLAGS="${host_flags[*]}"
found=$(sed -n 's/^Tapomat_DIR:PATH=//p' "$work/cmake-host/CMakeCache.txt")
case "$found" in
    "$prefix"/*) echo "found $found" ;;
    *) fail "find_package(Tapomat) took '$found', not the copy in $prefix" ;;
esac
quietly "$work/cmake-host-build.log" "$cmake" --build "$work/cmake-host"
check_loads_installed "$work/cmake-host/tapomat-consumer"
"$work/cmake-host/tapomat-consumer" || fail "the find_package host did not type \"a\""

echo "=== host through pkg-config tapomat"
pc=$(find "$prefix" -path '*/pkgconfig/tapomat.pc' -print -quit)
[ -n "$pc" ] || fail "no pkgconfig/tapomat.pc under $prefix"
PKG_CONFIG_PATH="$(dirname "$pc")${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
export PKG_CONFIG_PATH
libdir=$("$pkg_config" --variable=libdir tapomat)
[ -e "$libdir/libTapomat-1.0.so" ] || fail "tapomat.pc names libdir '$libdir', which has no libTapomat-1.0.so"
read -r -a pc_flags <<<"$("$pkg_config" --cflags --libs tapomat)"
echo "pkg-config tapomat: ${pc_flags[*]}"
quietly "$work/pc-host-build.log" "$cxx" -std=c++17 -fPIC -Wall -Wextra "${host_flags[@]}" \
    -DTAPOMAT_QT_MAJOR="$qt_major" "$root/tests/consumer/main.cpp" \
    "$root/tests/consumer/prefixed.cpp" -o "$work/pc-host" \
    "${pc_flags[@]}" -Wl,-rpath,"$libdir"
check_loads_installed "$work/pc-host"
"$work/pc-host" || fail "the pkg-config host did not type \"a\""

echo "PASS"
