#pragma once

#include "platform/display/text/text_layout.h"

namespace lm::display {

class BitmapFont;

/// What differs between outline and bitmap fonts; `TextLayout` answers everything else from this.
class TextLayout::Lines {
public:
    virtual ~Lines() = default;

    /// The caret's x at an index within a line.
    virtual double caretX(int line, int index) const = 0;
    /// The caret index on a line nearest to an x.
    virtual int caretIndex(int line, double x) const = 0;
    virtual void paint(QPainter& painter, QPointF origin) const = 0;

    StyledText text;
    std::vector<LineMetrics> metrics;
    QSizeF size;

protected:
    /// Given lines that all start at x = 0, moves each to its alignment and takes the size.
    void alignLines(const TextBox& box);
};

std::shared_ptr<const TextLayout::Lines> setOutlineText(const StyledText& text, const TextBox& box);
std::shared_ptr<const TextLayout::Lines> setBitmapText(const StyledText& text, const TextBox& box,
                                                       std::shared_ptr<const BitmapFont> font);

} // namespace lm::display
