#pragma once

#include "platform/display/container.h"

namespace lm::display {

/// A button of four displays: `up` while idle, `over` while the pointer is over it, `down` while it is pressed there,
/// and `hitTest`, never shown, whose area is where the button takes the pointer. The button itself is the target of
/// every pointer event over it; its displays are its children but never hit.
class SimpleButton : public Container {
public:
    enum class State { Up, Over, Down };

    SimpleButton();

    void setUpState(Ref<DisplayObject> display) { replace(_up, std::move(display)); }
    void setOverState(Ref<DisplayObject> display) { replace(_over, std::move(display)); }
    void setDownState(Ref<DisplayObject> display) { replace(_down, std::move(display)); }
    void setHitTestState(Ref<DisplayObject> display) { replace(_hit, std::move(display)); }

    State state() const { return _state; }
    /// When false the button shows its up display and takes no pointer input.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    /// The area of the hit-test display, or of the up display when there is none.
    QRectF localBounds() const override;

protected:
    void construct() override;
    DisplayObject* hitContent(QPointF localPoint) override;

private:
    void replace(Ref<DisplayObject>& slot, Ref<DisplayObject> display);
    void show(State state);

    Ref<DisplayObject> _up, _over, _down, _hit;
    State _state = State::Up;
    bool _enabled = true;
    bool _isPointerOver = false;
    bool _isPressed = false;
};

} // namespace lm::display
