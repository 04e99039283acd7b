/*
 * Shows a translucent white sheet with two icon buttons that turn a press into a slide
 * notification. The sheet exists from construction, but the buttons are made when the panel first
 * reaches the stage. Sizes set before that are kept and applied to the sheet, and the buttons take
 * their places once they are built.
 */
#include "slides/list/dirty_buttons_panel.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"

namespace lm::slides {

namespace {

void stopTouches(display::DisplayObject& object) {
    object.on(display::TouchEvent::TOUCH, &object, [](display::TouchEvent& event) { event.stopPropagation(); });
}

} // namespace

DirtyButtonsPanel::DirtyButtonsPanel() {
    _background = addChild(make<display::Quad>(100, 100, 0xFFFFFF));
    _background->setAlpha(0.8);
    // Registered for one time only, so returning to the stage does not add a second pair of
    // buttons.
    once(ADDED_TO_STAGE, this, &DirtyButtonsPanel::build);
}

void DirtyButtonsPanel::setWidth(double width) {
    _width = toInt(width);
    layout();
}

void DirtyButtonsPanel::setHeight(double height) {
    _height = toInt(height);
    layout();
}

void DirtyButtonsPanel::build() {
    stopTouches(*_background);
    const auto button = [this](const QString& icon, Rgb color, const Notification& request) {
        const auto made = addChild(make<IconButton>(icon, icon, icon));
        made->setColor(color);
        made->setUseHandCursor(true);
        // Validation gives the button its size, which the pivot alignment needs; with the pivot
        // centred, layout() can place the button by its middle.
        made->validate();
        made->alignPivot();
        stopTouches(*made);
        made->on(kit::Button::TRIGGERED, this, [request](Event& event) {
            event.stopPropagation();
            NotificationCenter::dispatchEvent({}, request);
        });
        return made;
    };
    _reset = button("slide-dirty-button-reset", ResetColor, NotificationCenter::SLIDES_RESET_USER_REQUEST);
    _apply = button("slide-dirty-button-apply", ApplyColor, NotificationCenter::SLIDES_UPDATE_USER_REQUEST);
    layout();
}

void DirtyButtonsPanel::layout() {
    _background->setWidth(_width);
    _background->setHeight(_height);
    // One check covers both buttons, since build() makes the second before it calls layout().
    if (!_reset)
        return;
    // The centres stand at one and three quarters of the width: 90 by 40 gives x 22.5 and 67.5,
    // both at y 20.
    _reset->setPosition(_width / 4.0, _height / 2.0);
    _apply->setPosition(_width - _width / 4.0, _height / 2.0);
}

void DirtyButtonsPanel::onDispose() {
    // A panel that never reached the stage has no buttons.
    if (_reset)
        _reset->offAll(this);
    if (_apply)
        _apply->offAll(this);
    display::Sprite::onDispose();
}

} // namespace lm::slides
