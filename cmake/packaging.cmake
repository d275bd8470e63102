# SPDX-License-Identifier: BSD-3-Clause
# Debian packages, one per install component: `cpack -G DEB` in a build tree configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/make-debs.sh configures a tree for it and runs it).
# Every name carries the Qt major N the tree is built against, so that nothing of the Qt 5 set
# satisfies a dependency of the Qt 6 set or the other way round:
#   runtime -> libtapomat-1.0-1-qtN     the shared library
#   dev     -> libtapomat-qtN-dev       the soname link, headers, CMake package, tapomat.pc
#   demo    -> tapomat-demo-qtN         the demo program
#   plugin  -> tapomat-inputcontext-qtN the input-context plugin for that Qt
# The two sets' library, development and demo packages own the same files and conflict.

set(CPACK_PACKAGE_NAME tapomat)
set(CPACK_PACKAGE_VENDOR "Tapomat developers")
set(CPACK_PACKAGE_CONTACT "Tapomat maintainers <maintainers@users.noreply.c-seed-983c896b.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    # The library directory (multiarch or not), Qt's plugin directory and the RUNPATH come from
    # the configure-time prefix; the packages install under /usr regardless.
    message(STATUS "Tapomat: packages install under ${CPACK_PACKAGING_INSTALL_PREFIX}; "
        "configure with -DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} for a "
        "matching library directory and no RUNPATH (scripts/make-debs.sh does)")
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

if(QT_VERSION_MAJOR EQUAL 6)
    set(_tapomat_other_qt 5)
else()
    set(_tapomat_other_qt 6)
endif()
# _tapomat_deb_names(COMPONENT PATTERN): the component's package name, PATTERN with N the Qt
# major, and in _tapomat_<COMPONENT>_other the other set's.
macro(_tapomat_deb_names component pattern)
    string(REPLACE "N" "${QT_VERSION_MAJOR}" CPACK_DEBIAN_${component}_PACKAGE_NAME "${pattern}")
    string(REPLACE "N" "${_tapomat_other_qt}" _tapomat_${component}_other "${pattern}")
endmacro()
_tapomat_deb_names(RUNTIME "libtapomat-1.0-1-qtN")
_tapomat_deb_names(DEV "libtapomat-qtN-dev")
_tapomat_deb_names(DEMO "tapomat-demo-qtN")
_tapomat_deb_names(PLUGIN "tapomat-inputcontext-qtN")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONFLICTS ${_tapomat_RUNTIME_other})
set(CPACK_DEBIAN_DEV_PACKAGE_CONFLICTS ${_tapomat_DEV_other})
set(CPACK_DEBIAN_DEMO_PACKAGE_CONFLICTS ${_tapomat_DEMO_other})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # only the runtime package has shared objects
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"libTapomat is a top-level tool window laid out like a PC keyboard: function
keys, a main block, arrows, a transparency slider and a numeric keypad. Every
tap becomes a key press delivered to the focus widget of the host window, with
latched Shift, Ctrl and Alt, an overwrite mode, caps lock and a Russian layout.

This package contains the shared library, built against Qt ${QT_VERSION}.")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION
"This package contains the headers, the CMake package (find_package(Tapomat))
and the pkg-config file (tapomat) for building host applications against
libTapomat, built against Qt ${QT_VERSION}.")

set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
"This package contains the demo program: a dialog with three text fields and
its own, Latin-only build of the keyboard, built against Qt ${QT_VERSION}. It
does not use libTapomat.")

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
set(CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${_tapomat_deb_version})")

# The keyboard layouts other than the two built in, and the compose table for their dead keys.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "xkb-data, libx11-data")

# dpkg-shlibdeps reads the real, versioned dependencies off the binaries; without it
# (no dpkg-dev) the Qt packages are named by hand.
find_program(TAPOMAT_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(TAPOMAT_DPKG_SHLIBDEPS)
if(TAPOMAT_DPKG_SHLIBDEPS)
    # The plugin's ABI dependency comes from the symbols files of Debian's Qt, for the
    # private symbols it uses.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The plugin links libTapomat of this very build, which the runtime package brings.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/keyboard)
else()
    string(APPEND CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS ", ${_tapomat_qt_abi}")
    set(_tapomat_runtime_depends "${_tapomat_qt_runtime}, libxkbcommon0, libudev1")
    if(TAPOMAT_SOUND)
        string(APPEND _tapomat_runtime_depends ", ${_tapomat_qt_multimedia}")
    endif()
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${_tapomat_runtime_depends}")
    set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "${_tapomat_runtime_depends}")
    string(APPEND CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS ", ${_tapomat_qt_runtime}")
endif()

# What Debian asks of every package besides: the licence as its copyright file and a
# changelog; and lintian overrides for what does not apply: these packages close no bug of
# Debian's, and the library's name carries the Qt major besides the soname's. Installed for the
# packages only (EXCLUDE_FROM_ALL: cpack installs each component by name, a plain
# cmake --install does not).
set(_tapomat_deb_dir ${PROJECT_BINARY_DIR}/debian)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _tapomat_licence)
string(REGEX REPLACE "\n+$" "" _tapomat_licence "${_tapomat_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" _tapomat_licence "${_tapomat_licence}")
string(REGEX REPLACE "\n" "\n " _tapomat_licence "${_tapomat_licence}")
file(WRITE ${_tapomat_deb_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tapomat

Files: *
Copyright: 2026-2027 The Tapomat authors
License: BSD-3-Clause
 ${_tapomat_licence}
")
foreach(component RUNTIME DEV DEMO PLUGIN)
    string(TOLOWER ${component} name)
    if(NOT name IN_LIST CPACK_COMPONENTS_ALL)
        continue()
    endif()
    set(package ${CPACK_DEBIAN_${component}_PACKAGE_NAME})
    set(doc ${_tapomat_deb_dir}/${package})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian.in ${doc}/changelog.Debian @ONLY)
    execute_process(COMMAND gzip -9nf ${doc}/changelog.Debian RESULT_VARIABLE _tapomat_gzip)
    if(NOT _tapomat_gzip EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${doc}/changelog.Debian")
    endif()
    install(FILES ${_tapomat_deb_dir}/copyright ${doc}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${name} EXCLUDE_FROM_ALL)
    set(overrides "# Not uploaded to Debian: there is no bug for the first version to close.
${package}: initial-upload-closes-no-bugs\n")
    if(component STREQUAL RUNTIME)
        string(APPEND overrides "# Both Qt builds make libTapomat-1.0.so.1; the name says which Qt this one is built against.
${package}: package-name-doesnt-match-sonames libTapomat-1.0-1\n")
    endif()
    file(WRITE ${doc}/overrides/${package} "${overrides}")
    install(FILES ${doc}/overrides/${package}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT ${name} EXCLUDE_FROM_ALL)
endforeach()

# CPack has the library's postinst and postrm call ldconfig; Debian runs it through dpkg's
# trigger instead, which this script puts in their place once the packages are built.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb-ldconfig-trigger.cmake)

include(CPack)
