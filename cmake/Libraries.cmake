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

# lumetras_library([USES library...] [LINK third-party...] [EXCLUDE regex])
#
# Makes the current folder a library named after it, from every source below it that EXCLUDE does not match. USES names
# each of our libraries whose headers it includes, and nothing else: tools/build/check_layers.py fails the build when a
# source includes a header of a library that is not named there, when no file of the folder includes one that is, or
# when the names make a cycle. Libraries are shared, so a module loaded later sees the program's own singletons.
function(lumetras_library)
    cmake_parse_arguments(arg "" EXCLUDE "USES;LINK" ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()

    add_library(${name} SHARED ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME lumetras_${name} DEFINE_SYMBOL "")
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_LINK})
    lumetras_use_prelude(${name})
    set_property(GLOBAL APPEND PROPERTY LUMETRAS_LIBRARIES ${name})
    lumetras_check_uses(${name} FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# lumetras_check_uses(target [FOLDER folder] [SOURCES file...] [CONTAINS library])
#
# Has check_layers.py compare what the target's sources include with the libraries that it links. A library's FOLDER is
# its own, every file below it; a program's SOURCES are its own files, with the headers beside them that they include.
# A library must name each library that it includes directly; a program may include anything that its links bring, and
# the library whose sources it compiles itself (CONTAINS).
function(lumetras_check_uses target)
    cmake_parse_arguments(arg "" "FOLDER;CONTAINS" SOURCES ${ARGN})
    list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    set_property(GLOBAL APPEND PROPERTY LUMETRAS_CHECKED ${target})
    set_property(GLOBAL PROPERTY LUMETRAS_CHECK_${target} "${arg_FOLDER}|${arg_SOURCES}|${arg_CONTAINS}")
endfunction()

# Writes what lumetras_check_uses gathered, with each target's links as the generator sees them, for check_layers.py.
# Call once, after every target is declared.
function(lumetras_write_uses file)
    get_property(targets GLOBAL PROPERTY LUMETRAS_CHECKED)
    get_property(libraries GLOBAL PROPERTY LUMETRAS_LIBRARIES)
    set(lines "libraries|${libraries}\n")
    foreach(target IN LISTS targets)
        get_property(where GLOBAL PROPERTY LUMETRAS_CHECK_${target})
        string(APPEND lines "target|${target}|${where}|$<TARGET_PROPERTY:${target},LINK_LIBRARIES>\n")
    endforeach()
    foreach(target test_support shell_support entry)
        if(TARGET ${target})
            string(APPEND lines "links|${target}|$<TARGET_PROPERTY:${target},LINK_LIBRARIES>\n")
        endif()
    endforeach()
    file(GENERATE OUTPUT ${file} CONTENT "${lines}")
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
