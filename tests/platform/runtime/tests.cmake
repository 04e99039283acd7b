target_link_libraries(runtime_test PRIVATE Qt6::Widgets)

# The sources of the two programs that the tests start, which are not the test program's own.
set(stalled_sources ${CMAKE_CURRENT_SOURCE_DIR}/platform/runtime/stalled/stalled_start.cpp)
set(probe_sources ${CMAKE_CURRENT_SOURCE_DIR}/platform/runtime/freed_memory/freed_memory_probe.cpp)
get_target_property(runtime_sources ${name}_test SOURCES)
list(REMOVE_ITEM runtime_sources ${stalled_sources} ${probe_sources})
set_target_properties(${name}_test PROPERTIES SOURCES "${runtime_sources}")

# A program that the signal tests start and end, as a process of its own has its own Qt application.
add_executable(stalled_start ${stalled_sources})
# Its leaks are reported as those of the other programs of the check build are.
target_link_libraries(stalled_start PRIVATE runtime sanitizer_settings)
lumetras_use_prelude(stalled_start)
lumetras_check_uses(stalled_start SOURCES ${stalled_sources})
add_dependencies(${name}_test stalled_start)
target_compile_definitions(${name}_test PRIVATE STALLED_START_PROGRAM="$<TARGET_FILE:stalled_start>")

# A program for the test of giving freed memory back: the call's own source and a probe, without the sanitizers, whose
# allocator keeps freed blocks on purpose and would hide what the call does.
add_executable(freed_memory_probe ${probe_sources} ${PROJECT_SOURCE_DIR}/src/platform/runtime/window/freed_memory.cpp
                                  ${PROJECT_SOURCE_DIR}/src/platform/runtime/mapped_image.cpp)
target_link_libraries(freed_memory_probe PRIVATE Qt6::Gui)
set_target_properties(freed_memory_probe PROPERTIES COMPILE_OPTIONS "-Werror" LINK_OPTIONS "")
target_include_directories(freed_memory_probe PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_dependencies(${name}_test freed_memory_probe)
target_compile_definitions(${name}_test PRIVATE FREED_MEMORY_PROBE="$<TARGET_FILE:freed_memory_probe>")
