#pragma once

#include "platform/core/event_dispatcher.h"

#include <any>
#include <functional>
#include <memory>

namespace lm {

class NotificationEvent;

/// The name of a notification on the bus.
using Notification = EventType<NotificationEvent>;

/// What a notification carries: nothing, a reference to an `Object`, or a copy of any plain value.
class NotificationData {
public:
    NotificationData() = default;
    NotificationData(std::nullptr_t) {}
    NotificationData(const char* text) : _value(QString::fromUtf8(text)) {}
    template <class T>
    NotificationData(T value) {
        if constexpr (std::convertible_to<T, Ref<Object>>)
            _object = std::move(value);
        else if constexpr (std::convertible_to<T, Object*>)
            _object = ref(value);
        else
            _value = std::move(value);
    }

private:
    friend class NotificationEvent;

    Ref<Object> _object;
    std::any _value;
};

/// What the listeners of the bus receive. It cannot be vetoed, but a listener may ask the poster to wait with its
/// follow-up action.
class NotificationEvent : public Event {
public:
    static constexpr Millis DefaultDelayTime = 500ms;

    explicit NotificationEvent(const EventName& type, Weak<Object> target = {}, NotificationData data = {})
        : Event(type), _poster(std::move(target)), _data(std::move(data)) {}

    /// The posting object; often null.
    Object* target() const { return _poster.get(); }

    /// The data when it is a `T`, otherwise null: a `Ref<T>` for an `Object` class, a `const T*` for a plain value.
    template <class T>
    auto data() const {
        if constexpr (std::derived_from<T, Object>)
            return as<T>(_data._object);
        else
            return std::any_cast<T>(&_data._value);
    }
    bool hasData() const { return _data._object || _data._value.has_value(); }

    void delayDefault() { _isDefaultDelayed = true; }
    bool isDefaultDelayed() const { return _isDefaultDelayed; }
    Millis delayTime() const { return _delayTime; }
    void setDelayTime(Millis time) { _delayTime = time; }

    /// Asks a poster that honours holds to wait, besides any delay, for work that the listener starts and that ends
    /// at a time nobody knows beforehand, an answer for instance. Keep the hold until the work has ended; once every
    /// hold is gone, however that happens, the poster goes on. The work itself must be bounded.
    [[nodiscard]] std::shared_ptr<void> hold() const {
        ++_holds->count;
        return std::shared_ptr<void>(nullptr, [holds = _holds](void*) {
            if (--holds->count == 0 && holds->then)
                std::exchange(holds->then, {})();
        });
    }
    bool isHeld() const { return _holds->count > 0; }
    /// For the poster: runs `then` at once when no hold is kept, else when the last one goes. The caller sees to it
    /// that what `then` uses is still there.
    void whenReleased(std::function<void()> then) const {
        if (_holds->count == 0)
            then();
        else
            _holds->then = std::move(then);
    }

    void preventDefault() {}
    bool isDefaultPrevented() const { return false; }

    /// The same type, target and data, without the delay mark.
    NotificationEvent clone() const { return NotificationEvent(type(), _poster, _data); }

private:
    Weak<Object> _poster;
    NotificationData _data;
    Millis _delayTime = DefaultDelayTime;
    bool _isDefaultDelayed = false;
    struct Holds {
        int count = 0;
        std::function<void()> then;
    };
    /// Shared by the copies of one event: the poster keeps a copy, the listeners held the original.
    std::shared_ptr<Holds> _holds = std::make_shared<Holds>();
};

} // namespace lm
