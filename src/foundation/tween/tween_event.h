#pragma once

#include "platform/core/event.h"
#include "platform/core/value.h"

namespace lm {

class TweenEvent : public Event {
public:
    /// A transition begins, after any delay; carries the start values.
    static constexpr EventType<TweenEvent> TWEEN_START{"tween_start"};
    /// The values of a frame have been written.
    static constexpr EventType<TweenEvent> ON_TWEEN{"on_tween"};
    /// The last frame has been written.
    static constexpr EventType<TweenEvent> TWEEN_STOP{"tween_stop"};
    /// A transition was stopped before its end; carries the latest values, or null when no frame has run.
    static constexpr EventType<TweenEvent> TWEEN_CANCEL{"tween_cancel"};

    TweenEvent(const EventName& type, Weak<Object> targetObject, Value changedProperties)
        : Event(type), _targetObject(std::move(targetObject)), _changedProperties(std::move(changedProperties)) {}

    Object* targetObject() const { return _targetObject.get(); }
    /// A map from property name to value.
    const Value& changedProperties() const { return _changedProperties; }
    TweenEvent clone() const { return {type(), _targetObject, _changedProperties}; }

private:
    Weak<Object> _targetObject;
    Value _changedProperties;
};

} // namespace lm
