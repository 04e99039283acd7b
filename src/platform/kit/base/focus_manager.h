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
    /// Once a dialog that a manager was pushed for stands on the stage, before anything in it takes the focus.
    Callback<display::Container&> opened;
};

FocusPolicy& focusPolicy();

/// Moves the keyboard focus among the controls below one root: by Tab and Shift+Tab in the order of the tree, and by
/// taps. Tab passes over a control that cannot be seen: off the stage, or covered by a panel drawn above it. Managers
/// form a stack, of which only the top one acts; when it goes, the one below restores its focus, and has it said.
///
/// A manager pushed for a dialog (a modal pop-up, an overlay) keeps the keys to it: they reach its own listeners, which
/// stand ahead of the pages above priority 0, its objects and its focused control, and nothing beneath it; what is
/// typed into the text field that has the native focus still reaches that field. It is said once it stands on the
/// stage, and when the keyboard had the focus beneath, its first control takes the focus unless the dialog gave it to
/// one of its own.
///
/// A manager may also hold the keyboard, for a layer that takes every press while it lasts (the busy overlay): then
/// the keys reach the dialog on top alone, whether it opened before the hold or after it (its own listeners, which
/// stand ahead of the pages above priority 0, its objects, and its focused control while nothing holds the keyboard
/// above it), and nothing beneath it; with no dialog open, no key reaches any listener. The release of a key that went
/// down before the hold still passes, so that nobody waits for it for ever.
///
/// The stack holds a manager until it is disposed, or its root is.
class FocusManager final : public Object {
public:
    /// Switches focus management on, with a manager for the whole stage; a second call does nothing.
    static void enable(display::Stage& stage);
    static bool isEnabled();
    /// Confines the focus and the keys to a dialog or pop-up, and with `holdsKeyboard` every key as well (see above);
    /// the native text focus then leaves whatever lies outside the root. Null while focus management is off.
    static Ref<FocusManager> push(display::Container& root, bool holdsKeyboard = false);
    /// Whether a manager that holds the keyboard is in the stack.
    static bool isKeyboardHeld();
    /// The top one, or null.
    static FocusManager* active();
    /// Keeps a key within reach whatever stands: no dialog or hold keeps it from the native stage's listeners that
    /// stand ahead of the dialogs (above priority 1), such as help and the switches of the reader and of the keyboard's
    /// pointer. It goes no further than those while a dialog or a hold stands.
    static void keepWithinReach(Key key);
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
    /// When a panel is built anew in place of another, the focus that lay in the former moves to the control in the
    /// same place of the new one, which must already be on the stage. It shows as it showed.
    static void carryFocus(const display::Container& former, display::Container& twin);
    /// When a panel that is no dialog has opened in place of the control that had the keyboard's focus, the panel's
    /// first control takes it, and is said.
    static void enterFocus(display::Container& panel);
    /// When such a panel closes with the focus inside it, the focus goes back to the control that had it before it
    /// went in, showing as it showed, and is said. When that one can no longer take it, the focus is cleared, and the
    /// answer is whether the keyboard had it, so that the caller can give it a place of its own.
    static bool returnFocus(const display::Container& panel);

protected:
    void onDispose() override;

private:
    void listenTo(display::Stage& stage);
    void onKeyDown(display::KeyboardEvent& event);
    /// Ahead of every listener of the native stage: takes the key while a holder is in the stack and no dialog is.
    void holdKey(display::KeyboardEvent& event);
    /// Ahead of the pages: passes the key on to the dialog on top only, while a holder is in the stack.
    void keepKeyAbove(display::KeyboardEvent& event);
    /// The top manager that neither holds the keyboard nor is the stage's own; null for none.
    static FocusManager* topDialog();
    void onTouch(display::TouchEvent& event);
    /// In the order of Tab; `evenUnseen` takes in those that cannot be seen yet.
    void collect(display::Container& container, std::vector<Control*>& found, bool evenUnseen = false) const;
    /// Gives back the focus that the manager above took; `keyboardWasAbove` when the keyboard's focus showed there.
    void resume(bool keyboardWasAbove);
    /// The first control below the container in the order of Tab, or null.
    Control* firstIn(display::Container& container, bool evenUnseen = false) const;

    Weak<display::Container> _root;
    Weak<Control> _focus;
    Weak<Control> _suspendedFocus;
    bool _suspendedShowsFocus = false;
    bool _holdsKeyboard = false;
    /// The controls that had the focus, the latest last, each once.
    std::vector<Weak<Control>> _history;
    /// Of the stage's manager: the keys held down whose press was taken, so that their release is taken too.
    std::vector<Key> _takenKeys;
};

} // namespace lm::kit
