# The hand-made archives of the hostile tests deflate their entries a piece at a time.
pkg_check_modules(zlib_for_tests REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(${name}_test PRIVATE PkgConfig::zlib_for_tests)
# The tests of long matches write streams with a larger window than the program's own.
pkg_check_modules(lzma_for_tests REQUIRED IMPORTED_TARGET liblzma)
target_link_libraries(${name}_test PRIVATE PkgConfig::lzma_for_tests)
