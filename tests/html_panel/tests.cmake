# The editor test types into the page as the keyboard does, through the widget that has it.
target_link_libraries(${name}_test PRIVATE Qt6::Widgets)
