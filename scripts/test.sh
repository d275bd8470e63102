#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Checks the formatting, then builds everything in four trees and runs all tests in each:
# against Qt 6, against Qt 5.15, against Qt 6 with AddressSanitizer and
# UndefinedBehaviorSanitizer, and cross-built for 64-bit ARM against Debian's arm64 Qt 6,
# its tests run under qemu's user-mode emulation. The Qt 6 and the Qt 5 tree also make their
# Debian packages, which are checked together.
# Environment: TAPOMAT_JOBS, the build and test parallelism (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" test

jobs=${TAPOMAT_JOBS:-$(nproc)}
status=0
times=()

# The committed .clang-format stays applied to every C++ source.
echo "=== clang-format"
if (cd "$root" && find keyboard plugin demo tests testsupport bench examples \( -name '*.cpp' -o -name '*.h' \) \
    -print0 | xargs -0 clang-format --dry-run -Werror); then
    times+=("$(printf '%-13s %4s    %s' format - passed)")
else
    echo "=== clang-format: sources not formatted (run clang-format -i on the files above)"
    times+=("$(printf '%-13s %4s    %s' format - FAILED)")
    status=1
fi

run() { # NAME CMAKE-OPTIONS...
    local name=$1 build="$root/build/$1" start=$SECONDS result=passed
    shift
    echo "=== $build"
    if cmake -S "$root" -B "$build" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" \
        && cmake --build "$build" -j "$jobs"; then
        (cd "$build" && ctest --output-on-failure -j "$jobs") || result=FAILED
    else
        result="FAILED to build"
    fi
    [ "$result" = passed ] || status=1
    times+=("$(printf '%-13s %4d s  %s' "$name" $((SECONDS - start)) "$result")")
    echo "=== $build: $result in $((SECONDS - start)) s"
}
# Configured for /usr, as packages are: the library directory and Qt's plugin directory are
# the system's, and the installed binaries carry no RUNPATH.
run qt6 -DTAPOMAT_USE_QT5=OFF -DTAPOMAT_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr
run qt5 -DTAPOMAT_USE_QT5=ON -DTAPOMAT_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr

# Both package sets from the trees just built: lintian, and that the sets do not mix.
start=$SECONDS
result=passed
echo "=== Debian packages"
for tree in qt6 qt5; do
    rm -rf "$root/build/$tree/debs"
    if ! (cd "$root/build/$tree" && cpack -G DEB -B "$root/build/$tree/debs" >"$root/build/$tree/cpack.log" 2>&1); then
        cat "$root/build/$tree/cpack.log"
        result="FAILED to package"
    fi
done
if [ "$result" = passed ]; then
    "$root/tests/debs/check-debs.sh" "$root/build/qt6/debs" "$root/build/qt5/debs" || result=FAILED
fi
[ "$result" = passed ] || status=1
times+=("$(printf '%-13s %4d s  %s' debs $((SECONDS - start)) "$result")")
echo "=== Debian packages: $result in $((SECONDS - start)) s"
run qt6-sanitize -DTAPOMAT_USE_QT5=OFF -DTAPOMAT_SANITIZE=ON
run arm64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DTAPOMAT_DEVICE_QT=/usr \
    -DCMAKE_INSTALL_PREFIX=/mnt/sd/tapomat -DTAPOMAT_SOUND=ON
echo "=== elapsed"
printf '%s\n' "${times[@]}"
exit $status
