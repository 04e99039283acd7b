/*
 * Sets up a centred row or column and ties the visibility of controls to their place in the
 * layout.
 */
#include "controls/widgets/ui_layout_group.h"

namespace lm {

UILayoutGroup::UILayoutGroup(std::optional<kit::Direction> direction, double gap, double paddingLeft,
                             double paddingRight, double paddingTop, double paddingBottom) {
    if (!direction)
        return;
    auto line = make<kit::LinearLayout>(*direction, gap);
    // The order here is top, right, bottom, left, unlike that of the parameters.
    line->setPadding(
        {std::trunc(paddingTop), std::trunc(paddingRight), std::trunc(paddingBottom), std::trunc(paddingLeft)});
    if (direction == kit::Direction::Horizontal)
        line->setVerticalAlign(kit::VAlign::Middle);
    else
        line->setHorizontalAlign(kit::HAlign::Center);
    setLayout(line);
}

void UILayoutGroup::setIncludeInLayout(bool include) {
    LayoutGroup::setIncludeInLayout(include);
    setVisible(include);
}

void UILayoutGroup::validateChildren() {
    LayoutGroup::validateChildren();
    // Overwrites any visibility set directly on a control, so hide one through setIncludeInLayout.
    // Children that are not controls are left alone.
    for (const auto& child : children())
        if (const auto control = as<kit::Control>(child))
            control->setVisible(control->includeInLayout());
}

} // namespace lm
