#pragma once

#include "dialogs/modals/confirm_promise.h"
#include "platform/core/global.h"
#include "platform/core/numbers.h"
#include "platform/display/sprite.h"

namespace lm {

class HorizontalLayout;
class LMButton;
namespace display {
class KeyboardEvent;
class Quad;
class Scale9Image;
} // namespace display
namespace kit {
class Button;
class FocusManager;
} // namespace kit

/// A panel in the middle of the stage, over a dark backdrop that takes every other touch; and the program's one way to
/// tell or ask the user something. It is a modal pop-up of the root view (`kit::addPopUp`), which keeps the keyboard
/// focus inside it; on top of that, dialogs stack: one shown over another hides it until it closes, and only the one on
/// top hears Escape. The root view owns a dialog, which disposes itself when it closes.
///
/// A subclass fills `content` in `build()` and is opened with `make<Mine>(…)->show()`. Its buttons lead to one of three
/// ways out: `onConfirm`, `onCancel` and `closeMe`. Enter presses the focused button, or the default one while a
/// button does not have the focus; a focused text field keeps its Enter.
class Modal : public display::Sprite {
public:
    /// Makes the no-button of the next button row yellow.
    static inline Global<bool> YELLOW_FOR_NO_BTN;

    // Before the 2D layer has its root view on the stage these do nothing, and no callback ever runs.

    /// HTML when the message holds a link, "<br", "<b>", "<u>" or "<font". The handler runs after OK or Escape.
    static void alert(const QString& message, Callback<> closeHandler = {});
    static void htmlAlert(const QString& html, Callback<> closeHandler = {});
    /// Has no way out: the program stays unusable until it ends.
    static void blockAlert(const QString& html);
    /// The labels are "yes" and "no" unless given; a cancel label adds a third button. Escape runs `onCancel`, or
    /// without one `onNotConfirmed`.
    static void confirm(const QString& message, Callback<> onConfirm, Callback<> onNotConfirmed = {},
                        Callback<> onCancel = {}, const QString& labelConfirm = {}, const QString& labelNoConfirm = {},
                        const QString& labelCancel = {});
    /// An option text adds a check box. Null before there is a root view.
    static Ref<ConfirmPromise> confirm2(const QString& message, const QString& labelConfirm = {},
                                        const QString& labelNoConfirm = {}, const QString& labelCancel = {},
                                        const QString& optionText = {});

    /// The dialog on top, or null.
    static Modal* current();
    /// Whether any open dialog shuts the user out of the program, so that keyboard commands must rest too.
    static bool isProgramLocked();

    virtual void show(bool closeOnEscapeKey = false);
    /// Runs no callback. A second call does nothing.
    virtual void close(bool release = true);

    /// The panel's size. While unset it is that of the content, plus the padding.
    double fixedWidth() const { return _fixedWidth; }
    void setFixedWidth(double width) { _fixedWidth = width; }
    double fixedHeight() const { return _fixedHeight; }
    void setFixedHeight(double height) { _fixedHeight = height; }

    /// Runs on `onCancel`, while the dialog is still open.
    Callback<> cancelCallBack;

protected:
    void construct() override;
    void onDispose() override;

    /// The dialog is on the stage by now, so controls can be measured.
    virtual void build() {}
    /// Adds the row of buttons along the bottom. Set the fixed size first.
    virtual void layoutConfirmCancelButtons(const QString& labelNoConfirm, const QString& labelConfirm,
                                            const QString& labelCancel = {});

    /// Closes, then runs `confirmCallBack`.
    virtual void onConfirm();
    /// Runs `cancelCallBack`, then closes.
    virtual void onCancel();
    /// Closes, then runs `closeOnEscapeKeyCallback` if Escape did it and there is one, or else `closeHandler`.
    virtual void closeMe();
    /// What Escape does, for a dialog shown with `closeOnEscapeKey`: `closeMe`.
    virtual void onEscapeKey();
    /// What Enter presses while no button of the dialog has the focus: the confirming button, else the one that closes.
    virtual kit::Button* defaultButton() const;
    /// `onCancel` by Escape or by the row's third button, both of which prefer `closeOnEscapeKeyCallback`.
    void cancelAs(ConfirmPromise::Answer answer);
    /// Called with every answer, right after its callback.
    virtual void answered(ConfirmPromise::Answer) {}

    /// Another dialog covers this one, and no longer does.
    virtual void deactivate() { setVisible(false); }
    virtual void reactivate() { setVisible(true); }
    /// Releases what the dialog holds outside `content`.
    virtual void destroy() {}
    /// Overrides lay out and set the fixed size, then call the base.
    virtual void onStageResize();
    virtual bool locksProgram() const { return false; }
    bool isClosed() const { return _isClosed; }

    /// Children are placed from the panel's top left corner.
    Ref<display::Sprite> content;
    double paddingHorizontal = 0;
    double paddingVertical = 0;
    /// These run after the dialog is disposed, so it cannot be their owner itself.
    Callback<> confirmCallBack;
    Callback<> closeHandler;
    Callback<> closeOnEscapeKeyCallback;

    Ref<display::Quad> _bgr;
    Ref<LMButton> _btnClose;
    Ref<LMButton> _btnConfirm;
    Ref<HorizontalLayout> layoutCancelConfirmButtons;
    /// Keeps the focus inside the dialog while it is open; null while focus management is off.
    Weak<kit::FocusManager> _focusManager;
    bool _isClosingByEscapeKey = false;

private:
    void onKeyDown(display::KeyboardEvent& event);
    void onEnterKey(display::KeyboardEvent& event);
    void placePanel();

    Ref<display::Scale9Image> _panel;
    double _fixedWidth = Unset;
    double _fixedHeight = Unset;
    ConfirmPromise::Answer _cancellation = ConfirmPromise::Answer::NotConfirmed;
    bool _isClosed = false;
};

} // namespace lm
