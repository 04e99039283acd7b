# The editor test types into the page as the keyboard does, through the widget that has it.
target_link_libraries(${name}_test PRIVATE Qt6::Widgets)
# One test sends the most that the editor keeps, 64 MB, through the page's socket before the page's text is refused.
# Under the sanitizers on a busy machine that alone took over three minutes, and it cannot be cut: the bound is the
# program's own, and only a text past it shows the refusal.
set(test_timeout 600)
