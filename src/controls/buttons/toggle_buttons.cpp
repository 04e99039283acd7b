/*
 * Adjusts the kit's toggles and buttons in small ways: a fallback group, dimmed icons, sort icons
 * and a measured switch width.
 */
#include "controls/buttons/toggle_buttons.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "platform/kit/base/image_loader.h"

namespace lm {

void ToggleButton::setToggleGroup(Ref<kit::ToggleGroup> group) {
    // Off the stage a null group passes through unchanged.
    if (!group && stage())
        group = defaultRadioGroup();
    Radio::setToggleGroup(std::move(group));
}

void StateButton::setIsEnabled(bool isEnabled) {
    Button::setIsEnabled(isEnabled);
    // Icons made for the disabled states keep their own alpha.
    for (const auto* icon : icons().all())
        if (*icon && icon != &icons().disabled && icon != &icons().selectedDisabled)
            (*icon)->setAlpha(isEnabled ? 1 : DisabledAlpha);
}

SortButton::SortButton() {
    editIcons() = {.normal = makeIcon("sort-up"), .selected = makeIcon("sort-down")};
}

QSizeF LMToggleSwitch::measureContent() {
    const double text = std::trunc(std::max(onLabel().width(), offLabel().width()));
    // Each side is truncated before doubling: at a scale of 0.6, 16 gives 9.6, then 9, so 18 in
    // all.
    const double air = 2 * std::trunc(16 * uiScale());
    return {std::trunc(thumb().width() + text + padding().horizontal() + air), naturalTrackSize().height()};
}

} // namespace lm
