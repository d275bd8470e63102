#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Fails when a stripped copy of the library exports anything but the members, type information
# and virtual tables of its public classes, and the linker's and the build marker's symbols.
# Usage: check-exports.sh LIBRARY CLASS...
# Environment: NM, STRIP (tools to use, the cross tools for a cross build).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 LIBRARY CLASS..." >&2; exit 2; }
library=$1
shift
classes=$(IFS='|'; echo "$*")
nm=${NM:-nm}
strip=${STRIP:-strip}

work=$(mktemp -d "${TMPDIR:-/tmp}/tapomat-symbols.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$library" "$work/library.so"
"$strip" "$work/library.so"
"$nm" -DC --defined-only "$work/library.so" | cut -d' ' -f3- | sort -u >"$work/symbols"
[ -s "$work/symbols" ] || { echo "FAIL: $nm lists no symbols of $library"; exit 1; }

public="^((non-virtual thunk to |typeinfo for |typeinfo name for |vtable for )?($classes)(::|\$))"
# The linker's own (x86-64 and AArch64 name them differently) and the build marker.
glue='^(__bss_start|__bss_start__|__bss_end__|_bss_end__|_edata|_end|__end__|tapomat_library_build)$'
unexpected=$(grep -Ev -e "$public" -e "$glue" "$work/symbols" || true)
private=$(grep -E "^.*($classes)::Private" "$work/symbols" || true)
echo "$(wc -l <"$work/symbols") symbols exported by $(basename "$library")"
if [ -n "$unexpected$private" ]; then
    echo "FAIL: symbols outside the public classes ($*):"
    printf '%s\n' "$unexpected" "$private" | sed '/^$/d'
    exit 1
fi
echo "PASS: only $* and the linker's symbols"
