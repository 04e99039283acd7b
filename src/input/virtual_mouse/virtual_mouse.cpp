/*
 * Keeps the wanted state of a mouse and turns changes in it into events on the stage's objects.
 * Setters write `_state` and, unless locked, dispatch `UPDATE`; `synthesize` listens for that,
 * compares `_state` with `_reported` and sends what differs. Without a stage nothing is reported,
 * so the differences wait until there is one.
 */
#include "input/virtual_mouse/virtual_mouse.h"

namespace lm {

using display::DisplayObject;
using display::KeyboardEvent;
using display::MouseEvent;

// Both states start equal, so the starting location itself counts as no move. The first update
// waits for `construct`, which adds the `UPDATE` listener that `setStage` checks for.
VirtualMouse::VirtualMouse(display::NativeStage* stage, double startX, double startY)
    : _state{{startX, startY}}, _reported(_state) {
    setStage(stage);
}

void VirtualMouse::construct() {
    on(UPDATE, this, &VirtualMouse::synthesize);
    update();
}

void VirtualMouse::setStage(display::NativeStage* stage) {
    const auto former = std::exchange(_stage, stage);
    if (former)
        former->offAll(this);
    // The first crossing then leaves from the stage itself.
    _target = stage;
    if (!stage)
        return;
    for (const auto& type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        stage->on(type, this, [this](const KeyboardEvent& event) { _modifiers = event.modifiers; });
    if (!former && hasListener(UPDATE))
        update();
}

void VirtualMouse::setLocation(QPointF location) {
    _state.location = location;
    updateUnlessLocked();
}

// While locked, the press and release of a button that is up cancel out before any comparison, so
// nothing is raised.
void VirtualMouse::click() {
    press();
    release();
}

void VirtualMouse::doubleClick() {
    if (!_isLocked) {
        click();
        press();
        // Set between the second press and its release, so that `DOUBLE_CLICK` follows the second
        // `CLICK` within the same update and no later update repeats it.
        _isDoubleClick = true;
    }
    release();
    _isDoubleClick = false;
}

void VirtualMouse::wheel(int delta) {
    // Replaces an unreported delta and does not add to it: 5 and then 3 under a lock scroll by 3.
    _pendingWheel = delta;
    updateUnlessLocked();
}

void VirtualMouse::unlock() {
    _isLocked = false;
    update();
}

void VirtualMouse::ignore(DisplayObject& object) {
    unignore(object);
    _ignored.emplace_back(&object);
}

void VirtualMouse::unignore(DisplayObject& object) {
    std::erase_if(_ignored, [&](const auto& ignored) { return !ignored || ignored == &object; });
}

void VirtualMouse::setButton(bool& button, bool isDown) {
    if (std::exchange(button, isDown) != isDown)
        updateUnlessLocked();
}

void VirtualMouse::updateUnlessLocked() {
    if (!_isLocked)
        update();
}

// The target and this mouse each get a fresh copy, so what listeners do to the first does not
// carry over to the second. A disabled type is dropped only here; the state behind it still
// advances, so `CLICK` can follow a disabled `MOUSE_DOWN`.
template <class E>
void VirtualMouse::send(const E& event, DisplayObject& target) {
    if (!event.is(MouseEvent::MOUSE_WHEEL)) {
        if (_disabledEvents.contains(std::string(event.type().name)))
            return;
        _lastEvent = std::make_unique<E>(event);
    }
    target.dispatchEvent(E(event));
    dispatchEvent(E(event));
}

void VirtualMouse::synthesize() {
    if (!_stage)
        return;
    // All is noted before anything is raised, because a listener may work the mouse in its turn.
    const auto target = ref(&findTarget());
    const auto formerTarget = std::exchange(_target, target).lock();
    const State now = _state;
    const State before = std::exchange(_reported, now);
    const auto wheelDelta = std::exchange(_pendingWheel, std::nullopt);

    if (now.location != before.location)
        synthesizeMove(*target);
    // A former target that has been destroyed locks to null, and the stage stands in for it.
    if (formerTarget != target)
        synthesizeCrossing(formerTarget ? *formerTarget : *_stage, *target);
    if (now.isLeftDown != before.isLeftDown)
        synthesizeButton({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}, *target, now.isLeftDown);
    if (now.isRightDown != before.isRightDown)
        synthesizeButton({MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, MouseEvent::RIGHT_CLICK}, *target,
                         now.isRightDown);
    if (_isDoubleClick && target->doubleClickEnabled())
        send(mouseEvent(MouseEvent::DOUBLE_CLICK, *target), *target);
    if (wheelDelta) {
        auto event = mouseEvent(MouseEvent::MOUSE_WHEEL, *target);
        event.delta = *wheelDelta;
        send(event, *target);
    }
}

// On a stage 800 wide, moving from 790 to 810 raises one `MOUSE_LEAVE` and going on to 820 raises
// nothing. A point on the edge is still inside.
void VirtualMouse::synthesizeMove(DisplayObject& target) {
    const bool isInside = QRectF({}, _stage->stageSize()).contains(_state.location);
    const bool wasInside = std::exchange(_wasInside, isInside);
    if (isInside)
        send(mouseEvent(MouseEvent::MOUSE_MOVE, target), target);
    else if (wasInside)
        send(VirtualMouseEvent(display::NativeStage::MOUSE_LEAVE), *_stage);
}

void VirtualMouse::synthesizeCrossing(DisplayObject& from, DisplayObject& to) {
    send(mouseEvent(MouseEvent::MOUSE_OUT, to), from);
    send(mouseEvent(MouseEvent::ROLL_OUT, to), from);
    send(mouseEvent(MouseEvent::MOUSE_OVER, from), to);
    send(mouseEvent(MouseEvent::ROLL_OVER, from), to);
}

void VirtualMouse::synthesizeButton(const ButtonEvents& events, DisplayObject& target, bool isDown) {
    const auto raise = [&](const EventName& type) {
        auto event = mouseEvent(type, target);
        // `mouseEvent` fills in the left button's state, which would be wrong for the right
        // button's events.
        event.buttonDown = isDown;
        send(event, target);
    };
    const auto pressed = std::exchange(_downTarget, isDown ? &target : nullptr);
    raise(isDown ? events.down : events.up);
    // Pressing on one object and releasing on another gives an up event but no click.
    if (!isDown && pressed == &target)
        raise(events.click);
}

DisplayObject& VirtualMouse::findTarget() const {
    std::vector<DisplayObject*> hidden;
    for (const auto& object : _ignored) {
        // Only objects that were touchable are hidden and listed, so restoring them cannot switch
        // on one that was off before.
        if (object && object->touchable()) {
            object->setTouchable(false);
            hidden.push_back(object.get());
        }
    }
    auto* target = _stage->targetAt(_state.location);
    for (auto* object : hidden)
        object->setTouchable(true);
    return *target;
}

VirtualMouseMouseEvent VirtualMouse::mouseEvent(const EventName& type, DisplayObject& related) const {
    VirtualMouseMouseEvent event(type, _state.location, _modifiers);
    event.buttonDown = _state.isLeftDown;
    event.relatedObject = &related;
    return event;
}

} // namespace lm
