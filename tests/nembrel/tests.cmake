# The framework's fixture program, for the walk that drives it with a real mouse; its files go beside the program's
# installation folder, where its configuration names them.
set(fixture_sources ${CMAKE_CURRENT_SOURCE_DIR}/nembrel/fixture/fixture_app.cpp)
get_target_property(nembrel_sources ${name}_test SOURCES)
list(REMOVE_ITEM nembrel_sources ${fixture_sources})
set_target_properties(${name}_test PROPERTIES SOURCES "${nembrel_sources}")
add_executable(nembrel_fixture ${fixture_sources})
target_link_libraries(nembrel_fixture PRIVATE nembrel)
lumetras_use_prelude(nembrel_fixture)
lumetras_check_uses(nembrel_fixture SOURCES ${fixture_sources})
file(GLOB fixture_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/nembrel/fixture/files/*.xml
     ${CMAKE_CURRENT_SOURCE_DIR}/nembrel/fixture/files/*.svg)
foreach(file IN LISTS fixture_files)
    cmake_path(GET file FILENAME file_name)
    configure_file(${file} ${PROJECT_BINARY_DIR}/share/lumetras/nembrel_fixture/${file_name} COPYONLY)
endforeach()
add_dependencies(${name}_test nembrel_fixture)
