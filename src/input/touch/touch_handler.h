#pragma once

#include "platform/display/display_object.h"

#include <array>
#include <vector>

namespace lm {

namespace display {
class KeyboardEvent;
class TouchEvent;
struct Touch;
} // namespace display

/// Recognises taps, long presses, hovering and the like on one display object, and passes on its change, focus, Enter
/// and Space events. Whoever makes one holds it; it does not keep its target alive.
///
///     button->touchHandler().onTap({this, &Login::submit}).onEnter({this, &Login::submit});
class TouchHandler : public Object {
public:
    /// Takes the target, or nothing.
    using Slot = Callback<display::DisplayObject&>;

    /// Raised on the target, it counts as a tap.
    static constexpr EventType<> EVENT_TYPE_FOCUS_TRIGGERER{"EVENT_TYPE_FOCUS_TRIGGERER"};

    explicit TouchHandler(display::DisplayObject* target = nullptr) { setTarget(target); }

    display::DisplayObject* target() const { return _target.get(); }
    /// The target is touchable for as long as it is the target.
    void setTarget(display::DisplayObject* target);

    TouchHandler& onTap(Slot slot) { return add(Tap, std::move(slot)); }
    /// From now on a single tap arrives only after `doubleTouchTime`.
    TouchHandler& onDoubleTap(Slot slot);
    TouchHandler& onDown(Slot slot) { return add(Down, std::move(slot)); }
    /// As a press begins, then every 30 ms while it lasts.
    TouchHandler& onPressing(Slot slot) { return add(Pressing, std::move(slot)); }
    /// Before the tap, double tap or long-press release.
    TouchHandler& onRelease(Slot slot) { return add(Release, std::move(slot)); }
    TouchHandler& onMove(Slot slot) { return add(Move, std::move(slot)); }
    TouchHandler& onLongPress(Slot slot) { return add(LongPress, std::move(slot)); }
    TouchHandler& onLongPressRelease(Slot slot) { return add(LongPressRelease, std::move(slot)); }
    /// A press left the target's bounds; its end then does nothing.
    TouchHandler& onDragOut(Slot slot) { return add(DragOut, std::move(slot)); }
    TouchHandler& onHover(Slot slot) { return add(Hover, std::move(slot)); }
    TouchHandler& onOut(Slot slot) { return add(Out, std::move(slot)); }
    TouchHandler& onChange(Slot slot) { return add(Change, std::move(slot)); }
    TouchHandler& onFocusIn(Slot slot) { return add(FocusIn, std::move(slot)); }
    TouchHandler& onFocusOut(Slot slot) { return add(FocusOut, std::move(slot)); }
    /// These two fire while the target is a control that holds the keyboard focus.
    TouchHandler& onEnter(Slot slot) { return add(Enter, std::move(slot)); }
    TouchHandler& onSpace(Slot slot) { return add(Space, std::move(slot)); }

    Millis longPressTime = 500ms;
    Millis doubleTouchTime = 300ms;
    bool doubleTouchEnabled = false;

protected:
    void onDispose() override;

private:
    // clang-format off
    enum Gesture {
        Tap, DoubleTap, Down, Hover, Out, DragOut, Move, LongPress, LongPressRelease, Pressing, Release, Change,
        FocusIn, FocusOut, Enter, Space, GestureCount
    };
    // clang-format on

    TouchHandler& add(Gesture gesture, Slot slot);
    void fire(Gesture gesture);
    void fireTap();

    void onTouch(const display::TouchEvent& event);
    void onKeyDown(const display::KeyboardEvent& event);
    void beginPress();
    void movePress(const display::Touch& touch);
    void endPress(const display::Touch& touch);
    void abandonPress();
    bool isInside(const display::Touch& touch) const;

    Weak<display::DisplayObject> _target;
    bool _targetWasTouchable = true;
    bool _isDown = false;
    bool _isHover = false;
    bool _isLongPress = false;
    bool _isWaitingForSecondTouch = false;
    Millis _touchTime{};
    Timer _longPressTimer, _singleTapTimer, _pressingTimer;
    std::array<std::vector<Slot>, GestureCount> _slots;
};

} // namespace lm
