# One end of a pairing, as a program of its own for the tests that pair separate processes.
set(peer_sources ${CMAKE_CURRENT_SOURCE_DIR}/whiteboard/peer/pair_peer.cpp)
get_target_property(whiteboard_sources ${name}_test SOURCES)
list(REMOVE_ITEM whiteboard_sources ${peer_sources})
set_target_properties(${name}_test PROPERTIES SOURCES "${whiteboard_sources}")
add_executable(pair_peer ${peer_sources})
target_link_libraries(pair_peer PRIVATE whiteboard)
lumetras_use_prelude(pair_peer)
lumetras_check_uses(pair_peer SOURCES ${peer_sources})
add_dependencies(${name}_test pair_peer)
target_compile_definitions(${name}_test PRIVATE PAIR_PEER_PROGRAM="$<TARGET_FILE:pair_peer>")
# The host test types into the notes' editor page, a native part of the window, over the drawing overlay.
target_link_libraries(${name}_test PRIVATE Qt6::Widgets drawing)
