#include "platform/kit/text/text_renderer.h"

namespace lm::kit {

using display::StyledText;
using display::TextLayout;

TextRenderer::TextRenderer() {
    setTouchable(false);
}

TextFormat& TextRenderer::editFormat() {
    _format = format();
    return edit(*_format, Invalid::Style);
}

TextLayout TextRenderer::setLines(const TextFormat& format) const {
    const StyledText text =
        _isHtml ? StyledText::fromHtml(_text, format, _styleSheet) : StyledText::plain(_text, format);
    const double limit = valueOr(explicitWidth(), maxWidth());
    if (isSet(explicitWidth()) && _wordWrap)
        return TextLayout(text, {limit, true});

    TextLayout lines(text);
    const bool overflows = lines.size().width() > limit + 0.5;
    if (overflows && _wordWrap) {
        lines = TextLayout(text, {limit, true});
        return TextLayout(text, {std::max(lines.size().width(), minWidth()), true});
    }
    if (overflows && _truncates && !_isHtml) {
        for (qsizetype kept = lines.caretIndexAt({limit, 0}); kept >= 0; --kept) {
            if (kept > 0 && _text[kept - 1].isHighSurrogate())
                continue;
            lines = TextLayout(_text.left(kept).trimmed() + u'…', format);
            if (lines.size().width() <= limit)
                break;
        }
        return TextLayout(lines.text(), format, {sizeBounds().resolve(lines.size()).width()});
    }
    const double width = sizeBounds().resolve(lines.size()).width();
    return width > lines.size().width() ? TextLayout(text, {width}) : lines;
}

void TextRenderer::draw() {
    _layout = setLines(format());
    setMeasuredSize(_layout.size());
    requestRedraw();
}

void TextRenderer::paint(QPainter& painter) const {
    _layout.paint(painter, {}, _snapToPixels);
    Control::paint(painter);
}

std::optional<QRectF> TextRenderer::paintedBounds() const {
    const double em = format().size;
    return localBounds().united(QRectF({}, _layout.size())).adjusted(-em, -em, em, em);
}

} // namespace lm::kit
