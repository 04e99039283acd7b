#include "platform/kit/text/text_renderer.h"

#include "platform/display/text/shown_text.h"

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
    const double limit = valueOr(explicitWidth(), maxWidth());
    // A text of a file may be of any length, and no box shows more than a screen holds: only that is set into lines.
    const display::TextRoom room = display::roomAcross(limit, format.size, _wordWrap);
    const QString shown = _isHtml ? _text : display::shownPart(_text, room);
    // An HTML text is read only as far as its characters reach what the box could show, so its formats stay whole.
    const StyledText text =
        _isHtml
            ? display::shownPart(StyledText::fromHtml(_text, format, _styleSheet, false, display::reachOf(room)), room)
            : StyledText::plain(shown, format);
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
            if (kept > 0 && shown[kept - 1].isHighSurrogate())
                continue;
            lines = TextLayout(shown.left(kept).trimmed() + display::Ellipsis, format);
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
