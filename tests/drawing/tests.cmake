target_link_libraries(${name}_test PRIVATE shell_support)
