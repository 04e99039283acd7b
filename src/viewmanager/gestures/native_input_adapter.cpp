/*
 * Feeds touch and mouse events from the native stage into the touch manager, with the mouse posing
 * as a single touch. `init` chooses the listeners from two switches and the device, and each
 * change of a switch runs it again. The handlers only translate: begin, move, and end or cancel,
 * matched by the touch's id.
 */
#include "viewmanager/gestures/native_input_adapter.h"

#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/gestures/touch_manager.h"
#include "platform/runtime/device.h"

namespace lm {
namespace {

using display::MouseEvent;
using display::TouchPointEvent;

// One fixed id ties a press, its moves and its release together as the same touch.
constexpr int MOUSE_ID = 0;
/// No other listener may keep the end of a touch from being reported.
constexpr int FIRST = std::numeric_limits<int>::max();

// Refers to the adapter constructed last without keeping it alive, so `instance()` gives null once
// that one is gone.
Global<Weak<NativeInputAdapter>> latest;

} // namespace

NativeInputAdapter::NativeInputAdapter(display::NativeStage& stage, bool explicitlyHandleTouchEvents,
                                       bool explicitlyHandleMouseEvents)
    : _stage(&stage), _explicitTouch(explicitlyHandleTouchEvents), _explicitMouse(explicitlyHandleMouseEvents) {
    latest = this;
}

NativeInputAdapter* NativeInputAdapter::instance() {
    return latest.get().get();
}

void NativeInputAdapter::setExplicitlyHandleTouchEvents(bool handles) {
    // Running `init` again also cancels the touches in progress, so a switch changed in the middle
    // of a gesture ends it.
    _explicitTouch = handles;
    init();
}

void NativeInputAdapter::setExplicitlyHandleMouseEvents(bool handles) {
    _explicitMouse = handles;
    init();
}

// The switch can only add touch events: on a device with a touch screen they are heard even when
// it is off.
bool NativeInputAdapter::handlesTouch() const {
    return _explicitTouch || runtime::device().hasTouchScreen;
}

// Without a touch screen the mouse is heard whatever the switch says. With both switches on, both
// kinds of input are.
bool NativeInputAdapter::handlesMouse() const {
    return _explicitMouse || !runtime::device().hasTouchScreen;
}

void NativeInputAdapter::init() {
    // Nothing can be connected before there is both a stage and a manager to report to, so an
    // early call does nothing.
    if (!_stage || !touchesManager())
        return;
    // Earlier listeners go first; otherwise a repeated call would report each event twice.
    _stage->offAll(this);
    // Their ends might never be heard now.
    touchesManager()->cancelAllTouches();
    if (handlesTouch()) {
        listen(TouchPointEvent::TOUCH_BEGIN, &NativeInputAdapter::onTouchBegin);
        listen(TouchPointEvent::TOUCH_MOVE, &NativeInputAdapter::onTouchMove);
        listen(TouchPointEvent::TOUCH_END, &NativeInputAdapter::onTouchEnd, FIRST);
    }
    if (handlesMouse()) {
        listen(MouseEvent::MOUSE_DOWN, &NativeInputAdapter::onMouseDown);
        listen(MouseEvent::MOUSE_MOVE, &NativeInputAdapter::onMouseMove);
        listen(MouseEvent::MOUSE_UP, &NativeInputAdapter::onMouseUp, FIRST);
    }
}

/// Hears each event once: on its way down to an object, or at the stage when it is aimed there.
template <class Input>
void NativeInputAdapter::listen(const EventType<Input>& type, void (NativeInputAdapter::*handler)(const Input&),
                                int priority) {
    const auto hear = [this, handler](Input& event) {
        // An event that bubbles up to the stage was already heard there while capturing.
        if (event.phase() != Event::Phase::Bubbling)
            (this->*handler)(event);
    };
    // The capturing listener gets events aimed at the stage's descendants, even if one of them
    // stops the bubbling. The other serves events aimed at the stage itself.
    for (const bool capture : {true, false})
        _stage->on(type, this, hear, {.priority = priority, .capture = capture});
}

void NativeInputAdapter::onTouchBegin(const TouchPointEvent& event) {
    // Only the beginning carries a target; moves and ends are matched by id alone.
    touchesManager()->onTouchBegin(event.id, event.stagePosition, ref(event.targetObject()));
}

void NativeInputAdapter::onTouchMove(const TouchPointEvent& event) {
    touchesManager()->onTouchMove(event.id, event.stagePosition);
}

void NativeInputAdapter::onTouchEnd(const TouchPointEvent& event) {
    // A cancelled touch must not pass for a finished one, so it is reported without a position.
    if (event.isCancelled)
        touchesManager()->onTouchCancel(event.id);
    else
        touchesManager()->onTouchEnd(event.id, event.stagePosition);
}

void NativeInputAdapter::onMouseDown(const MouseEvent& event) {
    // A mouse event that merely repeats a touch is dropped in all three mouse handlers, or one
    // finger would count as a second touch under `MOUSE_ID`.
    if (!isEchoOfTouch(event))
        touchesManager()->onTouchBegin(MOUSE_ID, event.stagePosition, ref(event.targetObject()));
}

void NativeInputAdapter::onMouseMove(const MouseEvent& event) {
    if (!isEchoOfTouch(event))
        touchesManager()->onTouchMove(MOUSE_ID, event.stagePosition);
}

void NativeInputAdapter::onMouseUp(const MouseEvent& event) {
    if (!isEchoOfTouch(event))
        touchesManager()->onTouchEnd(MOUSE_ID, event.stagePosition);
}

} // namespace lm
