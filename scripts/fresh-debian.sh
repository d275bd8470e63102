#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Proves that the README's test command passes on a brand-new Debian 12 machine: builds a
# minimal bookworm root with mmdebstrap, copies the committed tree into it, runs
# scripts/test.sh there and reports its result. mmdebstrap mounts, and removes, everything
# itself (the root lives in its own temporary directory and the target is /dev/null), so no
# mounted directory is ever left behind or removed by hand.
# Usage: fresh-debian.sh [LOG]   (run as root; takes a while: every package is fetched anew)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log=${1:-$root/build/fresh-debian.log}
"$root/scripts/setup-debian.sh" mmdebstrap

mkdir -p "$(dirname "$log")"
tree=$(mktemp --suffix=.tar)
trap 'rm -f "$tree"' EXIT
# What a clone holds: the committed files plus uncommitted changes to them, no build trees.
(cd "$root" && git ls-files -z --cached --others --exclude-standard \
    | tar --null --no-recursion -T - -cf "$tree")

# The machine's own Debian sources, so the root gets what this machine would get.
sources=$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | awk '{print $2}')
mirror=${sources:-http://deb.debian.org/debian}

echo "Building a fresh Debian 12 root from $mirror; the log goes to $log"
set +e
mmdebstrap --variant=apt --include=ca-certificates,sudo,git \
    --customize-hook='mkdir -p "$1/root/tapomat"' \
    --customize-hook="tar-in $tree /root/tapomat" \
    --customize-hook='chroot "$1" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        bash -c "cd /root/tapomat && scripts/test.sh"' \
    bookworm /dev/null "$mirror" >"$log" 2>&1
status=$?
set -e
tail -n 40 "$log"
if [ $status -eq 0 ]; then
    echo "fresh Debian 12: the test command passed"
else
    echo "fresh Debian 12: the test command FAILED (mmdebstrap exit $status); see $log"
fi
exit $status
