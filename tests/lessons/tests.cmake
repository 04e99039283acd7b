add_dependencies(lessons_test sample_lessons)
target_compile_definitions(lessons_test PRIVATE SAMPLE_LESSONS="${LUMETRAS_SAMPLE_LESSONS}")
target_link_libraries(lessons_test PRIVATE shell_support)
