add_dependencies(slides_test sample_lessons)
target_compile_definitions(slides_test PRIVATE SAMPLE_LESSONS="${LUMETRAS_SAMPLE_LESSONS}")
target_link_libraries(slides_test PRIVATE shell_support)
