target_link_libraries(projects_test PRIVATE shell_support Qt6::Network)
add_dependencies(projects_test lumetras-service)
