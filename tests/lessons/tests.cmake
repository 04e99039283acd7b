add_dependencies(lessons_test sample_lessons damaged_lessons)
target_compile_definitions(lessons_test PRIVATE SAMPLE_LESSONS="${LUMETRAS_SAMPLE_LESSONS}"
                                               DAMAGED_LESSONS="${LUMETRAS_DAMAGED_LESSONS}")
target_link_libraries(lessons_test PRIVATE shell_support)
add_dependencies(lessons_test lumetras-service)
