# SPDX-License-Identifier: BSD-3-Clause
# Cross-builds Tapomat for a 64-bit ARM Linux device with Debian's cross compiler (package
# g++-aarch64-linux-gnu), against the Qt built for the device:
#   cmake -S . -B build-arm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#       -DTAPOMAT_DEVICE_QT=/path/to/device/qt [-DTAPOMAT_SYSROOT=/path/to/device/rootfs]
# TAPOMAT_DEVICE_QT is the device Qt's prefix (the directory holding lib/cmake/Qt6 or Qt5).
# TAPOMAT_SYSROOT, optional, is a copy of the device's root file system, for when its Qt needs
# libraries (or a C library) other than those Debian's cross toolchain brings.
# TAPOMAT_DEVICE_QT=/usr takes Debian's own arm64 Qt (qt6-base-dev:arm64), as scripts/test.sh does.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# try_compile() projects read this file again, without the cache: hand these on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAPOMAT_DEVICE_QT TAPOMAT_SYSROOT)

if(NOT TAPOMAT_DEVICE_QT)
    message(FATAL_ERROR "Set -DTAPOMAT_DEVICE_QT=<prefix of the Qt built for the device>")
endif()
if(TAPOMAT_SYSROOT)
    set(CMAKE_SYSROOT "${TAPOMAT_SYSROOT}")
endif()

# Libraries, headers and CMake packages come from the device's Qt (and sysroot) only;
# programs run during the build (moc, uic, rcc, ninja) are the build machine's.
set(CMAKE_FIND_ROOT_PATH "${TAPOMAT_DEVICE_QT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A cross-built Qt 6 runs moc, uic and rcc from a build-machine Qt of the same version;
# Debian's (qt6-base-dev-tools) unless told otherwise. Qt 5 brings them in its own bin/.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR "${QT_HOST_PATH}/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake")
endif()

# Test programs run on the build machine under qemu's user-mode emulation when it is there
# (package qemu-user-static), so plain ctest runs them. The emulated loader and libraries are
# the sysroot's, or else the build machine's own arm64 multiarch ones
# (/lib/ld-linux-aarch64.so.1, /usr/lib/aarch64-linux-gnu), found from qemu's default prefix /.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(TAPOMAT_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
    if(TAPOMAT_QEMU_AARCH64 AND TAPOMAT_SYSROOT)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${TAPOMAT_QEMU_AARCH64};-L;${TAPOMAT_SYSROOT}")
    elseif(TAPOMAT_QEMU_AARCH64)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${TAPOMAT_QEMU_AARCH64}")
    endif()
endif()
