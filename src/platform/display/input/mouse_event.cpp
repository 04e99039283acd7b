/*
 * Finds the display object behind an event's target; without one, `localPosition` returns the
 * stage position unchanged.
 */
#include "platform/display/input/mouse_event.h"

#include "platform/display/display_object.h"

namespace lm::display {

DisplayObject* MouseEvent::targetObject() const {
    return dynamic_cast<DisplayObject*>(target());
}

QPointF MouseEvent::localPosition() const {
    return targetObject() ? targetObject()->globalToLocal(stagePosition) : stagePosition;
}

DisplayObject* TouchPointEvent::targetObject() const {
    return dynamic_cast<DisplayObject*>(target());
}

} // namespace lm::display
