target_link_libraries(${name}_test PRIVATE shell_support)
add_dependencies(shell_test lumetras-service)
