/*
 * Sorts raw button events into clicks, double clicks and held presses, with one timer and a flag
 * for each button. A press starts the timer; if no other event cancels it in time, the press
 * counts as held, its release is reported and the click that follows is swallowed.
 */
#include "shell/modules/view_3d_mouse_handler.h"

#include "shell/lumetra.h"

namespace lm {

using display::MouseEvent;

View3DMouseHandler::View3DMouseHandler(display::DisplayObject& view) {
    view.setDoubleClickEnabled(true);
    for (const auto& type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::DOUBLE_CLICK})
        view.on(type, this, &View3DMouseHandler::onLeftButton);
    for (const auto& type : {MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, MouseEvent::RIGHT_CLICK})
        view.on(type, this, &View3DMouseHandler::onRightButton);
}

void View3DMouseHandler::onRightButton(const MouseEvent& event) {
    _delay.cancel();
    if (event.is(MouseEvent::RIGHT_MOUSE_DOWN)) {
        _isRightDownUp = false;
        // Released after 120 ms, the press is only a click. Released after 300 ms, it is reported
        // as down at 200 and up at 300, and the click merely resets the flag.
        _delay = after(200ms, [this, event] {
            _isRightDownUp = true;
            onRightDownHandler(event);
        });
    } else if (event.is(MouseEvent::RIGHT_MOUSE_UP)) {
        if (_isRightDownUp)
            onRightUpHandler(event);
    } else if (!std::exchange(_isRightDownUp, false)) {
        onRightClickHandler(event);
    }
}

void View3DMouseHandler::onLeftButton(const MouseEvent& event) {
    _delay.cancel();
    if (event.is(MouseEvent::MOUSE_DOWN)) {
        // The 2D layer hears this press after the view does, so the block still speaks of the press before.
        _isLeftDownUp = false;
        _delay = after(220ms, [this, event] {
            // A blocked press leaves the flag false, so its release is not reported either.
            _isLeftDownUp = !Lumetra::BLOCK_USER_INTERACTION();
            if (_isLeftDownUp)
                onLeftDownHandler(event);
        });
    } else if (Lumetra::BLOCK_USER_INTERACTION()) {
        return;
    } else if (event.is(MouseEvent::MOUSE_UP)) {
        if (_isLeftDownUp)
            onLeftUpHandler(event);
    } else if (event.is(MouseEvent::DOUBLE_CLICK)) {
        _isLeftDownUp = false;
        onDoubleClickHandler(event);
    } else if (!std::exchange(_isLeftDownUp, false)) {
        // The click waits because the next press or double click, coming within 200 ms, must be
        // able to cancel it.
        _delay = after(200ms, [this, event] { onClickHandler(event); });
    }
}

} // namespace lm
