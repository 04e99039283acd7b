/*
 * Tells one callback of each real state change, after the base has applied it, until disposal
 * clears it.
 */
#include "controls/buttons/lm_button.h"

namespace lm {

void LMButton::setCurrentState(kit::ButtonState state) {
    if (state == currentState())
        return;
    Button::setCurrentState(state);
    stateChangeCallback(state);
}

void LMButton::onDispose() {
    stateChangeCallback = nullptr;
    WithTouchHandler::onDispose();
}

} // namespace lm
