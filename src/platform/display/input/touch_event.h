#pragma once

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/runtime/window/keys.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace lm::display {

class DisplayObject;

enum class TouchPhase {
    /// The mouse moves with its button up. It also follows each of the mouse's `Ended`.
    Hover,
    Began,
    Moved,
    /// Down, while the event is about another touch.
    Stationary,
    Ended,
};

/// A finger, or the mouse with its left button, on the GPU stage. From `Began` to `Ended` it stays with the object on
/// which it began, wherever it goes.
struct Touch {
    /// 0 for the mouse.
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    /// On the stage.
    QPointF position;
    QPointF previousPosition;
    /// 2 when it began within 300 ms and 25 pixels of the one before, and so on.
    int tapCount = 0;
    Millis timestamp{};
    /// The system took the touch away; its end should trigger nothing.
    bool isCancelled = false;
    /// The target, then its ancestors as they were when it became the target.
    std::vector<Weak<DisplayObject>> path;

    DisplayObject* target() const;
    /// Whether the target is, or was, that object or one of its descendants.
    bool isOn(const DisplayObject* object) const;

    /// In an object's local space; null is the stage.
    QPointF locationIn(const DisplayObject* space) const;
    QPointF previousLocationIn(const DisplayObject* space) const;
    QPointF movementIn(const DisplayObject* space) const { return locationIn(space) - previousLocationIn(space); }
};

/// One touch changed. The event bubbles from that touch's target and lists all current touches. When the hovering
/// mouse leaves objects, each of them gets an event in which `touchOn(it)` is null.
class TouchEvent : public Event {
public:
    static const EventType<TouchEvent> TOUCH;

    explicit TouchEvent(std::vector<Touch> touches, Modifiers modifiers = {});

    /// The first touch on an object or its descendants, of that phase and id if given; the one that changed comes
    /// first. Null when there is none.
    const Touch* touchOn(const DisplayObject* object, std::optional<TouchPhase> phase = {}, int id = -1) const;
    std::vector<const Touch*> touchesOn(const DisplayObject* object, std::optional<TouchPhase> phase = {}) const;
    const Touch* touchWithId(int id) const;
    DisplayObject* targetObject() const;

    std::vector<Touch> touches;
    Modifiers modifiers;
};

inline constexpr EventType<TouchEvent> TouchEvent::TOUCH{"touch", Bubbles};

} // namespace lm::display
