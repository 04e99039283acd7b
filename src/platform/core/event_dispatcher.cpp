/*
 * Stores listeners in priority order and delivers events to them synchronously. A bubbling event
 * visits its ancestors from the outermost down, then the target, then the ancestors back up;
 * notify serves one stop of that route from a snapshot. Removal goes through removeIf or swaps out
 * the whole list, so that captured objects are destroyed only once the list is consistent.
 */
#include "platform/core/event_dispatcher.h"

#include "platform/core/errors.h"

#include <QVarLengthArray>
#include <algorithm>
#include <ranges>

namespace lm {

// The types must be equal, so a payload of a derived class does not pass for its base. An event
// without a payload counts as void.
void Event::checkPayload(const std::type_info& wanted) const {
    if (*_payloadType != wanted)
        throw Error("Event: \"" + type().text() + "\" does not carry what its listener expects");
}

template <class Predicate>
void EventDispatcher::removeIf(Predicate matches) {
    // The removed listeners die last: what they captured may call back into this dispatcher as it goes.
    std::vector<Listener> removed;
    std::erase_if(_registrations, [&](const Registration& registration) {
        if (!matches(registration))
            return false;
        removed.push_back(registration.listener);
        return true;
    });
}

void EventDispatcher::add(const EventName& type, const Listener& listener, ListenerOptions options, bool once) {
    // Dead listeners are purged here, which keeps the list from growing as owners come and go.
    removeIf([](const Registration& known) { return !known.listener.isLive(); });
    const auto isSame = [&](const Registration& known) {
        return known.type == type.name && known.options.capture == options.capture && known.listener == listener;
    };
    // A duplicate is ignored even if its priority or once flag differs; the first registration
    // stands. The same listener may be added once for capturing and once without.
    if (isDisposed() || !listener || std::ranges::any_of(_registrations, isSame))
        return;
    // Inserting before the first lower priority keeps equals in order of registration: adding 5 to
    // 9, 5, 0 gives 9, 5, 5, 0.
    const auto place = std::ranges::find_if(
        _registrations, [&](const Registration& known) { return known.options.priority < options.priority; });
    _registrations.insert(place, {std::string(type.name), listener, options, once});
}

void EventDispatcher::remove(const EventName& type, const Owner& owner, const detail::FunctionId& id) {
    removeIf([&](const Registration& known) {
        return known.type == type.name && known.listener.id() == id && known.listener.owner() == owner;
    });
}

void EventDispatcher::off(const EventName& type, const Owner& owner) {
    removeIf([&](const Registration& known) { return known.type == type.name && known.listener.owner() == owner; });
}

void EventDispatcher::offAll(const Owner& owner) {
    removeIf([&](const Registration& known) { return known.listener.owner() == owner; });
}

void EventDispatcher::removeListeners(const EventName& type) {
    removeIf([&](const Registration& known) { return known.type == type.name; });
}

void EventDispatcher::removeAllListeners() {
    const auto removed = std::exchange(_registrations, {});
}

bool EventDispatcher::hasListener(const EventName& type) const {
    return std::ranges::any_of(
        _registrations, [&](const Registration& known) { return known.type == type.name && known.listener.isLive(); });
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(_registrations, &Listener::isLive, &Registration::listener));
}

bool EventDispatcher::dispatch(const EventType<>& type) {
    return dispatchEvent(Event(type));
}

bool EventDispatcher::dispatchEvent(Event& event) {
    struct Stop {
        EventDispatcher* dispatcher;
        Ref<EventDispatcher> pin;
    };
    const auto self = ref(this);
    // The route is fixed and its objects are pinned before any listener runs, so a listener that
    // changes parents does not alter this dispatch.
    QVarLengthArray<Stop, 16> ancestors;
    if (event.bubbles())
        for (auto* parent = eventParent(); parent; parent = parent->eventParent())
            ancestors.push_back({parent, ref(parent)});

    // A listener may pass the event on to another dispatcher; its own dispatch then carries on as it was.
    const auto outer = std::tuple(event._target, event._currentTarget, event._phase);
    event._target = this;
    for (const auto& stop : ancestors | std::views::reverse)
        stop.dispatcher->notify(event, Event::Phase::Capturing);
    notify(event, Event::Phase::AtTarget);
    for (const auto& stop : ancestors)
        stop.dispatcher->notify(event, Event::Phase::Bubbling);
    std::tie(event._target, event._currentTarget, event._phase) = outer;

    // A null target here means that the outermost dispatch has ended, so the event can be sent
    // again. In a nested dispatch the stop flags stay set and also stop the outer one. A prevented
    // default is never cleared.
    if (!event._target)
        event._isStopped = event._isStoppedImmediately = false;
    return !event.isDefaultPrevented();
}

void EventDispatcher::notify(Event& event, Event::Phase phase) {
    if (event._isStopped || _registrations.empty())
        return;
    QVarLengthArray<std::pair<Listener, bool>, 8> snapshot;
    // Capturing listeners match only on ancestors, so one registered on the target itself does not
    // hear the event there.
    for (const auto& known : _registrations)
        if (known.options.capture == (phase == Event::Phase::Capturing) && known.type == event._type)
            snapshot.push_back({known.listener, known.once});

    for (const auto& [listener, once] : snapshot) {
        // Removed before the call, so that a dispatch of the same event from inside the listener
        // does not find it again.
        if (once)
            off(event.type(), listener);
        event._currentTarget = this;
        event._phase = phase;
        deliver(listener, event);
        if (event._isStoppedImmediately)
            return;
    }
}

void EventDispatcher::onDispose() {
    removeAllListeners();
    Object::onDispose();
}

} // namespace lm
