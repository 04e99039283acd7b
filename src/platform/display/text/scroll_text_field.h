#pragma once

#include "platform/display/text/text_field.h"

namespace lm::display {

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
    void checkScroll(int before);
    void clearParts();

    std::vector<Part> _parts;
    mutable Lines _lines;
    int _scrollV = 1;
    bool _mouseWheelEnabled = true;
    bool _selectable = true;
    bool _multiline = true;
    QString _type = "dynamic";
};

} // namespace lm::display
