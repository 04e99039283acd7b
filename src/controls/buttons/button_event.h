#pragma once

#include "platform/core/event.h"
#include "platform/core/value.h"

namespace lm {

/// A button was triggered. Unlike the kit's TRIGGERED it bubbles, so one listener on a panel hears all of its buttons.
class ButtonEvent : public Event {
public:
    static const EventType<ButtonEvent> CLICK;

    explicit ButtonEvent(const EventName& type, Value data = nullptr) : Event(type), data(std::move(data)) {
        setBubbles(true);
    }

    Value data;
};

inline constexpr EventType<ButtonEvent> ButtonEvent::CLICK{"button-click", Bubbles};

} // namespace lm
