#pragma once

#include "input/keyboard/soft_keyboard_event.h"
#include "platform/codec/xml.h"
#include "platform/core/event_dispatcher.h"

namespace lm {

class UIKeyboard;
namespace kit {
class TextEditor;
}

/// What a `UIKeyboard` asks of its controller. It raises `SoftKeyboardEvent::ENTER`.
class IKeyboardController : public EventDispatcher {
public:
    /// A `layout` of `line`s of `key`s (see `KeyController`).
    virtual codec::XmlElement layout() const = 0;
    /// The field to edit; it may be null.
    virtual kit::TextEditor* input() const = 0;
    virtual void setInput(kit::TextEditor* input) = 0;
    virtual void setBoard(UIKeyboard* board) = 0;
    /// The field as arithmetic text, as of the last key: decimal points, and "pow(2,3)" for a raised exponent.
    virtual const QString& inputText() const = 0;
    virtual void setInputText(const QString& text) = 0;
    virtual void onKeyEvent(const SoftKeyboardEvent& event) = 0;
};

/// The editing that both layouts share.
class KeyboardLayout : public IKeyboardController {
public:
    codec::XmlElement layout() const override { return _layout; }
    kit::TextEditor* input() const override { return _input.get(); }
    void setInput(kit::TextEditor* input) override;
    void setBoard(UIKeyboard* board) override;
    const QString& inputText() const override { return _inputText; }
    void setInputText(const QString& text) override { _inputText = text; }
    void onKeyEvent(const SoftKeyboardEvent& event) override;

    /// Brings `inputText` up to date after the field was edited in some other way.
    void rebuildInputText();

protected:
    /// The name of a file in `assets/keyboards`.
    explicit KeyboardLayout(const QString& name);

    codec::XmlElement keyElement(const QString& command) const;
    void onDispose() override;

private:
    void edit(const SoftKeyboardEvent& event);
    void clear();
    void deleteBackwards();
    void toggleExponent(const SoftKeyboardEvent& event);
    void insert(const QString& text, bool isOperator);
    void switchTogglesOff(bool enable);
    /// The field is empty or holds a selection, so there is nothing for an operator or an exponent to follow.
    bool isBlocked() const;

    codec::XmlElement _layout;
    Weak<kit::TextEditor> _input;
    Weak<UIKeyboard> _board;
    QString _inputText;
    bool _digitExponents = false;
};

/// Digits, the decimal separator of the user's language, the four operators and two ways to enter an exponent. Change
/// the layout before you give the controller to a keyboard.
class KeyboardLayout_NUMERIC final : public KeyboardLayout {
public:
    KeyboardLayout_NUMERIC();

    /// The clear key takes the room.
    void hideExponent() { removeToggle("exponent"); }
    void hideTenToX() { removeToggle("10^x"); }
    /// Its command, "options", is left to the keyboard's listeners.
    void showOptionsKey();

    static bool commandIsOperator(const QString& command) { return SoftKeyboardEvent::isOperatorCommand(command); }

private:
    void removeToggle(const QString& command);
};

/// Digits, clear and delete.
class KeyboardLayout_SIMPLE_NUMERIC final : public KeyboardLayout {
public:
    KeyboardLayout_SIMPLE_NUMERIC() : KeyboardLayout("digits") {}
};

} // namespace lm
