target_link_libraries(${name}_test PRIVATE shell_support)

# The module built as a library, run by a program that does not contain the table, as the platform edition runs it.
set(library_sources ${CMAKE_CURRENT_SOURCE_DIR}/periodic_table/library/loaded_table_test.cpp)
get_target_property(table_sources ${name}_test SOURCES)
list(REMOVE_ITEM table_sources ${library_sources})
set_target_properties(${name}_test PROPERTIES SOURCES "${table_sources}")
add_executable(${name}_library_test ${library_sources})
set_target_properties(${name}_library_test PROPERTIES ENABLE_EXPORTS ON DEFINE_SYMBOL "")
lumetras_use_test_prelude(${name}_library_test)
lumetras_check_uses(${name}_library_test SOURCES ${library_sources})
target_link_libraries(${name}_library_test PRIVATE shell_support)
target_compile_definitions(${name}_library_test PRIVATE TABLE_MODULE_FILE="$<TARGET_FILE:periodic_table_module>")
add_dependencies(${name}_library_test periodic_table_module)
gtest_discover_tests(${name}_library_test TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
