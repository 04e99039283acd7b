/*
 * Shows one of a button's displays at a time as the pointer comes, goes and presses. The listeners
 * in construct() keep two flags, over and pressed, and choose the state from them; show() then
 * sets which child is visible. Hit tests use the hit-test display, or the up display without one,
 * so the area does not change with the state.
 */
#include "platform/display/simple_button.h"

#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/vector_sprite.h"

namespace lm::display {

SimpleButton::SimpleButton() {
    setUseHandCursor(true);
}

void SimpleButton::construct() {
    Container::construct();
    on(MouseEvent::ROLL_OVER, this, [this] {
        _isPointerOver = true;
        show(_isPressed ? State::Down : State::Over);
    });
    // _isPressed is kept, so a pointer that returns with its button still down finds the down
    // display again.
    on(MouseEvent::ROLL_OUT, this, [this] {
        _isPointerOver = false;
        show(State::Up);
    });
    on(MouseEvent::MOUSE_DOWN, this, [this] {
        _isPressed = true;
        show(State::Down);
        // The release may come anywhere.
        if (Stage* onStage = stage())
            onStage->nativeStage().once(MouseEvent::MOUSE_UP, this, [this] {
                // The last roll event decides: a release over the button gives Over, one elsewhere
                // Up.
                _isPressed = false;
                show(_isPointerOver ? State::Over : State::Up);
            });
    });
}

void SimpleButton::setEnabled(bool enabled) {
    _enabled = enabled;
    setTouchable(enabled);
    if (!enabled)
        show(State::Up);
}

void SimpleButton::replace(Ref<DisplayObject>& slot, Ref<DisplayObject> display) {
    // The old display may have been given to another parent since; it is then no longer this
    // button's to remove.
    if (slot && slot->parent() == this)
        removeChild(slot);
    slot = std::move(display);
    if (slot) {
        // The hit-test display is never seen; the others go in a fixed order so that each shows alone.
        addChild(slot);
        slot->setTouchable(false);
    }
    // Applies the current state to the new display, which could otherwise show beside the others.
    show(_state);
}

void SimpleButton::show(State state) {
    _state = state;
    // A missing over or down display falls back to the up display, while state() still tells the
    // real state.
    const DisplayObject* shown = state == State::Down ? _down.get() : state == State::Over ? _over.get() : _up.get();
    if (!shown)
        shown = _up.get();
    for (DisplayObject* display : {_up.get(), _over.get(), _down.get(), _hit.get()})
        if (display)
            display->setVisible(display == shown && display != _hit.get());
}

QRectF SimpleButton::localBounds() const {
    const Ref<DisplayObject>& area = _hit ? _hit : _up;
    return area ? area->bounds() : QRectF();
}

DisplayObject* SimpleButton::hitContent(QPointF localPoint) {
    const Ref<DisplayObject>& area = _hit ? _hit : _up;
    if (!area)
        return nullptr;
    bool isInvertible = false;
    // Brings the point from the button's space into the display's own. A display scaled to 0 has
    // no inverse and cannot be hit.
    const QPointF inArea = area->transform().inverted(&isInvertible).map(localPoint);
    if (!isInvertible)
        return nullptr;
    // A vector sprite is hit on its drawn graphics or within the bounds of a direct child; other
    // displays count as their whole rectangle.
    if (const auto* drawn = dynamic_cast<const VectorSprite*>(area.get()))
        return drawn->hitsGraphics(inArea) ||
                       std::ranges::any_of(drawn->children(),
                                           [&](const auto& child) { return child->bounds().contains(inArea); })
                   ? this
                   : nullptr;
    return area->localBounds().contains(inArea) ? this : nullptr;
}

} // namespace lm::display
