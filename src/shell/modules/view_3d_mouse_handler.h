#pragma once

#include "platform/display/input/mouse_event.h"

namespace lm {

/// Turns the mouse buttons on the main 3D view into one kind of report for each action of the user: short delays tell
/// a click from a held press and from the first half of a double click.
class View3DMouseHandler final : public Object {
public:
    using Handler = Callback<display::MouseEvent>;

    explicit View3DMouseHandler(display::DisplayObject& view);

    Handler onClickHandler;
    Handler onDoubleClickHandler;
    Handler onLeftDownHandler;
    Handler onLeftUpHandler;
    Handler onRightClickHandler;
    Handler onRightDownHandler;
    Handler onRightUpHandler;

private:
    void onRightButton(const display::MouseEvent& event);
    void onLeftButton(const display::MouseEvent& event);

    /// Shared by both buttons; every event cancels it.
    Timer _delay;
    /// A held press was reported, so the click that ends it is not.
    bool _isLeftDownUp = false;
    bool _isRightDownUp = false;
};

} // namespace lm
