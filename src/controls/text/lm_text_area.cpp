#include "controls/text/lm_text_area.h"

#include "platform/display/text/shown_text.h"

#include <QRegularExpression>

namespace lm {

namespace {

/// Never leaves half of a surrogate pair.
QString firstCharacters(const QString& text, qsizetype count) {
    return text.left(count > 0 && count < text.size() && text[count].isLowSurrogate() ? count - 1 : count);
}

} // namespace

LMTextArea::LMTextArea(double fontSize, Rgb fontColor, bool bold, bool showBorder, display::TextAlign textAlign,
                       bool showKeyboardIcon)
    : LMInput(fontSize, fontColor, false, showKeyboardIcon), _bold(bold), _showBorder(showBorder) {
    setFormats(size(), fontColor, promptColor(), bold);
    setTextAlign(textAlign);
    if (!showBorder)
        setBackgrounds("skin-white", "skin-white");
    textEditor().setIsMultiline(true);
    textEditor().on(display::KeyboardEvent::EDIT_KEY, this,
                    [this](const display::KeyboardEvent& event) { dispatchEvent(display::KeyboardEvent(event)); });
    textEditor().setLimit([this](const QString& text) { return keepsWhole(text); });
}

void LMTextArea::setMaxLines(int count) {
    _maxLines = std::max(0, count);
    updatePreprocessing();
}

void LMTextArea::setValidateHandler(Validator handler) {
    _validateHandler = std::move(handler);
    updatePreprocessing();
}

void LMTextArea::addListener(const Weak<Object>& listener, const QString& property, const QString& applyVariable) {
    _listeners.addListener(listener, property, applyVariable);
}

void LMTextArea::removeListener(const Weak<Object>& listener, const QString& property) {
    _listeners.removeListener(listener, property);
}

void LMTextArea::setTextAlign(display::TextAlign align) {
    textEditor().editFormat().align = align;
    promptRenderer().editFormat().align = align;
}

void LMTextArea::draw() {
    LMInput::draw();
    // The lines of a text are known only at the area's width, which its first layout gives it.
    if (_maxLines > 0 && !std::exchange(_isLaidOut, true))
        textEditor().correctText(withinLineLimit(text()));
}

void LMTextArea::onDispose() {
    _validateHandler = nullptr;
    _listeners.destroy();
    LMInput::onDispose();
}

void LMTextArea::updatePreprocessing() {
    if (_maxLines > 0 || _validateHandler)
        on(CHANGE, this, &LMTextArea::preprocess);
    else
        off(CHANGE, this, &LMTextArea::preprocess);
}

void LMTextArea::preprocess() {
    // What the checks correct of an edit leaves the editor as full as the edit did.
    if (_validateHandler)
        textEditor().correctText(_validateHandler(text()));
    if (_maxLines > 0 && isInitialized()) {
        validate();
        textEditor().correctText(withinLineLimit(text()));
    }
    _listeners.informListeners("text");
}

bool LMTextArea::keepsWhole(const QString& text) {
    if (_maxLines <= 0 || !isInitialized())
        return true;
    validate();
    // The line limit may close up white space, which loses nothing that was typed.
    const auto shown = [](QString text) {
        text.removeIf([](QChar character) { return character.isSpace(); });
        return text;
    };
    const QString checked = _validateHandler ? _validateHandler(text) : text;
    return shown(withinLineLimit(checked)) == shown(checked);
}

QString LMTextArea::withinLineLimit(const QString& whole) const {
    static const QRegularExpression spaces(" +"), breaks("[\r\n]"), whiteSpace("\\s+");
    const auto wrapped = [this](const QString& plain) {
        return display::TextLayout(plain, textEditor().format(), {textEditor().actualWidth(), true});
    };

    // Even a one-line area takes in a second line, as far as that fits behind the first.
    const auto lastLine = static_cast<std::size_t>(std::max(2, _maxLines) - 1);
    // A text set by code may be of any length: only the beginning that a line more than the limit could hold is set
    // into lines, as nothing after it is kept.
    const display::TextRoom room{
        int(lastLine) + 2, display::charactersAcross(textEditor().actualWidth(), textEditor().format().size), true};
    const QString text = display::shownPart(whole, room, QString());
    const auto lines = wrapped(text).lines();
    QString kept;
    for (std::size_t i = 0; i < lines.size() && i <= lastLine; ++i) {
        QString line = text.mid(lines[i].start, i + 1 < lines.size() ? lines[i + 1].start - lines[i].start : -1);
        kept += i < lastLine ? line.replace(spaces, " ") : line.remove(breaks).replace(whiteSpace, " ");
    }
    while (!kept.isEmpty() && wrapped(kept).lineAt(static_cast<int>(kept.size()) - 1) >= _maxLines)
        kept = firstCharacters(kept, kept.size() - 1);
    return kept;
}

} // namespace lm
