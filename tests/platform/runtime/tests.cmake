target_link_libraries(runtime_test PRIVATE Qt6::Widgets)
