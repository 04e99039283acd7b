#pragma once

#include "model/events/accessibility_event_data.h"
#include "platform/core/event.h"

namespace lm {

struct LumetrasEventType {
    LumetrasEventType() = delete;

    /// Raised on the 2D stage whenever a control or a list row receives the focus.
    static constexpr EventType<AccessibilityEventData> ACCESSIBILITY_EVENT{"ACCESSIBILITY_EVENT"};
    /// Raised by a focused control when the Up or the Down arrow key goes down.
    static constexpr EventType<> KEY_UP{"KEY_UP"};
    static constexpr EventType<> KEY_DOWN{"KEY_DOWN"};
};

} // namespace lm
