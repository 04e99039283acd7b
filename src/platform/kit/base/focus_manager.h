#pragma once

#include "platform/display/input/touch_event.h"
#include "platform/kit/base/control.h"

namespace lm::kit {

/// How a program extends keyboard focus. Each part is optional.
struct FocusPolicy {
    /// Asked about every control that could otherwise take the focus.
    std::function<bool(Control&)> accepts;
    /// The indicator that is laid over a control at its size; null for none.
    std::function<Ref<DisplayObject>(Control&)> createIndicator;
    /// Brings a control that Tab reached into view; without it, the scrollers around it move as little as they can.
    Callback<Control&> reveal;
    /// After a manager gave a control the focus.
    Callback<Control&, FocusCause> focused;
};

FocusPolicy& focusPolicy();

/// Moves the keyboard focus among the controls below one root: by Tab and Shift+Tab in the order of the tree, and by
/// taps. Managers form a stack, of which only the top one acts; when it goes, the one below restores its focus.
///
/// The stack holds a manager until it is disposed, or its root is.
class FocusManager final : public Object {
public:
    /// Switches focus management on, with a manager for the whole stage; a second call does nothing.
    static void enable(display::Stage& stage);
    static bool isEnabled();
    /// Confines the focus to a dialog or pop-up. Null while focus management is off.
    static Ref<FocusManager> push(display::Container& root);
    /// The top one, or null.
    static FocusManager* active();
    /// The one whose root is nearest above an object, or null.
    static FocusManager* of(const DisplayObject& object);
    /// The active manager's focus, or null.
    static Control* focusedControl();

    /// Use `enable` or `push`.
    explicit FocusManager(display::Container& root);

    Control* focus() const;
    /// Null clears the focus. Only `FocusCause::Keyboard` shows the indicator.
    void setFocus(Control* control, FocusCause cause = FocusCause::Code);
    /// What Tab does.
    void moveFocus(bool backwards = false);

protected:
    void onDispose() override;

private:
    void listenTo(display::Stage& stage);
    void onKeyDown(display::KeyboardEvent& event);
    void onTouch(display::TouchEvent& event);
    void collect(display::Container& container, std::vector<Control*>& found) const;
    void resume();

    Weak<display::Container> _root;
    Weak<Control> _focus;
    Weak<Control> _suspendedFocus;
};

} // namespace lm::kit
