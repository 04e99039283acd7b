#pragma once

#include "platform/display/input/touch_event.h"
#include "platform/kit/text/text_renderer.h"

namespace lm::kit {

/// The editable text inside a `TextInput`: caret, selection, clipboard, undo, input methods and masking. It edits while
/// it is the native stage's focus. Indices count UTF-16 units and are kept within the text.
///
/// Single characters can be raised as an exponent; typed text never is.
class TextEditor : public Control {
public:
    /// Enter in a single-line editor.
    static constexpr EventType<> ENTER{"enter"};
    /// `isFull()` changed.
    static constexpr EventType<> FULL_CHANGE{"fullChange"};

    /// Answers whether a text keeps within the owner's limits.
    using Limit = std::function<bool(const QString&)>;

    TextEditor();

    const QString& text() const { return _text; }
    /// Raises CHANGE like any edit, and keeps as much of the text's beginning as fits within `maxChars` and the limit,
    /// as a paste does. The box is no longer full.
    void setText(const QString& text);
    /// For an owner that reshapes what an edit left (its spaces, its case): like `setText`, but the undo steps and
    /// whether the box is full stay as they were.
    void correctText(const QString& text);
    /// Takes the characters of some HTML, and which of them are superscript, as far as they fit as `setText` does.
    void setHtmlText(const QString& html);
    /// Replaces the characters from `start` up to `end` and puts the caret after the new ones.
    void replaceText(int start, int end, const QString& text, bool isSuperscript = false);
    /// False outside the text.
    bool isSuperscriptAt(int index) const;

    bool hasFormat() const { return _format.has_value(); }
    TextFormat format() const { return _format.value_or(TextFormat{}); }
    void setFormat(const TextFormat& format) { update(_format, format, Invalid::Style); }
    TextFormat& editFormat();
    void setSelectionColor(Rgb color) { changeLook(_selectionColor, color); }

    /// Wraps its lines and takes Enter as a line break.
    bool isMultiline() const { return _isMultiline; }
    void setIsMultiline(bool isMultiline) { update(_isMultiline, isMultiline, Invalid::Style); }
    /// Masks the text and keeps it from the clipboard and from input methods.
    bool displayAsPassword() const { return _isMasked; }
    void setDisplayAsPassword(bool isMasked) { update(_isMasked, isMasked, Invalid::Style); }
    bool isEditable() const { return _isEditable; }
    void setIsEditable(bool isEditable) { _isEditable = isEditable; }
    /// Limits what the user enters; 0 for no limit.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int count) { _maxChars = std::max(0, count); }
    /// Asked of every text that an entry would make, besides `maxChars`. What the user types or pastes is taken only
    /// as far as it keeps within both, from its beginning: a key that would not fit is refused whole, a paste keeps as
    /// much of its beginning as fits. A text that fits should still fit with less of the entry.
    void setLimit(Limit fits) { _fits = std::move(fits); }
    /// From an entry that found no room until something is removed or a text is set. Meanwhile whatever would add to
    /// the end is refused unasked: a narrow letter may still fit where a wide one did not, and taking it would leave a
    /// word with letters missing.
    bool isFull() const { return _isFull; }

    int selectionBegin() const { return std::min(_anchor, _caret); }
    int selectionEnd() const { return std::max(_anchor, _caret); }
    int caretIndex() const { return _caret; }
    void selectRange(int anchor, int caret);
    void selectAll() { selectRange(0, length()); }

    bool isEditing() const { return _isEditing; }
    /// Whether anything shows, text that is still being composed included.
    bool isEmpty() const { return _text.isEmpty() && _composition.isEmpty(); }
    /// The lines as last drawn.
    const display::TextLayout& layout() const { return _layout; }
    /// Places the caret, drags a selection, or selects a word on a double tap.
    void follow(const display::Touch& touch, Modifiers modifiers);

protected:
    void draw() override;
    void paint(QPainter& painter) const override;
    /// Its box and the caret beyond its end, to which it clips what it paints.
    std::optional<QRectF> paintedBounds() const override;

private:
    struct Snapshot {
        QString text;
        std::vector<bool> raised;
        int caret = 0;
    };

    int length() const { return static_cast<int>(_text.size()); }
    void commit(Snapshot next);
    void enter(QString text);
    /// How much of the beginning of an entry in place of the characters from `start` up to `end` keeps within the
    /// limits, in whole characters.
    qsizetype roomFor(const QString& entry, int start, int end) const;
    void setIsFull(bool isFull);
    void erase(int towards);
    void undo(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
    void onEditKey(display::KeyboardEvent& event);
    bool runShortcut(Key key, bool shift);
    std::optional<int> caretAfter(Key key, Modifiers modifiers);
    int boundary(int from, int step, bool byWord) const;
    void setIsEditing(bool isEditing);
    void restartBlink();
    display::StyledText shownText() const;
    QRectF caretBounds() const;
    void scrollToCaret();

    QString _text;
    std::vector<bool> _raised;
    QString _composition;
    std::vector<Snapshot> _undoSteps;
    std::vector<Snapshot> _redoSteps;
    std::optional<TextFormat> _format;
    Limit _fits;
    display::TextLayout _layout;
    QPointF _scroll;
    Timer _blink;
    Rgb _selectionColor = 0x3390FF;
    int _anchor = 0;
    int _caret = 0;
    int _maxChars = 0;
    bool _isMultiline = false;
    bool _isMasked = false;
    bool _isEditable = true;
    bool _isEditing = false;
    bool _showsCaret = false;
    bool _isFull = false;
};

} // namespace lm::kit
