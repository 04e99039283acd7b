target_link_libraries(${name}_test PRIVATE shell_support)
add_dependencies(screens_test lumetras-service)
add_dependencies(screens_test service_modules)
