#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <typeinfo>

namespace lm {

class EventDispatcher;

enum class Propagation { TargetOnly, Bubbles };
inline constexpr auto Bubbles = Propagation::Bubbles;

/// The untyped part of an `EventType`.
struct EventName {
    std::string_view name;
    Propagation propagation = Propagation::TargetOnly;

    QString text() const { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }
    constexpr bool operator==(const EventName& other) const { return name == other.name; }
};

/// An event's name and what it carries. Events are matched by name alone.
///
///     static constexpr EventType<> CLOSED{"CLOSED"};                       // nothing
///     static constexpr EventType<QString> PANEL_OPENED{"PANEL_OPENED"};    // a value
///     static constexpr EventType<TouchEvent> TOUCH{"touch", Bubbles};      // a subclass of Event
template <class Payload = void>
struct EventType : EventName {
    constexpr explicit EventType(std::string_view name, Propagation propagation = Propagation::TargetOnly)
        : EventName{name, propagation} {}
};

/// One dispatch in progress. It lives on the dispatching side's stack: copy what you want to keep.
class Event {
public:
    enum class Phase { Capturing, AtTarget, Bubbling };

    explicit Event(const EventName& type) : _type(type.name), _bubbles(type.propagation == Bubbles) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    EventName type() const { return {_type, _bubbles ? Bubbles : Propagation::TargetOnly}; }
    bool is(const EventName& type) const { return _type == type.name; }
    bool bubbles() const { return _bubbles; }
    void setBubbles(bool bubbles) { _bubbles = bubbles; }

    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }
    Phase phase() const { return _phase; }

    void preventDefault() { _isDefaultPrevented = true; }
    bool isDefaultPrevented() const { return _isDefaultPrevented; }
    /// The remaining listeners of the current target still run.
    void stopPropagation() { _isStopped = true; }
    void stopImmediatePropagation() { _isStopped = _isStoppedImmediately = true; }

    /// The value that the event carries; throws when that is not a `T`.
    template <class T>
    const T& payload() const {
        checkPayload(typeid(T));
        return *static_cast<const T*>(_payload);
    }
    /// The value must outlive the dispatch.
    template <class T>
    void setPayload(const T& value) {
        _payload = &value;
        _payloadType = &typeid(T);
    }

private:
    friend class EventDispatcher;
    void checkPayload(const std::type_info& wanted) const;

    std::string _type;
    const void* _payload = nullptr;
    const std::type_info* _payloadType = &typeid(void);
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    Phase _phase = Phase::AtTarget;
    bool _bubbles;
    bool _isDefaultPrevented = false;
    bool _isStopped = false;
    bool _isStoppedImmediately = false;
};

} // namespace lm
