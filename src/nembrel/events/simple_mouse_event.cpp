/*
 * Turns raw pointer events on a display object into button-like ones dispatched on that same
 * object. A global table pairs each registered target with its handler, which listens from
 * construction until it is disposed. A press also sets a one-time listener on the stage, and a
 * release on the target removes it, so that a press is answered by a release or a release outside,
 * not both.
 */
#include "nembrel/events/simple_mouse_event.h"

#include "platform/core/global.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {
namespace {

using display::MouseEvent;

/// Each registered target's handler; the target is not kept alive.
Global<std::vector<std::pair<Weak<display::DisplayObject>, Ref<SimpleMouseEventHandler>>>> table;

} // namespace

void SimpleMouseEventHandler::register_(display::DisplayObject& target, bool trackAsMenu) {
    // Without this a target registered twice would have two handlers and report each event twice.
    unregister(target);
    table->emplace_back(&target, make<SimpleMouseEventHandler>(target, trackAsMenu));
}

void SimpleMouseEventHandler::unregister(display::DisplayObject& target) {
    std::erase_if(*table, [&](auto& entry) {
        // Entries whose target has died are not kept either, so each call also sweeps them out.
        if (entry.first && entry.first.get() != &target)
            return false;
        entry.second->dispose();
        return true;
    });
}

bool SimpleMouseEventHandler::isRegistered(const display::DisplayObject& target) {
    return std::ranges::any_of(*table, [&](const auto& entry) { return entry.first.get() == &target; });
}

SimpleMouseEventHandler::SimpleMouseEventHandler(display::DisplayObject& target, bool trackAsMenu)
    : _target(&target), _trackAsMenu(trackAsMenu) {}

bool SimpleMouseEventHandler::holdsFocus() const {
    display::DisplayObject* target = _target.get();
    return target && target->stage() && display::nativeStage().focus() == target;
}

void SimpleMouseEventHandler::construct() {
    Object::construct();
    display::DisplayObject* target = _target.get();
    target->on(MouseEvent::ROLL_OVER, this, [this](const MouseEvent& event) {
        // With the button held, the press may have begun elsewhere. It counts as a drag only if
        // the target has the focus or is tracked as a menu, and is dropped otherwise.
        if (event.buttonDown) {
            if (holdsFocus() || _trackAsMenu)
                _target->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::DRAG_OVER));
        } else {
            _target->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::ROLL_OVER));
        }
    });
    target->on(MouseEvent::ROLL_OUT, this, [this](const MouseEvent& event) {
        if (event.buttonDown) {
            if (holdsFocus() || _trackAsMenu)
                _target->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::DRAG_OUT));
        } else {
            _target->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::ROLL_OUT));
        }
    });
    target->on(MouseEvent::MOUSE_DOWN, this, [this] {
        // The strong reference keeps the target alive while its press listeners run.
        const Ref<display::DisplayObject> held = _target.lock();
        if (!held)
            return;
        held->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::PRESS));
        // A second press with no release between replaces the waiting listener, so one release is
        // not reported twice.
        display::nativeStage().off(MouseEvent::MOUSE_UP, _stageRelease);
        _stageRelease = display::nativeStage().on(MouseEvent::MOUSE_UP, this, [this] {
            display::nativeStage().off(MouseEvent::MOUSE_UP, _stageRelease);
            if (const auto pressed = _target.lock())
                pressed->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::RELEASE_OUTSIDE));
        });
    });
    target->on(MouseEvent::MOUSE_UP, this, [this] {
        // Before the release bubbles to the stage, so that no release outside follows.
        display::nativeStage().off(MouseEvent::MOUSE_UP, _stageRelease);
        if (const auto released = _target.lock())
            released->dispatchEvent(SimpleMouseEvent(SimpleMouseEvent::RELEASE));
    });
}

void SimpleMouseEventHandler::onDispose() {
    if (const auto target = _target.lock())
        target->offAll(this);
    // A press may still be waiting for its release, and that listener would call into a disposed
    // handler.
    display::nativeStage().off(MouseEvent::MOUSE_UP, _stageRelease);
    Object::onDispose();
}

} // namespace lm::nembrel
