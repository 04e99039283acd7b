#pragma once

#include "platform/display/text/text_field.h"

namespace lm::display {

/// A text field of a fixed box that scrolls its lines, for text panels and consoles. Lines are counted from 0 in the
/// measuring calls and from 1 in `scrollV`, the first line in view. The HTML text reads back exactly as written; the
/// plain text is what it shows. A link whose address begins with "event:" raises LINK with the rest of the address.
class ScrollTextField : public TextField {
public:
    /// The first line in view changed, by any means.
    static constexpr EventType<> SCROLL{"scroll"};
    static constexpr EventType<QString> LINK{"link"};
    /// The user changed the text; `TextEvents::TEXT_INPUT` comes before it.
    static constexpr EventType<> CHANGE{"change"};

    ScrollTextField(double width = 100, double height = 100);

    QString htmlText() const { return isHtml() ? text() : plainText().toHtmlEscaped(); }
    void setHtmlText(const QString& html);
    /// Without markup.
    QString plainText() const { return layout().text(); }
    void setPlainText(const QString& text);
    /// Keeps HTML as HTML.
    void appendText(const QString& text);

    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;
    int numLines() const { return int(layout().lines().size()); }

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
    double lineTop(int line) const;
    double scrollOffset() const { return lineTop(scrollV() - 1); }
    void checkScroll(int before);

    int _scrollV = 1;
    bool _mouseWheelEnabled = true;
    bool _selectable = true;
    bool _multiline = true;
    QString _type = "dynamic";
};

} // namespace lm::display
