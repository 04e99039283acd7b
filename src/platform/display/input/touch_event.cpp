/*
 * Answers which touches of an event concern an object, and where they are in its space. The
 * queries on `TouchEvent` rest on `Touch::isOn`, which uses the path stored with the touch.
 */
#include "platform/display/input/touch_event.h"

#include "platform/display/display_object.h"

namespace lm::display {

DisplayObject* Touch::target() const {
    return path.empty() ? nullptr : path.front().get();
}

// The stored path covers ancestors that the target has since left, the second test those it has
// since joined. Null matches nothing, not even a step whose object is gone.
bool Touch::isOn(const DisplayObject* object) const {
    return object && (std::ranges::any_of(path, [&](const auto& step) { return step == object; }) ||
                      (target() && target()->isWithin(object)));
}

QPointF Touch::locationIn(const DisplayObject* space) const {
    return space ? space->globalToLocal(position) : position;
}

// Uses the object's present transform for the old point too, so `movementIn` compares both points
// in one space.
QPointF Touch::previousLocationIn(const DisplayObject* space) const {
    return space ? space->globalToLocal(previousPosition) : previousPosition;
}

TouchEvent::TouchEvent(std::vector<Touch> touches, Modifiers modifiers)
    : Event(TOUCH), touches(std::move(touches)), modifiers(modifiers) {}

// A negative id accepts any touch.
const Touch* TouchEvent::touchOn(const DisplayObject* object, std::optional<TouchPhase> phase, int id) const {
    for (const Touch* touch : touchesOn(object, phase))
        if (id < 0 || touch->id == id)
            return touch;
    return nullptr;
}

// The pointers lead into `touches` and hold only while that list is unchanged.
std::vector<const Touch*> TouchEvent::touchesOn(const DisplayObject* object, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    for (const Touch& touch : touches)
        if ((!phase || touch.phase == *phase) && touch.isOn(object))
            found.push_back(&touch);
    return found;
}

const Touch* TouchEvent::touchWithId(int id) const {
    const auto found = std::ranges::find(touches, id, &Touch::id);
    return found == touches.end() ? nullptr : &*found;
}

DisplayObject* TouchEvent::targetObject() const {
    return dynamic_cast<DisplayObject*>(target());
}

} // namespace lm::display
