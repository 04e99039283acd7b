/*
 * Delivers notifications to two kinds of listener: those on a single shared dispatcher, which
 * receive the event, and light ones, which are bare callbacks held in sets keyed by the
 * notification's text. A dispatch serves the dispatcher first, then the light set.
 */
#include "foundation/designpatterns/notification_center.h"

#include "platform/core/global.h"

namespace lm {
namespace {

class Bus final : public EventDispatcher {};

std::unordered_map<std::string, ListenerSet>& lightListeners() {
    static Global<std::unordered_map<std::string, ListenerSet>> sets;
    return *sets;
}

ListenerSet* lightListenersOf(const Notification& type) {
    const auto found = lightListeners().find(std::string(type.name));
    // Removing the last light listener leaves its empty set in the map, so an empty set has to
    // count as no listeners.
    return found == lightListeners().end() || found->second.empty() ? nullptr : &found->second;
}

} // namespace

ListenerSet::Handle NotificationCenter::addLightListener(const Notification& type, Callback<> callback) {
    // The first listener of a notification creates its set here.
    return lightListeners()[std::string(type.name)].add(std::move(callback));
}

void NotificationCenter::removeLightListener(const Notification& type, ListenerSet::Handle handle) {
    if (const auto found = lightListeners().find(std::string(type.name)); found != lightListeners().end())
        found->second.remove(handle);
}

std::optional<NotificationEvent> NotificationCenter::dispatchEvent(Weak<Object> target, const Notification& type,
                                                                   NotificationData data) {
    auto* light = lightListenersOf(type);
    // Without listeners of either kind no event is built, and the caller gets an empty optional.
    if (!bus().hasListener(type) && !light)
        return {};
    NotificationEvent event(type, std::move(target), std::move(data));
    bus().dispatchEvent(event);
    // Looked up again because the listeners just called may have added the first light listener of
    // this type or removed the last.
    if ((light = lightListenersOf(type)))
        light->callAll();
    return event;
}

void NotificationCenter::dispatchNotificationEvent(NotificationEvent& event) {
    // Goes to the shared dispatcher alone; light listeners are not called for an event sent this
    // way.
    bus().dispatchEvent(event);
}

EventDispatcher& NotificationCenter::bus() {
    return singleton<Bus>();
}

} // namespace lm
