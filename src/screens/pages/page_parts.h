#pragma once

#include "foundation/globals/globals.h"
#include "platform/core/callback.h"
#include "platform/core/numbers.h"

/// What several pages need.
namespace lm {

class LMButton;

namespace kit {
class Button;
}

/// The large button that sends a form.
Ref<LMButton> makeFormButton(Rgb color, Rgb labelColor);

/// Runs the action on a tap, and on Space or Enter while the button has the focus.
void onPress(kit::Button& button, const Callback<>& action);

/// Gives every button the natural width of the widest. They must be on the stage.
void equalizeWidths(std::initializer_list<kit::Button*> buttons);

/// No control takes keys afterwards.
void clearKeyboardFocus();

} // namespace lm
