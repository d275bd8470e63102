#!/usr/bin/env bash
# Builds everything against Qt 6 and against Qt 5.15, each in its own tree, and runs all tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"

jobs=$(nproc)
status=0
for qt in 6 5; do
    build="$root/build/qt$qt"
    use_qt5=OFF
    [ "$qt" = 5 ] && use_qt5=ON
    echo "=== Qt $qt: $build"
    cmake -S "$root" -B "$build" -G Ninja -DTAPOMAT_USE_QT5=$use_qt5 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    cmake --build "$build" -j "$jobs"
    (cd "$build" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
