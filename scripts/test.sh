#!/usr/bin/env bash
# Builds everything in three trees and runs all tests in each: against Qt 6, against Qt 5.15,
# and against Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"

jobs=$(nproc)
status=0
run() { # NAME CMAKE-OPTIONS...
    local build="$root/build/$1"
    shift
    echo "=== $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
    cmake --build "$build" -j "$jobs"
    (cd "$build" && ctest --output-on-failure -j "$jobs") || status=1
}
run qt6 -DTAPOMAT_USE_QT5=OFF -DTAPOMAT_SANITIZE=OFF
run qt5 -DTAPOMAT_USE_QT5=ON -DTAPOMAT_SANITIZE=OFF
run qt6-sanitize -DTAPOMAT_USE_QT5=OFF -DTAPOMAT_SANITIZE=ON
exit $status
