#pragma once

#include "platform/display/display_object.h"

namespace lm {

/// Tells the screen reader which object has received the focus.
struct AccessibilityEventData {
    QString eventType;
    Weak<display::DisplayObject> target;
    /// The focus came from a pointer click.
    bool isClickFocus = false;
};

} // namespace lm
