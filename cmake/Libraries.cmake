# The vocabulary of the folders' own CMakeLists.txt files.

# Adds those of the given folders that have build rules.
function(lumetras_add_folders)
    foreach(folder IN LISTS ARGN)
        file(GLOB rules CONFIGURE_DEPENDS ${folder}/CMakeLists.txt)
        if(rules)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# Compiles a target against the precompiled standard and Qt headers.
function(lumetras_use_prelude target)
    target_link_libraries(${target} PUBLIC prelude_settings)
    target_precompile_headers(${target} REUSE_FROM prelude)
endfunction()

# lumetras_library([LINK third-party...] [EXCLUDE regex])
#
# Makes the current folder a library named after it, from every source below it that EXCLUDE does not match. It can use
# all libraries declared before it. Libraries are shared, so a module loaded later sees the program's own singletons.
function(lumetras_library)
    cmake_parse_arguments(arg "" EXCLUDE LINK ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()
    get_property(below GLOBAL PROPERTY LUMETRAS_LIBRARIES)

    add_library(${name} SHARED ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME lumetras_${name} DEFINE_SYMBOL "")
    target_link_libraries(${name} PUBLIC ${below} PRIVATE ${arg_LINK})
    lumetras_use_prelude(${name})
    set_property(GLOBAL APPEND PROPERTY LUMETRAS_LIBRARIES ${name})
endfunction()

# lumetras_embed(target PREFIX prefix BASE folder FILES file...)
#
# Embeds source or generated files. Each is then read as ":/<prefix>/<its path below BASE>".
function(lumetras_embed target)
    cmake_parse_arguments(arg "" "PREFIX;BASE" FILES ${ARGN})
    string(MAKE_C_IDENTIFIER "${target}_${arg_PREFIX}" name)
    set(entries "")
    foreach(file IN LISTS arg_FILES)
        cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${arg_BASE} OUTPUT_VARIABLE alias)
        string(APPEND entries "<file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc.cpp)
    file(CONFIGURE OUTPUT ${list} CONTENT "<RCC><qresource prefix=\"/${arg_PREFIX}\">\n${entries}</qresource></RCC>\n")
    add_custom_command(OUTPUT ${source} DEPENDS ${list} ${arg_FILES} VERBATIM
        COMMAND Qt6::rcc --format-version 1 --name ${name} --output ${source} ${list})
    set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${source})
endfunction()

# lumetras_module(name SOURCES file... [LINK library...])
#
# Builds a module as the loadable library "modules/<name>.lib" in the build folder. One of its sources holds the
# LUMETRAS_MODULE entry point (see src/shell/modules/module_class.h).
function(lumetras_module name)
    cmake_parse_arguments(arg "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX .lib DEFINE_SYMBOL "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/modules)
    target_link_libraries(${name} PRIVATE shell ${arg_LINK})
    lumetras_use_prelude(${name})
endfunction()
