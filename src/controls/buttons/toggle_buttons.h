#pragma once

#include "controls/buttons/lm_button.h"
#include "platform/kit/buttons/toggle_switch.h"
#include "platform/kit/buttons/toggles.h"

namespace lm {

/// A radio button that is never without a group while it is on the stage.
class ToggleButton : public DimmedWhenDisabled<kit::Radio> {
public:
    void setToggleGroup(Ref<kit::ToggleGroup> group) override;
};

/// A button whose icons dim while it is disabled. Its owner skins it.
class StateButton : public ForcedStateButton {
public:
    void setIsEnabled(bool isEnabled) override;
};

/// Shows one sort direction, and the other while it is selected. Its owner makes it a toggle.
class SortButton : public DimmedWhenDisabled<kit::Button> {
public:
    SortButton();
};

/// A switch that is as wide as its longer text needs.
class LMToggleSwitch : public kit::ToggleSwitch {
protected:
    QSizeF measureContent() override;
};

class LMCheck : public WithTouchHandler<kit::Check> {};

} // namespace lm
