#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Proves that a cross build is for the device: every given binary, as built and as installed,
# is a 64-bit ARM ELF file, and every installed copy carries the RUNPATH the device needs. The
# build tree is installed into a temporary staging directory (DESTDIR) for the installed copies.
# Usage: check-arm64.sh BUILD-DIR RUNPATH BUILT-FILE=INSTALLED-PATH...
# Environment: CMAKE, READELF (tools to use).
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 BUILD-DIR RUNPATH BUILT-FILE=INSTALLED-PATH..." >&2; exit 2; }
build=$1
runpath=$2
shift 2
cmake=${CMAKE:-cmake}
readelf=${READELF:-readelf}

stage=$(mktemp -d "${TMPDIR:-/tmp}/tapomat-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
if ! DESTDIR=$stage/root "$cmake" --install "$build" >"$stage/install.log" 2>&1; then
    cat "$stage/install.log"
    echo "FAIL: cmake --install $build"
    exit 1
fi

checks=0
failures=0
check() { # WHAT ACTUAL EXPECTED
    checks=$((checks + 1))
    if [ "$2" = "$3" ]; then
        echo "ok: $1: $2"
    else
        echo "FAIL: $1: '$2', expected '$3'"
        failures=$((failures + 1))
    fi
}
machine() { "$readelf" -h "$1" | sed -n 's/^ *Machine: *//p'; }
runpath_of() { "$readelf" -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p'; }

for pair in "$@"; do
    built=${pair%%=*}
    installed=$stage/root${pair#*=}
    check "machine of $built" "$(machine "$built")" AArch64
    check "machine of installed ${pair#*=}" "$(machine "$installed")" AArch64
    check "RUNPATH of installed ${pair#*=}" "$(runpath_of "$installed")" "$runpath"
done

if [ $failures -ne 0 ]; then
    echo "check-arm64: $failures of $checks checks FAILED"
    exit 1
fi
echo "check-arm64: all $checks checks hold"
