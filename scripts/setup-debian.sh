#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the Debian packages a command needs, and only those still missing: safe to rerun.
# Usage: setup-debian.sh [GROUP...] [PACKAGE...]
# Groups: demo      building the tree against Qt 6 and running the demo (scripts/run-demo.sh)
#         debs      building the Debian packages against Qt 6 (scripts/make-debs.sh)
#         debs-qt5  the same against Qt 5.15 (scripts/make-debs.sh --qt5)
#         test      everything scripts/test.sh builds and runs: both Qt builds, the real-X and
#                   end-to-end tools, the benchmarks, the packages and the arm64 cross build
# Other words are packages to install besides; without any argument, the test group.
set -euo pipefail

qt6=(build-essential cmake ninja-build pkg-config libgl-dev libxkbcommon-dev libudev-dev
     qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-multimedia-dev)
qt5=(build-essential cmake ninja-build pkg-config libgl-dev libxkbcommon-dev libudev-dev
     qtbase5-dev qtbase5-dev-tools qtbase5-private-dev qtmultimedia5-dev)
# cpack reads the binaries with file and dpkg-shlibdeps (dpkg-dev).
debs=(dpkg-dev file lintian)

groups=()
extra=()
for word in "$@"; do
    case $word in
        demo | debs | debs-qt5 | test) groups+=("$word") ;;
        *) extra+=("$word") ;;
    esac
done
[ $# -gt 0 ] || groups=(test)

packages=()
for group in ${groups[@]+"${groups[@]}"}; do
    case $group in
        demo) packages+=("${qt6[@]}" fonts-dejavu-core) ;;
        debs) packages+=("${qt6[@]}" "${debs[@]}") ;;
        debs-qt5) packages+=("${qt5[@]}" "${debs[@]}") ;;
        test)
            packages+=("${qt6[@]}" "${qt5[@]}" "${debs[@]}" fonts-dejavu-core
                xkb-data libx11-data
                xvfb xauth xdotool x11-utils x11-xserver-utils xclip openbox
                sway grim wl-clipboard qt6-wayland qtwayland5
                libbenchmark-dev python3 clang-format
                umockdev libumockdev-dev
                crossbuild-essential-arm64 qemu-user-static
                qt6-base-dev:arm64 qt6-base-private-dev:arm64 qt6-multimedia-dev:arm64
                libbenchmark-dev:arm64 libxkbcommon-dev:arm64 libudev-dev:arm64)
            ;;
    esac
done
packages+=(${extra[@]+"${extra[@]}"})

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Debian's arm64 Qt installs beside the amd64 one once dpkg knows the architecture.
for p in "${missing[@]}"; do
    if [[ $p == *:arm64 ]] && ! dpkg --print-foreign-architectures | grep -x arm64 >/dev/null; then
        $sudo dpkg --add-architecture arm64
    fi
done
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
