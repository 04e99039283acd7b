#pragma once

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/runtime/window/keys.h"

#include <QPointF>

namespace lm::display {

class DisplayObject;

/// The mouse on the native stage, raised on the object under the pointer. One that a program dispatches there itself
/// has the same effect as a real one, on the GPU stage too.
///
/// MOUSE_WHEEL alone is also passed on to the GPU stage's object under the pointer, at priority 0.
class MouseEvent : public Event {
public:
    static const EventType<MouseEvent> MOUSE_MOVE, MOUSE_DOWN, MOUSE_UP, CLICK, DOUBLE_CLICK, RIGHT_MOUSE_DOWN,
        RIGHT_MOUSE_UP, RIGHT_CLICK, MIDDLE_MOUSE_DOWN, MIDDLE_MOUSE_UP, MIDDLE_CLICK, MOUSE_WHEEL, MOUSE_OVER,
        MOUSE_OUT, ROLL_OVER, ROLL_OUT;

    MouseEvent(const EventName& type, QPointF stagePosition, Modifiers modifiers = {})
        : Event(type), stagePosition(stagePosition), modifiers(modifiers) {}

    DisplayObject* targetObject() const;
    /// In the target's space.
    QPointF localPosition() const;

    QPointF stagePosition;
    Modifiers modifiers;
    /// The left button is down; for the events of another button, that one.
    bool buttonDown = false;
    /// Wheel lines, three to a notch; positive away from the user.
    int delta = 0;
    /// For over and out: the object left or entered.
    Weak<DisplayObject> relatedObject;
    /// The first finger also acts as the mouse. Whoever listens to `TouchPointEvent` too must skip these.
    bool isFromTouch = false;
};

inline constexpr EventType<MouseEvent> MouseEvent::MOUSE_MOVE{"mouseMove", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MOUSE_DOWN{"mouseDown", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MOUSE_UP{"mouseUp", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::CLICK{"click", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::DOUBLE_CLICK{"doubleClick", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::RIGHT_MOUSE_DOWN{"rightMouseDown", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::RIGHT_MOUSE_UP{"rightMouseUp", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::RIGHT_CLICK{"rightClick", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MIDDLE_MOUSE_DOWN{"middleMouseDown", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MIDDLE_MOUSE_UP{"middleMouseUp", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MIDDLE_CLICK{"middleClick", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MOUSE_WHEEL{"mouseWheel", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MOUSE_OVER{"mouseOver", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::MOUSE_OUT{"mouseOut", Bubbles};
inline constexpr EventType<MouseEvent> MouseEvent::ROLL_OVER{"rollOver"};
inline constexpr EventType<MouseEvent> MouseEvent::ROLL_OUT{"rollOut"};

/// One finger on the native stage, raised on the object under it.
class TouchPointEvent : public Event {
public:
    static const EventType<TouchPointEvent> TOUCH_BEGIN, TOUCH_MOVE, TOUCH_END;

    TouchPointEvent(const EventName& type, int id, QPointF stagePosition)
        : Event(type), id(id), stagePosition(stagePosition) {}

    DisplayObject* targetObject() const;

    /// 1 or more.
    int id;
    QPointF stagePosition;
    /// For TOUCH_END: the system took the touch away.
    bool isCancelled = false;
};

inline constexpr EventType<TouchPointEvent> TouchPointEvent::TOUCH_BEGIN{"touchBegin", Bubbles};
inline constexpr EventType<TouchPointEvent> TouchPointEvent::TOUCH_MOVE{"touchMove", Bubbles};
inline constexpr EventType<TouchPointEvent> TouchPointEvent::TOUCH_END{"touchEnd", Bubbles};

} // namespace lm::display
