# SPDX-License-Identifier: BSD-3-Clause
# Run by cpack once the Debian packages are built (CPACK_POST_BUILD_SCRIPTS): in each package
# with a shared library CPack's postinst and postrm only call ldconfig; they make way for dpkg's
# ldconfig trigger, which runs it once for all the packages installed together.
find_program(_dpkg_deb dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree ${deb}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${_dpkg_deb} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    if(EXISTS ${tree}/DEBIAN/shlibs)
        foreach(script postinst postrm)
            if(NOT EXISTS ${tree}/DEBIAN/${script})
                continue()
            endif()
            file(READ ${tree}/DEBIAN/${script} body)
            string(REGEX REPLACE "#![^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then\n\tldconfig\nfi\n|\n" "" rest "${body}")
            if(NOT rest STREQUAL "")
                message(FATAL_ERROR "${deb}: ${script} does more than call ldconfig:\n${body}")
            endif()
            file(REMOVE ${tree}/DEBIAN/${script})
        endforeach()
        file(WRITE ${tree}/DEBIAN/triggers "activate-noawait ldconfig\n")
        execute_process(COMMAND ${_dpkg_deb} --root-owner-group --build ${tree} ${deb}
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE_RECURSE ${tree})
endforeach()
