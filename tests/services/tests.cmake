add_dependencies(${name}_test lumetras_assets_archive)
# The hand-made archives of the hostile tests deflate their entries a piece at a time.
pkg_check_modules(zlib_for_tests REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(${name}_test PRIVATE PkgConfig::zlib_for_tests)
