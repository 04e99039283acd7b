#pragma once

#include "platform/display/input/mouse_event.h"
#include "platform/gestures/adapters.h"

namespace lm::display {
class NativeStage;
}

namespace lm {

/// Feeds the native stage's fingers and left mouse button to gesture recognition; the mouse is the touch with id 0.
///
/// A device's own kind of input always works: touch where it has a touch screen, the mouse where it has none. The two
/// switches, which are the user's interaction mode, only add the other kind.
class NativeInputAdapter : public gestures::InputAdapter {
public:
    explicit NativeInputAdapter(display::NativeStage& stage, bool explicitlyHandleTouchEvents = false,
                                bool explicitlyHandleMouseEvents = false);

    /// The one made last, or null.
    static NativeInputAdapter* instance();

    /// Setting either one cancels the touches that are under way.
    bool explicitlyHandleTouchEvents() const { return _explicitTouch; }
    void setExplicitlyHandleTouchEvents(bool handles);
    bool explicitlyHandleMouseEvents() const { return _explicitMouse; }
    void setExplicitlyHandleMouseEvents(bool handles);

    void init() override;

private:
    bool handlesTouch() const;
    bool handlesMouse() const;
    template <class Input>
    void listen(const EventType<Input>& type, void (NativeInputAdapter::*handler)(const Input&), int priority = 0);

    void onTouchBegin(const display::TouchPointEvent& event);
    void onTouchMove(const display::TouchPointEvent& event);
    void onTouchEnd(const display::TouchPointEvent& event);
    void onMouseDown(const display::MouseEvent& event);
    void onMouseMove(const display::MouseEvent& event);
    void onMouseUp(const display::MouseEvent& event);
    bool isEchoOfTouch(const display::MouseEvent& event) const { return event.isFromTouch && handlesTouch(); }

    Weak<display::NativeStage> _stage;
    bool _explicitTouch;
    bool _explicitMouse;
};

} // namespace lm
