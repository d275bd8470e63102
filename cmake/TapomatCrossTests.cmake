# SPDX-License-Identifier: BSD-3-Clause
# Tests of a cross build (cmake/aarch64-linux-gnu.cmake). ctest runs a test whose command is
# an executable target under CMAKE_CROSSCOMPILING_EMULATOR; any other command (a script
# around the device binaries, with Xvfb and xdotool or the host compiler) would start them
# straight from the build machine, which cannot run them. Such a test is disabled, and
# configuring says which and why. Tests labelled "cross" are written for the cross build and
# run as they are. Included from the top level before any test is added.

if(CMAKE_CROSSCOMPILING AND BUILD_TESTING)
    if(CMAKE_VERSION VERSION_LESS 3.19)
        message(FATAL_ERROR "Tests of a cross build need CMake 3.19; or -DBUILD_TESTING=OFF")
    endif()

    # Adds the test exactly as asked (each argument quoted as it came), and judges it at the
    # end of its directory, when its labels and every target are known.
    function(add_test)
        set(quoted "")
        set(command "")
        set(next_is_command FALSE)
        math(EXPR last "${ARGC} - 1")
        foreach(i RANGE ${last})
            set(arg "${ARGV${i}}")
            string(APPEND quoted " [==[${arg}]==]")
            if(next_is_command)
                set(command "${arg}")
                set(next_is_command FALSE)
            elseif(ARGV0 STREQUAL "NAME" AND arg STREQUAL "COMMAND" AND command STREQUAL "")
                set(next_is_command TRUE)
            endif()
        endforeach()
        cmake_language(EVAL CODE "_add_test(${quoted})")
        # A deferred call expands variables only when it runs: hand it the values themselves.
        if(ARGV0 STREQUAL "NAME")
            set(judge "[==[${ARGV1}]==] [==[${command}]==]")
        else()
            # The old signature never runs its command under the emulator.
            set(judge "[==[${ARGV0}]==] [==[${ARGV1}]==] FALSE")
        endif()
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _tapomat_judge_cross_test ${judge})")
    endfunction()

    function(_tapomat_judge_cross_test name command)
        get_test_property(${name} LABELS labels)
        if("cross" IN_LIST labels)
            return()
        endif()
        set(type "")
        if(ARGC EQUAL 2 AND TARGET ${command})
            get_target_property(type ${command} TYPE)
        endif()
        if(NOT type STREQUAL "EXECUTABLE")
            set_tests_properties(${name} PROPERTIES DISABLED TRUE)
            get_filename_component(program "${command}" NAME)
            message(STATUS "Tapomat: cross build, ${name} disabled: it runs ${program} on the "
                "build machine, not a test program under the emulator")
        endif()
    endfunction()
endif()

# The library and the demo are for the device's processor, as built and as installed, and
# their installed RUNPATH is the one the device needs (the device's Qt first).
if(CMAKE_CROSSCOMPILING AND BUILD_TESTING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    string(REPLACE ";" ":" tapomat_runpath "${CMAKE_INSTALL_RPATH}")
    set(tapomat_binaries
        "$<TARGET_FILE:Tapomat>=${CMAKE_INSTALL_FULL_LIBDIR}/$<TARGET_FILE_NAME:Tapomat>")
    if(TAPOMAT_BUILD_DEMO)
        set(tapomat_demo_name "$<TARGET_FILE_NAME:tapomat-demo>")
        list(APPEND tapomat_binaries
            "$<TARGET_FILE:tapomat-demo>=${CMAKE_INSTALL_FULL_BINDIR}/${tapomat_demo_name}")
    endif()
    add_test(NAME cross_binaries
             COMMAND ${PROJECT_SOURCE_DIR}/tests/cross/check-arm64.sh
                     ${PROJECT_BINARY_DIR} ${tapomat_runpath} ${tapomat_binaries})
    set_tests_properties(cross_binaries PROPERTIES LABELS cross
        ENVIRONMENT "CMAKE=${CMAKE_COMMAND};READELF=${CMAKE_READELF}")
endif()
