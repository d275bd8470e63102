# SPDX-License-Identifier: BSD-3-Clause
# tapomat_form(TARGET FORM) runs uic on FORM into <binary dir>/<TARGET>_form/ui_<name>.h, a
# directory this build owns (a public header is installed from it), adds it to TARGET's
# sources and public build include path, and keeps AUTOUIC from generating a second copy.
function(tapomat_form target form)
    get_filename_component(name ${form} NAME_WE)
    get_filename_component(source ${form} ABSOLUTE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_form)
    set(header ${dir}/ui_${name}.h)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND Qt${QT_VERSION_MAJOR}::uic ${source} -o ${header}
        DEPENDS ${source} Qt${QT_VERSION_MAJOR}::uic
        COMMENT "Generating ui_${name}.h for ${target}"
        VERBATIM)
    set_source_files_properties(${header} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
    target_sources(${target} PRIVATE ${form} ${header})
    set_source_files_properties(${form} PROPERTIES SKIP_AUTOUIC ON)
    set_target_properties(${target} PROPERTIES AUTOUIC OFF)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}>)
endfunction()
