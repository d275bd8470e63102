# SPDX-License-Identifier: BSD-3-Clause
# Debian packages, one per install component: `cpack -G DEB` in a build tree
# (scripts/make-debs.sh configures a tree for it and runs it).
#   runtime -> libtapomat1      the shared library
#   dev     -> libtapomat-dev   the soname link, headers, CMake package, tapomat.pc
#   demo    -> tapomat-demo     the demo program
#   plugin  -> tapomat-inputcontext-qt6 (-qt5)   the input-context plugin for that Qt

set(CPACK_PACKAGE_NAME tapomat)
set(CPACK_PACKAGE_VENDOR "Tapomat developers")
set(CPACK_PACKAGE_CONTACT "Tapomat maintainers <maintainers@users.noreply.c-seed-983c896b.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    # The library directory (multiarch or not) and the installed RUNPATH come from the
    # configure-time prefix; the packages install under /usr regardless.
    message(STATUS "Tapomat: packages install under ${CPACK_PACKAGING_INSTALL_PREFIX}; "
        "configure with -DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} for a "
        "matching library directory and RUNPATH (scripts/make-debs.sh does)")
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev plugin)
if(TAPOMAT_BUILD_DEMO)
    list(APPEND CPACK_COMPONENTS_ALL demo)
endif()

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(_tapomat_deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtapomat${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # only the runtime package has shared objects
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"libTapomat is a top-level tool window laid out like a PC keyboard: function
keys, a main block, arrows, a transparency slider and a numeric keypad. Every
tap becomes a key press delivered to the focus widget of the host window, with
latched Shift, Ctrl and Alt, an overwrite mode, caps lock and a Russian layout.

This package contains the shared library, built against Qt ${QT_VERSION}.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtapomat-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION
"This package contains the headers, the CMake package (find_package(Tapomat))
and the pkg-config file (tapomat) for building host applications against
libTapomat, built against Qt ${QT_VERSION}.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME tapomat-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
"This package contains the demo program: a dialog with three text fields and
its own, Latin-only build of the keyboard. It does not use libTapomat.")

set(CPACK_DEBIAN_PLUGIN_PACKAGE_NAME tapomat-inputcontext-qt${QT_VERSION_MAJOR})
set(CPACK_DEBIAN_PLUGIN_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_PLUGIN_DESCRIPTION
"This package contains the Qt platform input-context plugin: with
QT_IM_MODULE=tapomat every Qt Widgets application gets libTapomat's keyboard,
unchanged. It uses Qt's private interfaces and works with Qt ${QT_VERSION} only.")

if(QT_VERSION_MAJOR EQUAL 6)
    set(_tapomat_qt_dev qt6-base-dev)
    set(_tapomat_qt_runtime "libqt6widgets6, libqt6gui6, libqt6core6")
    set(_tapomat_qt_multimedia libqt6multimedia6)
else()
    set(_tapomat_qt_dev qtbase5-dev)
    set(_tapomat_qt_runtime "libqt5widgets5, libqt5gui5, libqt5core5a")
    set(_tapomat_qt_multimedia libqt5multimedia5)
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${_tapomat_deb_version}), ${_tapomat_qt_dev}")
# A plugin built on Qt's private headers fits that one Qt version; Debian's Qt names it in a
# virtual package (libqt6core6 provides qt6-base-abi (= 6.4.2), libqt5core5a
# qtbase-abi-5-15-8).
if(QT_VERSION_MAJOR EQUAL 6)
    set(_tapomat_qt_abi "qt6-base-abi (= ${QT_VERSION})")
else()
    string(REPLACE "." "-" _tapomat_qt_abi "qtbase-abi-${QT_VERSION}")
endif()
set(CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${_tapomat_deb_version}), ${_tapomat_qt_abi}")

# dpkg-shlibdeps reads the real, versioned dependencies off the binaries; without it
# (no dpkg-dev) the Qt packages are named by hand.
find_program(TAPOMAT_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(TAPOMAT_DPKG_SHLIBDEPS)
if(TAPOMAT_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The plugin links libTapomat of this very build, which libtapomat1 brings.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/keyboard)
else()
    set(_tapomat_runtime_depends "${_tapomat_qt_runtime}, libudev1")
    if(TAPOMAT_SOUND)
        string(APPEND _tapomat_runtime_depends ", ${_tapomat_qt_multimedia}")
    endif()
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${_tapomat_runtime_depends}")
    set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "${_tapomat_runtime_depends}")
    string(APPEND CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS ", ${_tapomat_qt_runtime}")
endif()

include(CPack)
