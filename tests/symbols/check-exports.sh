#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Fails when a stripped copy of the library exports anything but the members, type information
# and virtual tables of its public classes, the symbols it promises by name and the linker's
# own, or when one of the promised symbols is missing.
# Usage: check-exports.sh LIBRARY CLASS... [--require SYMBOL]...
# SYMBOL as nm -DC prints it, e.g. 'qInitResources_Tapomat()'.
# Environment: NM, STRIP (tools to use, the cross tools for a cross build).
set -euo pipefail
usage() { echo "usage: $0 LIBRARY CLASS... [--require SYMBOL]..." >&2; exit 2; }
[ $# -ge 2 ] || usage
library=$1
shift
class_list=()
required=()
while [ $# -gt 0 ]; do
    case $1 in
        --require) [ $# -ge 2 ] || usage; required+=("$2"); shift 2 ;;
        *) class_list+=("$1"); shift ;;
    esac
done
[ ${#class_list[@]} -gt 0 ] || usage
classes=$(IFS='|'; echo "${class_list[*]}")
nm=${NM:-nm}
strip=${STRIP:-strip}

work=$(mktemp -d "${TMPDIR:-/tmp}/tapomat-symbols.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$library" "$work/library.so"
"$strip" "$work/library.so"
"$nm" -DC --defined-only "$work/library.so" | cut -d' ' -f3- | sort -u >"$work/symbols"
[ -s "$work/symbols" ] || { echo "FAIL: $nm lists no symbols of $library"; exit 1; }

public="^((non-virtual thunk to |typeinfo for |typeinfo name for |vtable for )?($classes)(::|\$))"
# The linker's own (x86-64 and AArch64 name them differently).
glue='^(__bss_start|__bss_start__|__bss_end__|_bss_end__|_edata|_end|__end__)$'
for symbol in "${required[@]}"; do echo "$symbol"; done >"$work/required"
unexpected=$(grep -Ev -e "$public" -e "$glue" "$work/symbols" | grep -Fxv -f "$work/required" || true)
private=$(grep -E "^.*($classes)::Private" "$work/symbols" || true)
missing=$(grep -Fxv -f "$work/symbols" "$work/required" || true)
echo "$(wc -l <"$work/symbols") symbols exported by $(basename "$library")"
status=0
if [ -n "$unexpected$private" ]; then
    echo "FAIL: symbols outside the public classes (${class_list[*]}):"
    printf '%s\n' "$unexpected" "$private" | sed '/^$/d'
    status=1
fi
if [ -n "$missing" ]; then
    echo "FAIL: promised symbols not exported:"
    printf '%s\n' "$missing"
    status=1
fi
[ $status -eq 0 ] || exit 1
echo "PASS: only ${class_list[*]}, ${required[*]} and the linker's symbols"
