/*
 * Edits text with a caret, selection, superscript flags, undo and input-method composition, and
 * paints it. Typed and pasted text goes through enter(), which normalises it and cuts it to the
 * room left, then replaceText(), which records an undo step; every change of content ends in
 * commit(). The layout is built from shownText(), in which the composition sits at the caret, so
 * layout indexes beyond the caret can differ from those of the text. Code that reads the layout
 * after an edit must validate first.
 */
#include "platform/kit/text/text_editor.h"

#include "platform/display/native_stage.h"
#include "platform/display/pixels.h"
#include "platform/runtime/desktop.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace lm::kit {

using display::KeyboardEvent;
using display::StyledText;
using display::TextEvents;
using display::TextLayout;

namespace {

constexpr Millis BlinkInterval = 500ms;
constexpr std::size_t MostUndoSteps = 100;
constexpr double SelectionAlpha = 0.35;

} // namespace

TextEditor::TextEditor() {
    setTouchable(false);
    on(KeyboardEvent::EDIT_KEY, this, &TextEditor::onEditKey);
    on(TextEvents::TEXT_INPUT, this, &TextEditor::enter);
    // The composition is kept apart from the text and merely shown at the caret, so it raises no
    // CHANGE and leaves no undo step.
    on(TextEvents::COMPOSITION, this, [this](const QString& text) {
        if (_isEditable)
            update(_composition, text, Invalid::Data);
    });
    on(TextEvents::FOCUS_GAINED, this, [this] { setIsEditing(true); });
    on(TextEvents::FOCUS_LOST, this, [this] { setIsEditing(false); });
}

TextFormat& TextEditor::editFormat() {
    _format = format();
    return edit(*_format, Invalid::Style);
}

// The room is measured as if all of the present text were replaced. Setting the same text again
// keeps the undo history; other text clears it. The caret stays where it was during editing, or
// moves to the new end if the text is shorter: from 8 to 5 for five characters.
void TextEditor::setText(const QString& whole) {
    setIsFull(false);
    const QString text = whole.left(roomFor(whole, 0, length()));
    if (text == _text)
        return;
    _undoSteps.clear();
    _redoSteps.clear();
    const int end = static_cast<int>(text.size());
    commit({text, std::vector<bool>(end), _isEditing && !_text.isEmpty() ? std::min(_caret, end) : end});
}

// Unlike setText(), this keeps the undo history and does not cut the text to the room.
void TextEditor::correctText(const QString& text) {
    if (text == _text)
        return;
    const int end = static_cast<int>(text.size());
    commit({text, std::vector<bool>(end), _isEditing && !_text.isEmpty() ? std::min(_caret, end) : end});
}

void TextEditor::setHtmlText(const QString& html) {
    const StyledText styled = StyledText::fromHtml(html, format());
    // Of the HTML's styling just the superscript is kept, as one flag per character. The flags are
    // cut to the same length as the text.
    std::vector<bool> raised(styled.text.size());
    for (const auto& run : styled.runs)
        std::fill_n(raised.begin() + run.start, run.length, run.script == StyledText::Script::Super);
    setIsFull(false);
    const qsizetype kept = roomFor(styled.text, 0, length());
    raised.resize(kept);
    commit({styled.text.left(kept), std::move(raised), static_cast<int>(kept)});
}

// Out-of-range positions are clamped, the start first, so that the end cannot lie before it.
void TextEditor::replaceText(int start, int end, const QString& text, bool isSuperscript) {
    start = std::clamp(start, 0, length());
    end = std::clamp(end, start, length());
    if (end > start)
        setIsFull(false);
    // Text and flags are edited alike, which keeps one flag for each character. The caret lands
    // behind the inserted text.
    Snapshot next{_text, _raised, start + static_cast<int>(text.size())};
    next.text.replace(start, end - start, text);
    next.raised.insert(next.raised.erase(next.raised.begin() + start, next.raised.begin() + end), text.size(),
                       isSuperscript);
    // The state before the edit is stored, dropping the oldest step at the limit. Redo steps
    // belong to the text as it was, so a new edit discards them.
    if (next.text != _text) {
        if (_undoSteps.size() == MostUndoSteps)
            _undoSteps.erase(_undoSteps.begin());
        _undoSteps.push_back({_text, _raised, _caret});
        _redoSteps.clear();
    }
    commit(std::move(next));
}

bool TextEditor::isSuperscriptAt(int index) const {
    return index >= 0 && index < length() && _raised[index];
}

void TextEditor::commit(Snapshot next) {
    // Compared before the moves below overwrite the old state. The selection is clamped to the new
    // length, so it follows the text, and CHANGE comes last so that listeners see everything in
    // place.
    const bool differs = next.text != _text || next.raised != _raised;
    _text = std::move(next.text);
    _raised = std::move(next.raised);
    selectRange(next.caret, next.caret);
    invalidate(Invalid::Data);
    if (differs)
        dispatch(CHANGE);
}

void TextEditor::selectRange(int anchor, int caret) {
    _anchor = std::clamp(anchor, 0, length());
    _caret = std::clamp(caret, 0, length());
    restartBlink();
    invalidate(Invalid::Selection);
}

void TextEditor::enter(QString text) {
    if (!_isEditable)
        return;
    update(_composition, {}, Invalid::Data);
    // The pair goes first; otherwise "\r\n" would become two line breaks. Tabs turn into spaces
    // before control characters are removed, or they would vanish.
    text.replace("\r\n", "\n").replace(u'\r', u'\n').replace(u'\t', u' ');
    if (!_isMultiline)
        text.replace(u'\n', u' ');
    text.removeIf([](QChar character) { return character.category() == QChar::Other_Control && character != u'\n'; });
    if (text.isEmpty())
        return;
    // A selection that the entry replaces is gone whether the entry fits or not.
    if (_anchor != _caret)
        setIsFull(false);
    const int start = selectionBegin(), end = selectionEnd();
    // Once an entry was cut short, more typing at the end is refused, even a narrower character
    // that would fit, until text is removed or replaced.
    const qsizetype room = _isFull && start == end && end == length() ? 0 : roomFor(text, start, end);
    if (room > 0)
        replaceText(selectionBegin(), selectionEnd(), text.left(room));
    if (room < text.size())
        setIsFull(true);
}

// Answers how many leading QChars of the entry can replace the given range.
qsizetype TextEditor::roomFor(const QString& entry, int start, int end) const {
    if (_maxChars <= 0 && !_fits)
        return entry.size();
    // With a limit of 10, a length of 8 and 3 characters replaced, 10 - 8 + 3 = 5 may come in.
    const qsizetype most = _maxChars > 0 ? std::max(0, _maxChars - length() + end - start) : entry.size();
    const auto fits = [&](qsizetype count) {
        QString next = _text;
        return _fits(next.replace(start, end - start, entry.left(count)));
    };
    // The usual case, an entry that fits whole, costs a single trial.
    if (entry.size() <= most && (!_fits || fits(entry.size())))
        return entry.size();
    // Only whole characters, as the eye sees them, are taken, and none beyond the most characters.
    std::vector<qsizetype> cuts{0};
    // The finder answers -1 past the last boundary, which ends the loop.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, entry);
    while (finder.toNextBoundary() > 0 && finder.position() <= most)
        cuts.push_back(finder.position());
    if (!_fits || fits(cuts.back()))
        return cuts.back();
    // cuts[low] fits (nothing always does), cuts[high] does not.
    std::size_t low = 0, high = cuts.size() - 1;
    // Halving relies on a shorter piece fitting wherever a longer one does. A hundred cuts take
    // about seven trials. With no cut but 0 the loop is skipped and the answer is 0.
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (fits(cuts[middle]) ? low : high) = middle;
    }
    return cuts[low];
}

void TextEditor::setIsFull(bool isFull) {
    if (std::exchange(_isFull, isFull) != isFull)
        dispatch(FULL_CHANGE);
}

void TextEditor::erase(int towards) {
    if (!_isEditable)
        return;
    // A selection is erased as it is; `towards` counts when there is none.
    const int other = _anchor != _caret ? _anchor : towards;
    replaceText(std::min(_caret, other), std::max(_caret, other), {});
}

// Serves undo and redo with the two lists swapped. It goes to commit() directly, since
// replaceText() would record a new step and clear the redo list.
void TextEditor::undo(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
    if (from.empty() || !_isEditable)
        return;
    to.push_back({_text, _raised, _caret});
    setIsFull(false);
    Snapshot step = std::move(from.back());
    from.pop_back();
    commit(std::move(step));
}

void TextEditor::onEditKey(KeyboardEvent& event) {
    const Modifiers modifiers = event.modifiers;
    // Control with Alt is how some systems report the key that types a keyboard's third level.
    if (modifiers.control && !modifiers.alt && runShortcut(event.key, modifiers.shift))
        return event.preventDefault();

    // With Shift the anchor stays and the selection grows or shrinks; without it both ends move
    // together.
    if (const auto caret = caretAfter(event.key, modifiers))
        selectRange(modifiers.shift ? _anchor : *caret, *caret);
    else if (event.key == Key::Backspace || event.key == Key::Delete)
        erase(boundary(_caret, event.key == Key::Delete ? 1 : -1, modifiers.control));
    else if (event.key != Key::Enter && event.key != Key::NumpadEnter)
        return;
    else if (!_isMultiline)
        dispatch(ENTER);
    else if (!modifiers.control)
        enter("\n");
    // Reached for handled keys; others return above and keep their default action.
    event.preventDefault();
}

bool TextEditor::runShortcut(Key key, bool shift) {
    switch (key) {
    case Key::A: selectAll(); break;
    case Key::C:
    case Key::X:
        // Masked text is not copied or cut, but the shortcut still counts as handled.
        if (_isMasked || _anchor == _caret)
            break;
        runtime::desktop().setClipboardText(_text.mid(selectionBegin(), selectionEnd() - selectionBegin()));
        if (key == Key::X)
            erase(_caret);
        break;
    case Key::V: enter(runtime::desktop().clipboardText()); break;
    case Key::Y: undo(_redoSteps, _undoSteps); break;
    case Key::Z: shift ? undo(_redoSteps, _undoSteps) : undo(_undoSteps, _redoSteps); break;
    default: return false;
    }
    return true;
}

std::optional<int> TextEditor::caretAfter(Key key, Modifiers modifiers) {
    // Without Shift an arrow key leaves a selection at its edge instead of taking a step: from 2
    // to 5 selected, Left goes to 2 and Right to 5.
    const bool collapses = _anchor != _caret && !modifiers.shift;
    if (key == Key::Left)
        return collapses ? selectionBegin() : boundary(_caret, -1, modifiers.control);
    if (key == Key::Right)
        return collapses ? selectionEnd() : boundary(_caret, 1, modifiers.control);
    if (key != Key::Home && key != Key::End && key != Key::Up && key != Key::Down)
        return {};

    // The keys below read lines from the layout, which may be older than the last edit.
    validate();
    const auto& lines = _layout.lines();
    const int line = _layout.lineAt(_caret);
    if (key == Key::Home)
        return modifiers.control ? 0 : lines[line].start;
    // A point well beyond the line's right edge is looked up, which lets the layout name the last
    // caret place on that line.
    if (key == Key::End)
        return modifiers.control ? length()
                                 : _layout.caretIndexAt(
                                       {lines[line].bounds.right() + actualWidth(), lines[line].bounds.center().y()});
    // Up from the first line goes to the start of the text, Down from the last to its end.
    const int next = line + (key == Key::Up ? -1 : 1);
    if (next < 0 || next >= std::ssize(lines))
        return next < 0 ? 0 : length();
    return _layout.caretIndexAt({caretBounds().x(), lines[next].bounds.center().y()});
}

int TextEditor::boundary(int from, int step, bool byWord) const {
    const int end = step < 0 ? 0 : length();
    if (byWord) {
        // Stopping at words would give away where they lie in masked text, so the caret goes all
        // the way.
        if (_isMasked)
            return end;
        const auto isWordAhead = [&] { return _text[step < 0 ? from - 1 : from].isLetterOrNumber(); };
        // First what is not a word is skipped, then the word. In "one two", going back from 7
        // stops at 4 and going forward from 3 stops at 7. The end is tested before the character
        // is read, which keeps the index in range.
        for (const bool skipsWord : {false, true})
            while (from != end && isWordAhead() == skipsWord)
                from += step;
        return from;
    }
    // Steps by whole visible characters, so a surrogate pair or a letter with combining marks is
    // not split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, _text);
    finder.setPosition(from);
    const auto found = static_cast<int>(step < 0 ? finder.toPreviousBoundary() : finder.toNextBoundary());
    return found < 0 ? end : found;
}

void TextEditor::follow(const display::Touch& touch, Modifiers modifiers) {
    validate();
    // The scroll turns the touch into layout coordinates. The layout may also hold a composition,
    // so its index can exceed the text's length.
    const int index = std::min(_layout.caretIndexAt(touch.locationIn(this) + _scroll), length());
    if (touch.tapCount > 2) {
        selectAll();
    } else if (touch.tapCount == 2) {
        // Starting one further on makes a tap just before a word's first letter pick that word: in
        // "one two", index 4 becomes 5, goes back to 4, and the selection runs to 7.
        const int start = boundary(std::min(index + 1, length()), -1, true);
        selectRange(start, boundary(start, 1, true));
    } else {
        // A new press sets the anchor; moving on, or pressing with Shift, extends from the old
        // one.
        selectRange(touch.phase == display::TouchPhase::Began && !modifiers.shift ? index : _anchor, index);
    }
}

void TextEditor::setIsEditing(bool isEditing) {
    _isEditing = isEditing;
    // The text is set into lines again only when a composition ends here: without one it shows as it did, and a long
    // text costs its whole length to set, at every focus that comes and goes (a dialog, the busy overlay).
    invalidate(_composition.isEmpty() ? Invalid::Selection : Invalid::Data);
    _composition.clear();
    restartBlink();
    validate();
}

// The caret shows at once and its interval starts afresh, so it does not blink out while it is
// being moved.
void TextEditor::restartBlink() {
    _blink.cancel();
    changeLook(_showsCaret, _isEditing);
    if (_isEditing)
        _blink = every(BlinkInterval, [this] { changeLook(_showsCaret, !_showsCaret); });
}

StyledText TextEditor::shownText() const {
    QString text = _text;
    text.insert(_caret, _composition);
    // Filling keeps the length, so the indexes below still match the flags.
    if (_isMasked)
        text.fill(u'•');
    StyledText styled = StyledText::plain(text, format());
    styled.runs.clear();
    const int composedEnd = _caret + static_cast<int>(_composition.size());
    // Each character is raised, underlined as composed, or plain; a run takes the characters alike that follow.
    const auto lookAt = [&](int index) {
        const bool isComposed = index >= _caret && index < composedEnd;
        // Behind the composition, indexes shift back to the text's own: with the caret at 2 and
        // three characters composed, shown index 5 reads flag 2.
        const bool isRaised = !isComposed && _raised[index < _caret ? index : index - _composition.size()];
        return std::pair(isRaised ? StyledText::Script::Super : StyledText::Script::Normal,
                         isComposed || styled.base.underline);
    };
    const int length = static_cast<int>(text.size());
    for (int start = 0, end = 0; start < length; start = end) {
        const auto look = lookAt(start);
        while (++end < length && lookAt(end) == look) {
        }
        StyledText::Run run{start, end - start, styled.base, look.first};
        run.format.underline = look.second;
        styled.runs.push_back(run);
    }
    return styled;
}

QRectF TextEditor::caretBounds() const {
    // During a composition the caret is shown behind it.
    QRectF bounds = _layout.caretBounds(_caret + static_cast<int>(_composition.size()));
    // A size of 40 gives 2.5, rounded to 3; small sizes get at least 1.
    bounds.setWidth(std::max(1.0, roundHalfUp(format().size / 16)));
    return bounds;
}

void TextEditor::scrollToCaret() {
    const QRectF caret = caretBounds();
    const auto along = [](double scroll, double from, double to, double content, double view) {
        // Moves just far enough to show the caret: with a view of 100 and a caret from 149 to 150,
        // the scroll goes from 0 to 50. The clamp then stops it at the ends of the content.
        scroll = std::min(std::max(scroll, to - view), from);
        return std::clamp(scroll, 0.0, std::max(0.0, content - view));
    };
    // Leaves room for the caret behind the last character, which the text's own width does not
    // include.
    const double contentWidth = std::max(_layout.size().width() + caret.width(), caret.right());
    _scroll.setX(_isMultiline ? 0 : along(_scroll.x(), caret.left(), caret.right(), contentWidth, actualWidth()));
    _scroll.setY(_isMultiline ? along(_scroll.y(), caret.top(), caret.bottom(), _layout.size().height(), actualHeight())
                              : 0);
}

void TextEditor::draw() {
    if (isInvalid(Invalid::Data | Invalid::Style | Invalid::Size)) {
        const StyledText text = shownText();
        // Lines that wrap at the width are set once, at it: the text set on one line first would cost as much again.
        const bool wraps = _isMultiline && isSet(explicitWidth());
        _layout = wraps ? TextLayout(text, {explicitWidth(), true}) : TextLayout(text);
        // Text narrower than a set width is laid out again within that width; wider text stays on
        // its long lines and scrolls.
        if (!wraps && isSet(explicitWidth()) && _layout.size().width() < explicitWidth())
            _layout = TextLayout(text, {explicitWidth(), false});
        setMeasuredSize(_layout.size());
    }
    if (_isEditing && stage()) {
        scrollToCaret();
        // The native caret is given in the editor's space, hence the shift by the scroll just
        // computed. When not editing, the text goes back to its start.
        stage()->nativeStage().setTextCaret(caretBounds().translated(-_scroll), _isMasked);
    } else {
        _scroll = {};
    }
    requestRedraw();
}

std::optional<QRectF> TextEditor::paintedBounds() const {
    // A caret at the end of a full line lies past the right edge, so the painted area is wider by
    // the caret.
    return localBounds().adjusted(0, 0, caretBounds().width(), 0);
}

void TextEditor::paint(QPainter& painter) const {
    painter.save();
    painter.setClipRect(*paintedBounds(), Qt::IntersectClip);
    painter.translate(-_scroll);
    // Of a long text only the lines in view: a selection of all of it spans thousands.
    if (_isEditing)
        for (const QRectF& box : _layout.rangeBounds(selectionBegin(), selectionEnd(), painter.clipBoundingRect()))
            painter.fillRect(display::snapped(painter, box), display::toColor(_selectionColor, SelectionAlpha));
    // Painted over the selection and under the caret, which shows just when nothing is selected.
    _layout.paint(painter);
    if (_showsCaret && _anchor == _caret)
        painter.fillRect(display::snapped(painter, caretBounds()), display::toColor(format().color));
    painter.restore();
}

} // namespace lm::kit
