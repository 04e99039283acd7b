target_link_libraries(${name}_test PRIVATE shell_support)

# The panels' fixture program, for the walk that drives them in a real window.
set(panels_fixture ${CMAKE_CURRENT_SOURCE_DIR}/player/fixture/panels_fixture.cpp)
get_target_property(player_sources ${name}_test SOURCES)
list(REMOVE_ITEM player_sources ${panels_fixture})
set_target_properties(${name}_test PROPERTIES SOURCES "${player_sources}")
add_executable(player_panels_fixture ${panels_fixture})
target_link_libraries(player_panels_fixture PRIVATE player)
target_include_directories(player_panels_fixture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
lumetras_use_prelude(player_panels_fixture)
lumetras_check_uses(player_panels_fixture SOURCES ${panels_fixture})
add_dependencies(${name}_test player_panels_fixture)

# The lesson program's own tests of what the bars show take the sample lessons.
add_dependencies(${name}_test sample_lessons)
target_compile_definitions(${name}_test PRIVATE SAMPLE_LESSONS="${LUMETRAS_SAMPLE_LESSONS}")
