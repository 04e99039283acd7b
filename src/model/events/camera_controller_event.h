#pragma once

#include "platform/core/event.h"

namespace lm {

/// What a camera controller reports about its movement. Only the start and the end of one have a cause.
class CameraControllerEvent : public Event {
public:
    using Type = EventType<CameraControllerEvent>;

    static constexpr Type LOCK{"block"};
    static constexpr Type UNLOCK{"unblock"};
    static constexpr Type START_MOVING{"startMoving"};
    static constexpr Type STOP_MOVING{"stopMoving"};
    static constexpr Type CAMERA_CHANGE{"camera_change"};
    static constexpr Type BEFORE_CAMERA_CHANGE{"before_camera_change"};
    static constexpr Type CAMERA_DISTANCE_CHANGE{"camera_distance_change"};
    static constexpr Type CAMERA_TILT_CHANGE{"camera_tilt_change"};
    static constexpr Type CAMERA_PAN_CHANGE{"camera_pan_change"};
    static constexpr Type CAMERA_UPDATE_FINISHED{"camera_update_finished"};

    static constexpr const char* DESERIALIZING_CAUSE = "isDeserializing";
    static constexpr const char* USER_ACTION_CAUSE = "userAction";
    static constexpr const char* UNKNOWN_CAUSE = "unknown";
    static constexpr const char* UPDATED_FINISHED_CAUSE = "updateFinished";
    static constexpr const char* FORCED_FINISHED_CAUSE = "forcedFinished";

    explicit CameraControllerEvent(const Type& type, QString cause = {}) : Event(type), _cause(std::move(cause)) {}

    const QString& cause() const { return _cause; }

private:
    QString _cause;
};

} // namespace lm
