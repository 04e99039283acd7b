#include "foundation/designpatterns/notification_center.h"

#include "platform/core/global.h"

namespace lm {
namespace {

class Bus final : public EventDispatcher {};

} // namespace

std::optional<NotificationEvent> NotificationCenter::dispatchEvent(Weak<Object> target, const Notification& type,
                                                                   NotificationData data) {
    if (!bus().hasListener(type))
        return {};
    NotificationEvent event(type, std::move(target), std::move(data));
    bus().dispatchEvent(event);
    return event;
}

void NotificationCenter::dispatchNotificationEvent(NotificationEvent& event) {
    bus().dispatchEvent(event);
}

EventDispatcher& NotificationCenter::bus() {
    return singleton<Bus>();
}

} // namespace lm
