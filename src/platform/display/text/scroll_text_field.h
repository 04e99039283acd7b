#pragma once

#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/sprite.h"
#include "platform/display/text/char_restriction.h"
#include "platform/display/text/text_field.h"

#include <algorithm>
#include <limits>

namespace lm::display {

/// A stretch of a text field's text in one format, from `beginIndex` up to `endIndex`.
struct TextRun {
    int beginIndex = 0;
    int endIndex = 0;
    TextFormat format = {};
    QString href = {};
    StyledText::Script script = StyledText::Script::Normal;
    /// For the character that holds a picture's place.
    std::optional<InlineImage> image = {};

    bool operator==(const TextRun&) const = default;
};

/// A text field of a fixed box that scrolls its lines, for text panels and consoles. Lines are counted from 0 in the
/// measuring calls and from 1 in `scrollV`, the first line in view. The HTML text reads back exactly as written; the
/// plain text is what it shows. A link whose address begins with "event:" raises LINK with the rest of the address.
///
/// Text added with `appendText` or `appendHtml` is set apart from what came before, so that a console that grows by
/// a message at a time pays for that message alone; setting the text anew joins it all again.
class ScrollTextField : public TextField {
public:
    /// The first line in view changed, by any means.
    static constexpr EventType<> SCROLL{"scroll"};
    static constexpr EventType<QString> LINK{"link"};
    /// The user changed the text; `TextEvents::TEXT_INPUT` comes before it.
    static constexpr EventType<> CHANGE{"change"};

    ScrollTextField(double width = 100, double height = 100);

    QString htmlText() const;
    void setHtmlText(const QString& html);
    /// Without markup.
    QString plainText() const;
    void setPlainText(const QString& text);
    /// Plain text, escaped in an HTML field.
    void appendText(const QString& text);
    /// HTML that holds its own tags; plain text in a plain field.
    void appendHtml(const QString& html);

    /// All the text, the appended parts included.
    double textHeight() const;
    double textWidth() const;

    int scrollV() const;
    void setScrollV(int line);
    /// How far the text is moved to the left, in pixels: a line wider than the box scrolls across, and the caret is
    /// kept in view as it moves past either edge. From 0 to `maxScrollH`, the widest line less the box's width.
    int scrollH() const;
    void setScrollH(int pixels);
    int maxScrollH() const;
    int maxScrollV() const;
    int bottomScrollV() const;
    int numLines() const;

    /// In local space as shown now; none for a character out of view, a line break or an index outside the text.
    std::optional<QRectF> charBoundaries(int index) const;
    int charIndexAtPoint(QPointF localPoint) const;
    int lineIndexAtPoint(QPointF localPoint) const;
    int lineIndexOfChar(int index) const;
    int lineOffset(int line) const;
    int lineLength(int line) const;
    QString lineText(int line) const;
    LineMetrics lineMetrics(int line) const;
    int firstCharInParagraph(int index) const;
    int paragraphLength(int index) const;

    /// The caret and the selection, as indices of the plain text. A selectable field selects by the mouse and the
    /// keys while it holds the native focus; an input field also takes typed text at the caret, replacing the
    /// selection. An edit of an HTML field keeps the formats of what stays, and the new text takes the format before
    /// it.
    int caretIndex() const { return std::clamp(_caret, 0, length()); }
    int selectionBeginIndex() const { return std::min(caretIndex(), std::clamp(_anchor, 0, length())); }
    int selectionEndIndex() const { return std::max(caretIndex(), std::clamp(_anchor, 0, length())); }
    QString selectedText() const;
    /// The caret goes to `end`.
    void setSelection(int begin, int end);
    void replaceSelectedText(const QString& text);
    /// Replaces the characters from `begin` up to `end` and puts the caret after the new ones.
    void replaceText(int begin, int end, const QString& text);
    /// The runs of one format each that the characters from `begin` up to `end` fall in, cut to that range: none for an
    /// empty range or one that begins after it ends. Indices are clamped to the text.
    std::vector<TextRun> textRuns(int begin = 0, int end = std::numeric_limits<int>::max()) const;
    /// The characters from `begin` up to `end` in the rich-text form of `rich_text_xml.h`, clamped as `textRuns`.
    QString xmlText(int begin = 0, int end = std::numeric_limits<int>::max()) const;
    /// Replaces the characters from `begin` up to `end` (clamped; an `end` before `begin` inserts at `begin`) with rich
    /// text, keeping its formats and paragraphs in an HTML field, and puts the caret after it. A paste is restricted
    /// and limited as the user's own is. False, and nothing changed, for rich text that cannot be read.
    bool insertXmlText(int begin, int end, const QString& richText, bool pasting = false);
    /// The display object in which the picture of an `<img>` with that id shows, or null. The program may put more in
    /// it; it lasts until the text is set anew.
    Ref<Sprite> imageReference(const QString& id) const;

    /// The number of characters of the plain text.
    int length() const { return lines().chars; }

    /// The wheel scrolls a field that is selectable and has this on.
    bool mouseWheelEnabled() const { return _mouseWheelEnabled; }
    void setMouseWheelEnabled(bool enabled) { _mouseWheelEnabled = enabled; }
    bool selectable() const { return _selectable; }
    void setSelectable(bool selectable) { _selectable = selectable; }
    /// "input" or "dynamic"; an input field takes typed text while it holds the native focus.
    const QString& type() const { return _type; }
    void setType(const QString& type) { _type = type; }
    bool multiline() const { return _multiline; }
    void setMultiline(bool multiline) { _multiline = multiline; }

    /// The characters that the user may type or paste (see `CharRestriction`); none means all. The Enter key's line
    /// break always goes in, and the program's own calls that set or replace text are never restricted.
    const std::optional<QString>& restrict() const { return _restrict; }
    void setRestrict(const std::optional<QString>& pattern);
    /// The most characters that typing and pasting may bring the text to; 0 for no limit. A longer paste is cut to
    /// what fits; a text set by the program is kept whole.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int count) { _maxChars = std::max(0, count); }

protected:
    void construct() override;
    void paint(QPainter& painter) const override;

private:
    /// One appended part, laid out below the ones before.
    struct Part {
        QString source;
        bool isHtml;
        mutable std::optional<TextLayout> layout;
    };
    /// Where each line lies, over the main text and all parts: built up part by part.
    struct Lines {
        std::vector<LineMetrics> metrics;
        /// The layout's top of each line, and where each part starts.
        std::vector<double> tops;
        std::vector<double> partTops;
        std::vector<int> partFirstLine, partFirstChar;
        int parts = 0;
        int chars = 0;
        double height = 0;
        double width = 0;
        QString key;
    };

    const TextLayout& partLayout(const Part& part) const;
    QString layoutKey() const;
    const Lines& lines() const;
    /// The part that holds a character index (−1 for the main text), and the index within it.
    std::pair<int, int> locate(int index) const;
    double lineTop(int line) const;
    double scrollOffset() const { return lineTop(scrollV() - 1); }
    /// Where the text is painted, from the field's corner.
    QPointF scrollShift() const { return {double(-scrollH()), -scrollOffset()}; }
    void checkScroll(int before);
    void clearParts();
    /// The whole text with its formats, the appended parts included.
    StyledText styledText() const;
    /// Puts styled text in place of the characters from `begin` up to `end` of the whole text, and the caret after it.
    void replaceStyled(StyledText all, int begin, int end, const StyledText& inserted);
    struct PlacedImage {
        int index;
        InlineImage image;
        Ref<Sprite> holder;
    };
    /// The pictures of the text, found anew when the text or its layout changes; a holder is kept while its picture
    /// stays.
    const std::vector<PlacedImage>& images() const;
    void startSelecting(const MouseEvent& event);
    void onEditKey(KeyboardEvent& event);
    /// What of a text the user may put in place of the selection: the allowed characters, as many as fit.
    QString admitted(const QString& text, bool isRestricted = true) const;
    /// Puts the user's text in place of the selection and tells of the change; false when nothing of it was taken.
    bool enterText(const QString& text, bool isRestricted = true);
    /// Scrolls the caret's line into view when asked.
    void moveCaret(int caret, bool extends, bool keepsInView = true);
    bool hasNativeFocus() const;
    /// The boxes of the characters from `begin` up to `end`, in the space in which the text is painted.
    std::vector<QRectF> rangeBoxes(int begin, int end) const;
    std::optional<QRectF> caretBox() const;

    std::vector<Part> _parts;
    mutable std::vector<PlacedImage> _images;
    mutable QString _imagesKey;
    mutable int _imagesParts = 0;
    mutable Lines _lines;
    int _scrollV = 1;
    int _scrollH = 0;
    std::optional<CharRestriction> _restriction;
    std::optional<QString> _restrict;
    int _maxChars = 0;
    int _anchor = 0;
    int _caret = 0;
    Listener _selectMove, _selectEnd, _outsideDown;
    bool _mouseWheelEnabled = true;
    bool _selectable = true;
    bool _multiline = true;
    QString _type = "dynamic";
};

} // namespace lm::display
