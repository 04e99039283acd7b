/*
 * Turns one raw mouse input at a time into events on the object under the pointer. `handle` stores
 * the input, finds the target and lets `hover` report what was left and entered before the press,
 * release, wheel or move itself is raised. `release` compares its target with the one stored at
 * the press to detect clicks. The events are built in `raise` from the stored input, so that must
 * be up to date first.
 */
#include "platform/display/input/mouse_router.h"

#include "platform/core/errors.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/window.h"

#include <QLineF>

namespace lm::display {
namespace {

using Kind = runtime::MouseInput::Kind;

// Time and distance are measured from one click's release to the next.
constexpr Millis DoubleClickTime = 400ms;
constexpr double DoubleClickDistance = 10;

struct ButtonEvents {
    EventName down, up, click;
};

/// By `MouseButton`.
constexpr ButtonEvents EventsOf[] = {
    {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK},
    {MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, MouseEvent::RIGHT_CLICK},
    {MouseEvent::MIDDLE_MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_UP, MouseEvent::MIDDLE_CLICK},
};

} // namespace

void MouseRouter::handle(const runtime::MouseInput& input, bool isFromTouch) {
    _isFromTouch = isFromTouch;
    if (input.kind == Kind::Leave) {
        // The stored input is not replaced here, so the out events carry the last known position.
        hover(nullptr);
        _stage.dispatch(NativeStage::MOUSE_LEAVE);
        return;
    }
    _input = input;
    // As a touch does, a press finds what is under it now, laid out since the last frame.
    if (input.kind == Kind::Down)
        _stage.dispatch(Stage::VALIDATE);
    // The reference keeps the target alive while listeners run, even if one of them removes it.
    const auto target = ref(_stage.targetAt(input.position));
    hover(target.get());
    switch (input.kind) {
    case Kind::Down:
        // Stored before the event is raised, so that `buttonDown` is already true in it and a
        // listener's `cancelClick` is not overwritten.
        _buttons[int(input.button)] = {true, target};
        return raise(EventsOf[int(input.button)].down, *target);
    case Kind::Up: return release(*target);
    case Kind::Wheel: return raise(MouseEvent::MOUSE_WHEEL, *target);
    default: return raise(MouseEvent::MOUSE_MOVE, *target);
    }
}

void MouseRouter::hover(DisplayObject* target) {
    const PointerPath path = pathOf(target);
    // The new path is in place before any listener runs, so `setCursorBeneath` judges by what is
    // under the pointer now.
    const PointerPath former = std::exchange(_hovered, path);
    const auto left = former.empty() ? nullptr : former.front().lock();
    const QString cursor = cursorOn(path);
    // Set even if the target stays the same, as its cursor may have changed.
    _stage.window().setHoverCursor(cursor.isEmpty() ? _cursorBeneath : cursor);
    if (left.get() == target)
        return;

    if (left)
        raise(MouseEvent::MOUSE_OUT, *left, target);
    // Ancestors common to both paths hear no roll events. From a button to the panel around it,
    // the button gets MOUSE_OUT and ROLL_OUT, while the panel gets MOUSE_OVER but no ROLL_OVER.
    for (const auto& object : onlyOn(former, path))
        raise(MouseEvent::ROLL_OUT, *object, target);
    for (const auto& object : onlyOn(path, former))
        raise(MouseEvent::ROLL_OVER, *object, left.get());
    if (target)
        raise(MouseEvent::MOUSE_OVER, *target, left.get());
}

void MouseRouter::setCursorBeneath(const QString& name) {
    _cursorBeneath = name.isEmpty() ? runtime::cursors::ARROW : name;
    if (cursorOn(_hovered).isEmpty())
        _stage.window().setHoverCursor(_cursorBeneath);
}

void MouseRouter::release(DisplayObject& target) {
    const ButtonEvents& events = EventsOf[int(_input.button)];
    // Decided before the up event, whose listeners may change things. Clearing the button first
    // also makes `buttonDown` false in that event.
    const bool isClick = std::exchange(_buttons[int(_input.button)], {}).pressedOn == &target;
    raise(events.up, target);
    // A double click replaces the second click. Other buttons never reach the check, so they leave
    // the last left click alone.
    if (isClick)
        raise(_input.button == runtime::MouseButton::Left && completesDoubleClick(target)
                  ? EventName(MouseEvent::DOUBLE_CLICK)
                  : events.click,
              target);
}

bool MouseRouter::completesDoubleClick(DisplayObject& target) {
    const bool isDouble =
        _lastClick.target == &target && Clock::now() - _lastClick.time <= DoubleClickTime &&
        QLineF(_lastClick.position, position()).length() <= DoubleClickDistance &&
        std::ranges::any_of(pathOf(&target), [](const auto& step) { return step->doubleClickEnabled(); });
    // A double click uses up its pair: three quick clicks give click, double click, click.
    _lastClick = isDouble ? Click{} : Click{&target, position(), Clock::now()};
    return isDouble;
}

void MouseRouter::raise(const EventName& type, DisplayObject& target, DisplayObject* related) {
    MouseEvent event(type, position(), _input.modifiers);
    event.buttonDown = _buttons[int(_input.button)].isDown;
    event.delta = type == MouseEvent::MOUSE_WHEEL ? _input.wheelDelta : 0;
    event.relatedObject = related;
    event.isFromTouch = _isFromTouch;
    // A listener may have taken the target away, but the stage must still learn that the button went up.
    const bool needsStage = !target.stage() && type.propagation == Bubbles;
    // Roll events do not bubble, so they go to the object itself even when it is off the stage.
    guarded([&] { (needsStage ? _stage : target).dispatchEvent(event); });
}

} // namespace lm::display
