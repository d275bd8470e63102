#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the Debian packages the build needs, and only those still missing: safe to rerun.
# Usage: setup-debian.sh [extra-package ...]
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-base-private-dev
    qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev qtbase5-private-dev
    libgl-dev fonts-dejavu-core
    xvfb xauth xdotool x11-utils x11-xserver-utils xclip openbox
    sway grim wl-clipboard qt6-wayland qtwayland5
    libbenchmark-dev python3
    dpkg-dev file clang-format
    crossbuild-essential-arm64 qemu-user-static
    qt6-base-dev:arm64 qt6-base-private-dev:arm64 qt6-multimedia-dev:arm64 libbenchmark-dev:arm64
    "$@"
)

missing=()
for p in "${packages[@]}"; do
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
