/*
 * Turns the touch, key and control events of one target into gestures and calls the slots stored
 * for each. A touch first passes through `onTouch`, which sorts it into hovering or the start,
 * movement or end of a press. The press state and its timers are shared: starting a press sets
 * them, and release, leaving the bounds, cancellation, removal from the stage or a change of
 * target all clear them through `abandonPress`.
 */
#include "input/touch/touch_handler.h"

#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/base/control.h"

namespace lm {

using display::DisplayObject;
using display::Touch;
using display::TouchPhase;

namespace {

constexpr Millis PressingInterval = 30ms;

} // namespace

void TouchHandler::setTarget(DisplayObject* target) {
    if (_target) {
        // Restored before the new target's flag is read, so setting the same target again does not
        // record the handler's own `true` as the original value.
        _target->setTouchable(_targetWasTouchable);
        _target->offAll(this);
    }
    abandonPress();
    _target = target;
    if (!target)
        return;

    _targetWasTouchable = target->touchable();
    target->setTouchable(true);
    target->on(display::TouchEvent::TOUCH, this, &TouchHandler::onTouch);
    target->on(display::KeyboardEvent::KEY_DOWN, this, &TouchHandler::onKeyDown);
    // Off the stage no further touch is handled, so without this the timers of a press would go on
    // firing.
    target->on(DisplayObject::REMOVED_FROM_STAGE, this, &TouchHandler::abandonPress);
    target->on(EVENT_TYPE_FOCUS_TRIGGERER, this, &TouchHandler::fireTap);
    target->on(kit::Control::CHANGE, this, [this] { fire(Change); });
    target->on(kit::Control::FOCUS_IN, this, [this] { fire(FocusIn); });
    target->on(kit::Control::FOCUS_OUT, this, [this] { fire(FocusOut); });
}

TouchHandler& TouchHandler::onDoubleTap(Slot slot) {
    doubleTouchEnabled = true;
    return add(DoubleTap, std::move(slot));
}

void TouchHandler::onDispose() {
    setTarget(nullptr);
    _slots = {};
    Object::onDispose();
}

TouchHandler& TouchHandler::add(Gesture gesture, Slot slot) {
    _slots[gesture].push_back(std::move(slot));
    return *this;
}

void TouchHandler::fire(Gesture gesture) {
    // The lock keeps the target alive through all the slots. They run from a copy because a slot
    // may add another or dispose this handler, which empties the list; after a disposal the rest
    // are skipped.
    const auto target = _target.lock();
    for (const auto& slot : std::vector(_slots[gesture]))
        if (target && !isDisposed())
            slot(*target);
}

void TouchHandler::fireTap() {
    _isWaitingForSecondTouch = false;
    fire(Tap);
}

void TouchHandler::onTouch(const display::TouchEvent& event) {
    if (!_target || !_target->stage())
        return;
    const Touch* touch = event.touchOn(_target.get());
    const auto* control = dynamic_cast<const kit::Control*>(_target.get());
    if (!touch || touch->isCancelled || (control && !control->isEnabled())) {
        abandonPress();
        if (std::exchange(_isHover, false))
            fire(Out);
    } else if (touch->phase == TouchPhase::Hover) {
        if (!std::exchange(_isHover, true))
            fire(Hover);
    } else if (touch->phase == TouchPhase::Began && !_isDown) {
        beginPress();
    } else if (touch->phase == TouchPhase::Moved && _isDown) {
        movePress(*touch);
    } else if (touch->phase == TouchPhase::Ended && _isDown) {
        endPress(*touch);
    }
}

void TouchHandler::onKeyDown(const display::KeyboardEvent& event) {
    const auto* control = dynamic_cast<const kit::Control*>(_target.get());
    if (!control || !control->hasFocus())
        return;
    if (event.key == Key::Enter)
        fire(Enter);
    else if (event.key == Key::Space)
        fire(Space);
}

void TouchHandler::beginPress() {
    _isHover = false;
    _isDown = true;
    _longPressTimer = after(longPressTime, [this] {
        _isLongPress = true;
        fire(LongPress);
    });
    // Started first, so that a slot which takes the target off the stage stops it.
    _pressingTimer = every(PressingInterval, [this] { fire(Pressing); });
    fire(Down);
    fire(Pressing);
}

void TouchHandler::movePress(const Touch& touch) {
    fire(Move);
    if (isInside(touch))
        return;
    // Clears `_isDown`, so the end of this touch raises no release or tap.
    abandonPress();
    fire(DragOut);
}

void TouchHandler::endPress(const Touch& touch) {
    // Read now because `abandonPress` resets it.
    const bool wasLongPress = _isLongPress;
    abandonPress();
    _singleTapTimer.cancel();
    fire(Release);

    if (doubleTouchEnabled && !wasLongPress) {
        // With 300 ms, a first release at 1000 only starts the wait. A second at 1250 makes a
        // double tap; with none by 1300 the timer fires the tap, and a release at 1350 starts a
        // new wait.
        if (!std::exchange(_isWaitingForSecondTouch, true)) {
            _touchTime = Clock::now();
            _singleTapTimer = after(doubleTouchTime, &TouchHandler::fireTap);
            return;
        }
        if (Clock::now() - _touchTime <= doubleTouchTime) {
            _isWaitingForSecondTouch = false;
            fire(DoubleTap);
            return;
        }
    }
    if (wasLongPress)
        fire(LongPressRelease);
    else
        fireTap();
    _isHover = isInside(touch);
}

void TouchHandler::abandonPress() {
    _longPressTimer.cancel();
    _pressingTimer.cancel();
    _isDown = false;
    _isLongPress = false;
}

// Both sides are in the same outermost space. The test uses the bounding rectangle, not the shape,
// and is false once the target is gone.
bool TouchHandler::isInside(const Touch& touch) const {
    return _target && _target->boundsIn(nullptr).contains(touch.locationIn(nullptr));
}

} // namespace lm
