#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the Debian packages against Qt 6 (libtapomat-1.0-1-qt6, libtapomat-qt6-dev,
# tapomat-demo-qt6, tapomat-inputcontext-qt6) or, with --qt5, against Qt 5.15 (the same names
# with qt5), in a tree of their own configured for /usr, so that the library directory and
# Qt's plugin directory are the system's; then runs lintian on them.
# Usage: make-debs.sh [--qt5] [build-dir] [extra cmake options ...]
# The .deb files are left in the build directory (default build/deb, or build/deb-qt5).
# Environment: TAPOMAT_JOBS, the build parallelism (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

qt5=OFF
if [ "${1:-}" = "--qt5" ]; then
    qt5=ON
    shift
fi
default_build="$root/build/deb"
[ "$qt5" = ON ] && default_build="$root/build/deb-qt5"
build=$default_build
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build=$1
    shift
fi

if [ "$qt5" = ON ]; then
    "$root/scripts/setup-debian.sh" debs-qt5
else
    "$root/scripts/setup-debian.sh" debs
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DTAPOMAT_BUILD_BENCH=OFF -DTAPOMAT_SANITIZE=OFF -DTAPOMAT_USE_QT5="$qt5" "$@"
cmake --build "$build" -j "${TAPOMAT_JOBS:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
for deb in "$build"/*.deb; do
    echo "=== $deb"
    dpkg-deb -f "$deb" Package Version Depends Conflicts
done
echo "=== lintian"
lintian --tag-display-limit 0 "$build"/*.deb
