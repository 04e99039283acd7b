/*
 * Sets text in outline fonts with Qt's text layout, one layout to a paragraph, and records each
 * resulting line with its metrics. Qt counts positions from the start of the paragraph, while
 * callers count from the start of the text, so each line remembers where its paragraph starts.
 * Painting draws the lines directly, or, for large type, through a picture that is kept between
 * frames.
 */
#include "platform/display/pixels.h"
#include "platform/display/text/fonts.h"
#include "platform/display/text/line_setter.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <deque>

namespace lm::display {
namespace {

/// Qt keeps line widths in 26.6 fixed point.
constexpr double WidestLine = 1e6;
/// In device pixels. Qt fills larger glyphs as paths in every frame, with the rough edges of multisampling, so a
/// headline is drawn into a picture once.
constexpr double LargestCachedGlyph = 60;

QTextCharFormat charFormat(const StyledText::Run& run) {
    QTextCharFormat format;
    format.setFont(outlineFont(run.format));
    format.setForeground(QColor::fromRgb(run.format.color));
    if (run.script == StyledText::Script::Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (run.script == StyledText::Script::Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

class OutlineText : public TextLayout::Lines {
public:
    OutlineText(const StyledText& styled, const TextBox& box) {
        text = styled;
        int start = 0;
        for (const QString& paragraph : text.text.split('\n')) {
            setParagraph(paragraph, start, box);
            // The 1 stands for the line break that `split` removed: in "ab\ncd" the second
            // paragraph starts at 3. An empty paragraph still gets one line from Qt.
            start += int(paragraph.size()) + 1;
        }
        alignLines(box);
    }

    double caretX(int line, int index) const override {
        return metrics[line].bounds.left() + _lines[line].line.cursorToX(index - _lines[line].paragraphStart);
    }

    int caretIndex(int line, double x) const override {
        // Keeps a far-off x from overflowing Qt's fixed-point numbers.
        const double inLine = std::clamp(x - metrics[line].bounds.left(), -WidestLine, WidestLine);
        return _lines[line].paragraphStart + _lines[line].line.xToCursor(inLine);
    }

    void paint(QPainter& painter, QPointF origin) const override {
        const QSizeF device = deviceScale(painter);
        const double scale = std::max(device.width(), device.height());
        // Size 40 at a scale of 2 is 80 device pixels and counts as a headline. The limit on the
        // area bounds the picture's memory; larger texts are drawn line by line. The size of the
        // first character decides for the whole text.
        const bool isHeadline =
            text.formatAt(0).size * scale > LargestCachedGlyph && size.width() * size.height() * scale * scale < 2e6;
        if (isHeadline)
            paintFromPicture(painter, origin, scale);
        else
            paintLines(painter, origin);
    }

private:
    struct Line {
        QTextLine line;
        int paragraphStart;
    };

    void paintFromPicture(QPainter& painter, QPointF origin, double scale) const {
        // The lines stay as the constructor left them, so the scale is all that can make the
        // picture out of date. It starts at 0, so the first call draws it.
        if (!qFuzzyCompare(scale, _pictureScale)) {
            QRectF area;
            for (const LineMetrics& line : metrics)
                area |= line.bounds;
            // Leaves a margin for parts of glyphs, such as slanted strokes, that reach outside
            // their line's bounds.
            const double overhang = text.formatAt(0).size / 4;
            area += QMarginsF(overhang, overhang, overhang, overhang);
            // Rounds outwards to whole pixels, and the corner is taken from the rounded area, so
            // that the picture is drawn back pixel for pixel in size. At a scale of 2, a left edge
            // of -10.25 is -20.5 pixels, which becomes -21 and a corner of -10.5.
            const QRect pixels = QTransform::fromScale(scale, scale).mapRect(area).toAlignedRect();
            _picture = blankImage(pixels.size());
            _pictureScale = scale;
            _pictureCorner = QPointF(pixels.topLeft()) / scale;
            QPainter picturePainter(&_picture);
            picturePainter.setRenderHint(QPainter::Antialiasing);
            picturePainter.scale(scale, scale);
            paintLines(picturePainter, -_pictureCorner);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(origin + _pictureCorner, QSizeF(_picture.size()) / scale), _picture);
    }

    void paintLines(QPainter& painter, QPointF origin) const {
        // An invalid rectangle stands for no clipping, and then no line is skipped.
        const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
        for (size_t i = 0; i < _lines.size(); ++i) {
            const QRectF bounds = metrics[i].bounds.translated(origin);
            if (visible.isValid() && (bounds.bottom() < visible.top() || bounds.top() > visible.bottom()))
                continue;
            // Colours text that has no format ranges of its own, which is the case when
            // `formatsOf` returns an empty list.
            painter.setPen(QColor::fromRgb(text.formatAt(metrics[i].start).color));
            // Puts the baseline on a whole pixel.
            _lines[i].line.draw(&painter, bounds.topLeft() + QPointF(0, metrics[i].ascent - _lines[i].line.ascent()));
        }
    }

    // Cuts the runs to one paragraph and counts from its start. For a paragraph from 10 to 20, a
    // run from 5 to 15 gives a range at 0 of length 5. The binary search needs the runs in order
    // of their start.
    QList<QTextLayout::FormatRange> formatsOf(int start, int end) const {
        QList<QTextLayout::FormatRange> formats;
        if (text.runs.size() == 1 && text.runs[0].script == StyledText::Script::Normal)
            return formats;
        auto run =
            std::ranges::partition_point(text.runs, [start](const auto& r) { return r.start + r.length <= start; });
        for (; run != text.runs.end() && run->start < end; ++run) {
            const int from = std::max(run->start, start);
            formats.append({from - start, std::min(run->start + run->length, end) - from, charFormat(*run)});
        }
        return formats;
    }

    void setParagraph(const QString& paragraph, int start, const TextBox& box) {
        const TextFormat& format = text.formatAt(start);
        // Centred and right-aligned text is also set from the left here, because `alignLines`
        // expects lines at x = 0 and moves them itself.
        QTextOption option(box.wordWrap && format.align == TextAlign::Justify ? Qt::AlignJustify
                                                                              : Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(box.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        option.setUseDesignMetrics(true);

        QTextLayout& layout = _paragraphs.emplace_back(paragraph, outlineFont(format));
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.setFormats(formatsOf(start, start + int(paragraph.size())));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Without wrapping the line is as wide as Qt can take; with it, at least 1, even in a
            // box of no width.
            line.setLineWidth(box.wordWrap ? std::clamp(*box.width, 1.0, WidestLine) : WidestLine);
            // Leading, height and ascent are all made whole, so each line's top and baseline are
            // too. With an ascent of 10.4, a descent of 3.1 and a leading of 1.6, the first line
            // is 14 high with its baseline at 10, and the second starts at 16.
            const double top = metrics.empty() ? 0 : metrics.back().bounds.bottom() + std::round(format.leading);
            const QRectF bounds(0, top, line.naturalTextWidth(), std::ceil(line.ascent() + line.descent()));
            metrics.push_back({start + line.textStart(), line.textLength(), bounds, std::round(line.ascent())});
            _lines.push_back({line, start});
        }
        layout.endLayout();
    }

    // A `QTextLine` refers to its layout, and a `QTextLayout` can be neither copied nor moved. A
    // deque grows at its end without moving what it holds.
    std::deque<QTextLayout> _paragraphs;
    std::vector<Line> _lines;
    mutable QImage _picture;
    mutable QPointF _pictureCorner;
    mutable double _pictureScale = 0;
};

} // namespace

std::shared_ptr<const TextLayout::Lines> setOutlineText(const StyledText& text, const TextBox& box) {
    return std::make_shared<OutlineText>(text, box);
}

} // namespace lm::display
