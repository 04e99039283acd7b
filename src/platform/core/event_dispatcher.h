#pragma once

#include "platform/core/event.h"
#include "platform/core/object.h"

#include <vector>

namespace lm {

/// A registered listener. Keep the one that `on` returns if you want to remove a lambda later.
using Listener = Callback<Event&>;

struct ListenerOptions {
    /// Higher runs first.
    int priority = 0;
    /// Hear the event on its way down to a descendant, instead of at the target and on its way up.
    bool capture = false;
};

/// Wraps a method or lambda for an event that carries a `Payload`. The function takes nothing, `Event&`, the payload,
/// or the payload and `Event&`.
template <class Payload, class O, class F>
Listener makeListener(const O& owner, F function) {
    const auto id = detail::identify(function);
    return Listener::withId(owner, id, [call = detail::bind(owner, std::move(function))](Event& event) mutable {
        using Call = decltype(call)&;
        using Given = std::conditional_t<std::is_void_v<Payload>, Event, Payload>;
        if constexpr (std::derived_from<Given, Event>) {
            if constexpr (std::is_invocable_v<Call, Given&>)
                call(dynamic_cast<Given&>(event));
            else
                call();
        } else if constexpr (std::is_invocable_v<Call, const Given&, Event&>) {
            call(event.payload<Given>(), event);
        } else if constexpr (std::is_invocable_v<Call, const Given&>) {
            call(event.payload<Given>());
        } else if constexpr (std::is_invocable_v<Call, Event&>) {
            call(event);
        } else {
            call();
        }
    });
}

/// An object that raises events.
///
/// Dispatch is synchronous and runs over a snapshot, by priority and then in order of registration: a listener added
/// meanwhile waits for the next event, one removed meanwhile still runs. A listener whose owner is gone never runs, so
/// an owner need not remove its listeners when it is disposed. Disposing the dispatcher drops all of its listeners.
class EventDispatcher : public Object {
public:
    /// `on(Button::TRIGGERED, this, &Login::submit)` or with a lambda. Adding the same method twice adds it once.
    template <class Payload, class O, class F>
    Listener on(const EventType<Payload>& type, const O& owner, F function, ListenerOptions options = {}) {
        auto listener = makeListener<Payload>(owner, std::move(function));
        addListener(type, listener, options);
        return listener;
    }
    /// Like `on`, but the listener is removed just before its first call.
    template <class Payload, class O, class F>
    Listener once(const EventType<Payload>& type, const O& owner, F function, ListenerOptions options = {}) {
        auto listener = makeListener<Payload>(owner, std::move(function));
        add(type, listener, options, true);
        return listener;
    }
    void addListener(const EventName& type, const Listener& listener, ListenerOptions options = {}) {
        add(type, listener, options, false);
    }

    /// Removes one method or plain function.
    template <class F>
    requires detail::hasIdentity<F>
    void off(const EventName& type, const Owner& owner, F function) { remove(type, owner, detail::identify(function)); }
    void off(const EventName& type, const Listener& listener) { remove(type, listener.owner(), listener.id()); }
    /// Removes all that the owner registered for this event.
    void off(const EventName& type, const Owner& owner);
    /// Removes all that the owner registered here.
    void offAll(const Owner& owner);
    void removeListeners(const EventName& type);
    void removeAllListeners();

    bool hasListener(const EventName& type) const;
    /// Counts the listeners that would still run; leak tests compare it.
    std::size_t listenerCount() const;

    /// Each of these answers false when a listener prevented the default.
    bool dispatch(const EventType<>& type);
    template <class Payload>
    requires(!std::derived_from<Payload, Event>) bool dispatch(const EventType<Payload>& type,
                                                               const std::type_identity_t<Payload>& payload) {
        Event event(type);
        event.setPayload(payload);
        return dispatchEvent(event);
    }
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

protected:
    void onDispose() override;
    /// The next object on a bubbling event's path. Such an event first descends that path to the capturing listeners.
    virtual EventDispatcher* eventParent() const { return nullptr; }
    virtual void deliver(const Listener& listener, Event& event) { listener(event); }

private:
    struct Registration {
        std::string type;
        Listener listener;
        ListenerOptions options;
        bool once;
    };

    void add(const EventName& type, const Listener& listener, ListenerOptions options, bool once);
    void remove(const EventName& type, const Owner& owner, const detail::FunctionId& id);
    template <class Predicate>
    void removeIf(Predicate matches);
    void notify(Event& event, Event::Phase phase);

    std::vector<Registration> _registrations;
};

} // namespace lm
