#pragma once

#include "platform/display/text/styled_text.h"

#include <QRectF>

#include <memory>
#include <optional>

class QPainter;

namespace lm::display {

struct LineMetrics {
    /// The line's characters, without the line break.
    int start = 0;
    int length = 0;
    /// Around the visible text: trailing blanks and the leading are left out.
    QRectF bounds = {};
    double ascent = 0;
};

struct TextLink {
    QString href;
    int start = 0;
    int length = 0;
};

/// The box in which text is set.
struct TextBox {
    /// Lines are aligned within this width; without one, within the widest line.
    std::optional<double> width = {};
    /// Breaks lines at `width`, between words where it can.
    bool wordWrap = false;
};

/// Text set into lines: what it measures, where each character is, and how to draw it. Immutable and cheap to copy.
/// The origin is the top left corner of the box; there is no gutter. Indices count UTF-16 units of `text()`.
/// A bitmap font (named by the base format) draws the whole text in the base format.
class TextLayout {
public:
    TextLayout();
    TextLayout(const QString& plainText, const TextFormat& format, const TextBox& box = {});
    explicit TextLayout(const StyledText& text, const TextBox& box = {});

    /// The text as shown, without markup.
    const QString& text() const;
    /// With its formats, a picture's character in the one that makes the picture's room.
    const StyledText& styledText() const;
    /// The widest line by the height of all lines, rounded up. An empty text is 0 wide and one line high.
    QSizeF size() const;
    /// From the top to the first line's baseline.
    double baseline() const;
    /// Never empty.
    const std::vector<LineMetrics>& lines() const;
    /// The line on which the caret stands at an index.
    int lineAt(int index) const;

    /// The box of one character; none outside the text and for a line break.
    std::optional<QRectF> charBounds(int index) const;
    /// The caret before the character at an index (clamped to 0 ... length): no width, as high as its line.
    QRectF caretBounds(int index) const;
    /// The caret index nearest to a point.
    int caretIndexAt(QPointF point) const;
    /// One box for each line that the characters from `start` up to `end` touch: a selection, a link.
    std::vector<QRectF> rangeBounds(int start, int end) const;
    /// The same, of only the lines that cross `within`: what a view of a long text shows of a selection in it, at
    /// the cost of those lines alone.
    std::vector<QRectF> rangeBounds(int start, int end, const QRectF& within) const;

    std::vector<TextLink> links() const;
    /// The address of the link under a point, or an empty text.
    QString linkAt(QPointF point) const;

    /// Draws with the box's corner at `origin`. Snapping moves it to the nearest device pixel.
    void paint(QPainter& painter, QPointF origin = {}, bool snapToPixels = true) const;

    /// The lines of one kind of font; see line_setter.h.
    class Lines;

private:
    std::vector<QRectF> boxesBetween(int start, int end, double top, double bottom) const;

    std::shared_ptr<const Lines> _lines;
};

} // namespace lm::display
