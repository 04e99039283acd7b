#pragma once

#include "controls/control_traits.h"
#include "platform/kit/buttons/button.h"

namespace lm {

/// The base of the shell's push buttons. It has no skin of its own.
class LMButton : public WithTouchHandler<kit::Button> {
public:
    /// Hears each new visible state.
    Callback<kit::ButtonState> stateChangeCallback;

    void setCurrentState(kit::ButtonState state) override;

protected:
    void onDispose() override;
};

/// A button whose visible state its owner can force.
class ForcedStateButton : public kit::Button {
public:
    void setDownState() { setCurrentState(kit::ButtonState::Down); }
    void setUpState() { setCurrentState(kit::ButtonState::Up); }
};

} // namespace lm
