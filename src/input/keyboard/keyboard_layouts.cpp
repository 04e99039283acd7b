/*
 * Edits a text field from key presses and keeps an arithmetic copy of its text. onKeyEvent() drops
 * what belongs to others, then raises ENTER or lets edit() change the field and rebuilds the copy
 * from the whole field. Between presses, _digitExponents remembers whether typed text goes in
 * raised, and the two exponent keys on the board are switched along with it. The numeric layout
 * alters its key elements in place, before a keyboard builds keys from them.
 */
#include "input/keyboard/keyboard_layouts.h"

#include "foundation/util/format_util.h"
#include "input/keyboard/key_controller.h"
#include "input/keyboard/ui_keyboard.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/kit/text/text_editor.h"
#include "platform/runtime/files.h"
#include "services/lang/term.h"

#include <QRegularExpression>

namespace lm {

using codec::XmlElement;

namespace {

constexpr auto Exponent = "exponent";
constexpr auto TenToX = "10^x";

/// Options, and the physical keys that move, delete, confirm or command: those are for the field and its owner.
bool isLeftToOthers(const SoftKeyboardEvent& event) {
    if (!event.keyboardEvent)
        return event.command == "options" || event.isChangeSign();
    // Control with Alt is let through, since Windows reports AltGr as both and AltGr types
    // ordinary characters.
    const Modifiers held = event.keyboardEvent->modifiers;
    return event.character.isEmpty() || !event.character.front().isPrint() || event.character.front().isSpace() ||
           (held.control && !held.alt);
}

QString expressionOf(const kit::TextEditor& field) {
    static const QRegularExpression numeral("^[-0-9.]+$");
    static const QRegularExpression trailingNumber("[0-9.]*$");
    // One character replaces one, so positions in the text still fit isSuperscriptAt().
    const QString text = QString(field.text()).replace(u',', u'.');

    QString expression;
    for (int start = 0, end = 0; start < text.size(); start = end) {
        const bool isRaised = field.isSuperscriptAt(start);
        while (end < text.size() && field.isSuperscriptAt(end) == isRaised)
            ++end;
        const QString run = text.mid(start, end - start);
        // The number at the end of the text so far becomes the base: "5×12" followed by a raised
        // "3" gives "5×pow(12,3)". A raised placeholder is no numeral and is copied as it is.
        if (isRaised && run.contains(numeral))
            expression.insert(expression.indexOf(trailingNumber), "pow(").append(',' + run + ')');
        else
            expression += run;
    }
    return expression;
}

} // namespace

KeyboardLayout::KeyboardLayout(const QString& name)
    : _layout(XmlElement::parse(runtime::readFile(":/keyboards/" + name + ".xml"))) {}

void KeyboardLayout::setInput(kit::TextEditor* input) {
    _input = input;
}

void KeyboardLayout::setBoard(UIKeyboard* board) {
    _board = board;
}

XmlElement KeyboardLayout::keyElement(const QString& command) const {
    for (const XmlElement& key : _layout.select("line/key"))
        if (key.attribute("command") == command)
            return key;
    return {};
}

void KeyboardLayout::onKeyEvent(const SoftKeyboardEvent& event) {
    const auto field = _input.lock();
    // The methods that edit() calls use _input unchecked, so a missing field must be caught here.
    if (!field || isLeftToOthers(event))
        return;
    if (event.isEnter()) {
        dispatch(SoftKeyboardEvent::ENTER);
        return;
    }
    edit(event);
    rebuildInputText();
}

void KeyboardLayout::rebuildInputText() {
    if (_input)
        _inputText = expressionOf(*_input);
}

void KeyboardLayout::edit(const SoftKeyboardEvent& event) {
    // Commands are handled before text, because their keys have a character too, by default their
    // label, which must not be typed.
    if (event.isClear())
        return clear();
    if (event.command == "delete")
        return deleteBackwards();
    if (event.isExponent() || event.isTenToX())
        return toggleExponent(event);

    // A minus may begin a number or an exponent.
    if (event.command == "." || (event.isOperator() && !event.isSubstract())) {
        if (event.isOperator() && isBlocked())
            return;
        // A point or an operator ends the exponent and locks both exponent keys until something
        // else, such as a digit, is typed.
        _digitExponents = false;
        switchTogglesOff(false);
    } else if (!_digitExponents) {
        switchTogglesOff(true);
    }
    insert(event.character, event.isOperator());
}

void KeyboardLayout::clear() {
    _digitExponents = false;
    switchTogglesOff(true);
    // The "0" is then selected, so the next digit replaces it. Until then isBlocked() holds back
    // exponents and the operators other than minus.
    _input->replaceText(0, toInt(_input->text().size()), "0");
    _input->selectAll();
}

void KeyboardLayout::deleteBackwards() {
    const int end = _input->selectionEnd();
    // A selection from 2 to 5 loses those three characters; with a bare caret at 3, the one
    // character from 2 to 3 goes.
    _input->replaceText(std::min(_input->selectionBegin(), end - 1), end, {});
}

void KeyboardLayout::toggleExponent(const SoftKeyboardEvent& event) {
    // The key has already switched itself when the event arrives, so a refused press must switch
    // it off again.
    if (isBlocked())
        return event.keyController->setIsToggled(false);

    _digitExponents = event.isToggled;
    if (auto* other = _board ? _board->getKeyByCommand(event.isExponent() ? TenToX : Exponent) : nullptr)
        other->setIsEnabled(!_digitExponents);
    if (!_digitExponents)
        return;

    int caret = _input->caretIndex();
    if (event.isTenToX()) {
        _input->replaceText(caret, caret, "×10");
        // Moves past the three characters of "×10": with "5" and the caret at 1, the raised "x"
        // goes in at 4 and is selected from 4 to 5.
        caret += 3;
    }
    // The placeholder stands selected, for the next digit to replace.
    _input->replaceText(caret, caret, event.isTenToX() ? "x" : "y", true);
    _input->selectRange(caret, caret + 1);
}

void KeyboardLayout::insert(const QString& text, bool isOperator) {
    const int begin = _input->selectionBegin();
    // A digit typed behind a finished exponent starts a new factor: 4 after a raised 3 is inserted
    // as "×4", not raised.
    const bool multiplies = !isOperator && !_digitExponents && _input->isSuperscriptAt(std::max(0, begin - 1));
    _input->replaceText(begin, _input->selectionEnd(), multiplies ? "×" + text : text, _digitExponents);
}

void KeyboardLayout::switchTogglesOff(bool enable) {
    for (const auto* command : {Exponent, TenToX}) {
        if (auto* key = _board ? _board->getKeyByCommand(command) : nullptr) {
            key->setIsToggled(false);
            key->setIsEnabled(enable);
        }
    }
}

bool KeyboardLayout::isBlocked() const {
    return _input->text().isEmpty() || _input->selectionBegin() != _input->selectionEnd();
}

void KeyboardLayout::onDispose() {
    _input = nullptr;
    _board = nullptr;
    IKeyboardController::onDispose();
}

KeyboardLayout_NUMERIC::KeyboardLayout_NUMERIC() : KeyboardLayout("numeric") {
    for (const auto* attribute : {"label", "charCode"})
        keyElement(".").setAttribute(attribute, NumberUtil::defaultDecimalSeparator());
}

void KeyboardLayout_NUMERIC::removeToggle(const QString& command) {
    const XmlElement toggle = keyElement(command);
    // Returning here keeps a second call from widening the clear key again.
    if (!toggle)
        return;
    toggle.parent().remove(toggle);
    const XmlElement clear = keyElement("clear");
    clear.setAttribute("label", term("KEYBOARD_CLEAR"));
    clear.setAttribute("width", QString::number(clear.attribute("width").toInt() + 1));
}

void KeyboardLayout_NUMERIC::showOptionsKey() {
    if (keyElement("options"))
        return;
    keyElement("0").setAttribute("width", "1");
    const XmlElement line = keyElement("0").parent();
    // Taken before the options key is appended, so the loop moves only the older keys behind it:
    // "0", "." becomes options, "0", ".".
    const auto others = line.children();
    line.appendCopy(XmlElement::parse(R"(<key command="options" icon="keyboard-icon-options" width="1" height="1"
                                              color="0x999999" backgroundColor="0xFFFFFF"/>)"));
    for (const XmlElement& key : others) {
        line.appendCopy(key);
        line.remove(key);
    }
}

} // namespace lm
