#include "model/monitoring/activity_monitor.h"

#include "model/config/config.h"
#include "model/hooks.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"

namespace lm {

void ActivityMonitor::start() {
    if (!Config::IS_ONLINE_VERSION())
        return;
    ActivityMonitor& monitor = singleton<ActivityMonitor>();
    monitor.rearm();
    for (const auto& type : {display::MouseEvent::MOUSE_MOVE, display::MouseEvent::MOUSE_DOWN})
        display::nativeStage().on(type, &monitor, &ActivityMonitor::rearm);
}

void ActivityMonitor::rearm() {
    _idleTimer.cancel();
    _idleTimer = after(std::chrono::minutes(EACH_MINUTES), [] { modelHooks().showAuthenticationPanel(); });
}

} // namespace lm
