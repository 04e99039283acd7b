/*
 * Typed constants by which senders and listeners name the same signal: one group for events
 * dispatched on the canvas root, the other for notifications on the application bus. Being
 * constexpr statics, they need no instance and no set-up before use.
 */
#pragma once

#include "foundation/designpatterns/command_history.h"
#include "foundation/designpatterns/notification_event.h"
#include "platform/core/event.h"

namespace lm::drawcanvas {

/// The events of the canvas root. They do not bubble.
struct DrawCanvasEvent {
    // The one canvas event here declared with a payload type; the record manager's `dispatch` hook
    // takes a plain `EventType<>`, the type of the others in this struct.
    static constexpr EventType<HistoryEventData> ON_HISTORY_EVENT{"on_history_event"};
    // The text has an "on_" prefix that the constant's name lacks.
    static constexpr EventType<> CLEAR{"on_clear"};
    static constexpr EventType<> ON_PLAYBACK_STOP{"on_playback_stop"};
    static constexpr EventType<> ON_PLAYBACK_START{"on_playback_start"};
    static constexpr EventType<> ON_PLAYBACK_PAUSE{"on_playback_pause"};
    static constexpr EventType<> ON_RECORDING_START{"on_recording_start"};
    static constexpr EventType<> ON_RECORDING_STOP{"on_recording_stop"};
};

/// The notifications of the drawing canvas on the application bus.
struct DrawCanvasNotificationType {
    // Here each text repeats its constant's name exactly, spelling included.
    static constexpr Notification ON_RECORDING_PARSE_END{"ON_RECORDING_PARSE_END"};
    static constexpr Notification ON_BRUSH_PAINT_START{"ON_BRUSH_PAINT_START"};
    static constexpr Notification ON_BRUSH_PAINT_MOVE{"ON_BRUSH_PAINT_MOVE"};
    static constexpr Notification ON_BRUSH_PAINT_STOP{"ON_BRUSH_PAINT_STOP"};
    static constexpr Notification ON_SHAPE_CREATED{"ON_SHAPE_CREATED"};
    static constexpr Notification ON_SHAPE_SCALE{"ON_SHAPE_SCALE"};
    static constexpr Notification ON_SHAPE_MOVE{"ON_SHAPE_MOVE"};
    static constexpr Notification ON_SHAPE_ROTATE{"ON_SHAPE_ROTATE"};
    static constexpr Notification ON_SHAPE_TRANFORM{"ON_SHAPE_TRANFORM"};
    static constexpr Notification DISPOSE_ALL{"DISPOSE_ALL"};
};

} // namespace lm::drawcanvas
