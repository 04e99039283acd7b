# Compiler, linker and output settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
# Private libraries: the programs find them, and the plug-ins, by their own place (see Install.cmake).
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib/lumetras)
set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter that sees the system's Python packages")

# Programs get -fPIC too, so that they can share the libraries' precompiled header.
add_compile_options(-fPIC -Wall -Wextra -Wno-missing-field-initializers -Wnon-virtual-dtor)
# The standard library's own stable_sort trips this warning.
add_compile_options(-Wno-deprecated-declarations)
add_compile_definitions(QT_NO_KEYWORDS)
add_link_options(-fuse-ld=mold LINKER:--as-needed)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(LUMETRAS_CHECK)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -Werror -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
    if(LUMETRAS_FUZZ)
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
else()
    add_compile_options(-fno-semantic-interposition)
    add_link_options(LINKER:--no-undefined)
endif()
