/*
 * Turns styled text into measured lines and answers questions about them: sizes, carets, character
 * boxes and links. The constructor picks a bitmap or an outline setter, whose `Lines` result
 * serves all later queries and painting. Queries first find a line by its start index or its
 * height, then ask `Lines` for positions across it. Both kinds of lookup rely on lines being
 * ordered by start and from top to bottom.
 */
#include "platform/display/text/text_layout.h"

#include "platform/display/pixels.h"
#include "platform/display/text/bitmap_font.h"
#include "platform/display/text/fonts.h"
#include "platform/display/text/line_setter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lm::display {

// Needs at least one line, as it reads the last one's bottom. The size is taken from line widths
// before anything moves, since without a box width the widest line is what the others align
// against.
void TextLayout::Lines::alignLines(const TextBox& box) {
    double widest = 0;
    for (const LineMetrics& line : metrics)
        widest = std::max(widest, line.bounds.width());
    size = QSizeF(std::ceil(widest), std::ceil(metrics.back().bounds.bottom()));

    for (LineMetrics& line : metrics) {
        const double spare = box.width.value_or(size.width()) - line.bounds.width();
        // The format at a line's first character aligns the whole line; left and justified lines
        // are not moved here.
        const TextAlign align = text.formatAt(line.start).align;
        // Rounding down keeps the edge on a whole pixel: a spare of 15 gives 7. A line wider than
        // the box has a negative spare and sticks out on both sides.
        if (align == TextAlign::Center)
            line.bounds.moveLeft(std::floor(spare / 2));
        if (align == TextAlign::Right)
            line.bounds.moveLeft(std::floor(spare));
    }
}

namespace {

/// The format in which a picture's no-break space takes the picture's width, and its height above the baseline.
TextFormat pictureRoom(const InlineImage& image, const TextFormat& around) {
    TextFormat format = around;
    // Cleared so that the advance measured below is that of the bare space.
    format.letterSpacing = 0;
    if (image.height > 0) {
        // The ascent grows with the size, which is set in whole pixels.
        TextFormat probe = around;
        probe.size = 100;
        const double ascent = QFontMetricsF(outlineFont(probe)).ascent();
        // With an ascent of 90 at size 100, a picture 30 high needs 33.3, so size 34. The limits
        // keep a tiny ascent or a huge picture from giving an unusable size.
        format.size = std::clamp(std::ceil(image.height * 100 / std::max(1.0, ascent)), 1.0, 2000.0);
    }
    // The spacing makes up the difference to the picture's width: 40 wide with a space of 9 gives
    // 31. It is negative when the space is wider than the picture.
    format.letterSpacing = image.width - QFontMetricsF(outlineFont(format)).horizontalAdvance(QChar(0x00A0));
    return format;
}

} // namespace

TextLayout::TextLayout() : TextLayout(StyledText{}) {}

TextLayout::TextLayout(const QString& plainText, const TextFormat& format, const TextBox& box)
    : TextLayout(StyledText::plain(plainText, format), box) {}

TextLayout::TextLayout(const StyledText& text, const TextBox& box) {
    TextBox usable = box;
    if (usable.width && !std::isfinite(*usable.width))
        usable.width.reset();
    // Without a finite width there is nothing to wrap at.
    usable.wordWrap = usable.wordWrap && usable.width;
    // The base font alone decides for the whole text; in a bitmap font, pictures are not given
    // room through `pictureRoom`.
    const auto bitmapFont = findBitmapFont(text.base.font);
    if (bitmapFont)
        _lines = setBitmapText(text, usable, bitmapFont);
    else if (std::ranges::none_of(text.runs, [](const StyledText::Run& run) { return bool(run.image); }))
        _lines = setOutlineText(text, usable);
    else {
        // Only the formats of picture runs change in this copy, so character indexes stay the
        // same.
        StyledText withRoom = text;
        for (StyledText::Run& run : withRoom.runs)
            if (run.image)
                run.format = pictureRoom(*run.image, run.format);
        _lines = setOutlineText(withRoom, usable);
    }
}

const QString& TextLayout::text() const {
    return _lines->text.text;
}
const StyledText& TextLayout::styledText() const {
    return _lines->text;
}
QSizeF TextLayout::size() const {
    return _lines->size;
}
double TextLayout::baseline() const {
    return lines().front().ascent;
}
const std::vector<LineMetrics>& TextLayout::lines() const {
    return _lines->metrics;
}

int TextLayout::lineAt(int index) const {
    const auto after = std::ranges::upper_bound(lines(), index, {}, &LineMetrics::start);
    return std::max(0, int(after - lines().begin()) - 1);
}

std::optional<QRectF> TextLayout::charBounds(int index) const {
    if (index < 0 || index >= text().size() || text()[index] == '\n')
        return {};
    // A surrogate pair is one character in two units, so its box must span both.
    const auto boxes = rangeBounds(index, index + (text()[index].isHighSurrogate() ? 2 : 1));
    return boxes.empty() ? std::optional<QRectF>() : boxes.front();
}

QRectF TextLayout::caretBounds(int index) const {
    const int line = lineAt(index);
    const LineMetrics& metrics = lines()[line];
    const double x = _lines->caretX(line, std::clamp(index, metrics.start, metrics.start + metrics.length));
    return {x, metrics.bounds.top(), 0, metrics.bounds.height()};
}

int TextLayout::caretIndexAt(QPointF point) const {
    int line = 0;
    // A point above the text stays on the first line, and one below it ends on the last.
    while (line + 1 < int(lines().size()) && point.y() >= lines()[line + 1].bounds.top())
        ++line;
    const int index = _lines->caretIndex(line, point.x());
    // The end of a wrapped line is also the start of the next, where the caret would be shown.
    return lineAt(index) > line ? index - 1 : index;
}

std::vector<QRectF> TextLayout::rangeBounds(int start, int end) const {
    return boxesBetween(start, end, -INFINITY, INFINITY);
}

std::vector<QRectF> TextLayout::rangeBounds(int start, int end, const QRectF& within) const {
    return boxesBetween(start, end, within.top(), within.bottom());
}

std::vector<QRectF> TextLayout::boxesBetween(int start, int end, double top, double bottom) const {
    std::vector<QRectF> boxes;
    if (start >= end)
        return boxes;
    // Lines stand one below the other, so those between the two heights are one run of them.
    const auto& all = lines();
    // Infinite limits leave every line in, which is how the unrestricted `rangeBounds` uses this.
    const auto below = std::ranges::partition_point(all, [&](const auto& line) { return line.bounds.bottom() < top; });
    const auto after = std::ranges::partition_point(all, [&](const auto& line) { return line.bounds.top() <= bottom; });
    const int first = std::max(lineAt(start), int(below - all.begin()));
    // The end is exclusive, so a range ending where the next line starts adds no empty box there.
    // If the range lies outside the heights, `last` falls below `first` and the result is empty.
    const int last = std::min(lineAt(end - 1), int(after - all.begin()) - 1);
    for (int line = first; line <= last; ++line) {
        const LineMetrics& metrics = lines()[line];
        const auto x = [&](int index) {
            return _lines->caretX(line, std::clamp(index, metrics.start, metrics.start + metrics.length));
        };
        // Normalizing keeps the width positive where the end's caret lies left of the start's.
        boxes.push_back(
            QRectF(x(start), metrics.bounds.top(), x(end) - x(start), metrics.bounds.height()).normalized());
    }
    return boxes;
}

std::vector<TextLink> TextLayout::links() const {
    std::vector<TextLink> links;
    for (const StyledText::Run& run : _lines->text.runs) {
        if (run.href.isEmpty())
            continue;
        // A link whose formatting changes midway spans several runs; touching runs with the same
        // address become one, so 0 to 4 and 4 to 7 give a single link of length 7.
        if (!links.empty() && links.back().href == run.href && links.back().start + links.back().length == run.start)
            links.back().length += run.length;
        else
            links.push_back({run.href, run.start, run.length});
    }
    return links;
}

QString TextLayout::linkAt(QPointF point) const {
    // Boxes include their edges, so on a shared edge the earlier link wins.
    for (const TextLink& link : links())
        for (const QRectF& box : rangeBounds(link.start, link.start + link.length))
            if (box.contains(point))
                return link.href;
    return {};
}

void TextLayout::paint(QPainter& painter, QPointF origin, bool snapToPixels) const {
    if (!text().isEmpty())
        _lines->paint(painter, snapToPixels ? snapped(painter, origin) : origin);
}

} // namespace lm::display
