#pragma once

#include "platform/display/input/mouse_event.h"
#include "platform/display/input/pointer_path.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/input.h"

#include <array>

namespace lm::display {

class NativeStage;

/// Turns raw mouse input into the native stage's events: over and out, clicks and double clicks.
class MouseRouter {
public:
    explicit MouseRouter(NativeStage& stage) : _stage(stage) {}

    void handle(const runtime::MouseInput& input, bool isFromTouch);
    /// The next release of the left button is no click.
    void cancelClick() { _buttons[0].pressedOn = nullptr; }
    /// The cursor to show where no native object asks for one; empty for the arrow.
    void setCursorBeneath(const QString& name);
    QPointF position() const { return _input.position; }

private:
    struct Button {
        bool isDown = false;
        Weak<DisplayObject> pressedOn;
    };
    struct Click {
        Weak<DisplayObject> target;
        QPointF position;
        Millis time{};
    };

    void hover(DisplayObject* target);
    void release(DisplayObject& target);
    bool completesDoubleClick(DisplayObject& target);
    void raise(const EventName& type, DisplayObject& target, DisplayObject* related = nullptr);

    NativeStage& _stage;
    runtime::MouseInput _input;
    bool _isFromTouch = false;
    PointerPath _hovered;
    QString _cursorBeneath = runtime::cursors::ARROW;
    std::array<Button, 3> _buttons;
    Click _lastClick;
};

} // namespace lm::display
