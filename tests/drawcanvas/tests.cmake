# The canvas over the table, as a program of its own for the walk that draws on it with a real mouse.
set(window_sources ${CMAKE_CURRENT_SOURCE_DIR}/drawcanvas/window/drawing_table.cpp)
get_target_property(canvas_sources ${name}_test SOURCES)
list(REMOVE_ITEM canvas_sources ${window_sources})
set_target_properties(${name}_test PROPERTIES SOURCES "${canvas_sources}")
add_executable(drawing_table ${window_sources})
target_link_libraries(drawing_table PRIVATE entry periodic_table)
lumetras_use_prelude(drawing_table)
lumetras_check_uses(drawing_table SOURCES ${window_sources})
