/*
 * Holds a text and its box, and lays the text out only when a measurement, a link lookup or
 * painting first asks for it. The result stays in `_layout` until `changeText` sees a changed
 * value and drops it, so bounds, origin and drawing share one layout.
 */
#include "platform/display/text/text_field.h"

#include "platform/core/property_table.h"

#include <QPainter>

namespace lm::display {

TextField::TextField(const QString& text, const TextFormat& format)
    : _text(text), _format(format), _autoSize(AutoSize::Both) {}

TextField::TextField(double width, double height, const QString& text, const TextFormat& format)
    : _text(text), _format(format), _boxWidth(valueOr(width, 0)), _boxHeight(valueOr(height, 0)) {}

void TextField::setWidth(double width) {
    // The width is given in the parent's scale, the box in the field's own: 200 at a scale of -2
    // stores 100.
    if (std::isfinite(width) && scaleX() != 0)
        changeText(_boxWidth, width / std::abs(scaleX()));
}

void TextField::setHeight(double height) {
    // Height plays no part in line breaking, so the layout is kept.
    if (std::isfinite(height) && scaleY() != 0)
        changeLook(_boxHeight, height / std::abs(scaleY()));
}

const TextLayout& TextField::layout() const {
    if (!_layout) {
        const TextBox box = followsTextAcross() ? TextBox{} : TextBox{_boxWidth, _wordWrap};
        _layout.emplace(_isHtml ? StyledText::fromHtml(_text, _format, _styleSheet) : StyledText::plain(_text, _format),
                        box);
    }
    return *_layout;
}

QPointF TextField::textOrigin() const {
    // Zero when the height follows the text. A box of 100 around a text of 60 leaves 40: centred
    // text starts at 20, bottom text at 40.
    const double spare = localBounds().height() - textHeight();
    if (_verticalAlign == VerticalAlign::Top || (_clipsText && spare < 0))
        return {};
    return {0, _verticalAlign == VerticalAlign::Center ? spare / 2 : spare};
}

QRectF TextField::localBounds() const {
    return {0, 0, followsTextAcross() ? textWidth() : _boxWidth, followsTextDown() ? textHeight() : _boxHeight};
}

const PropertyTable& TextField::properties() const {
    static const PropertyTable table{DisplayObject::properties(),
                                     {property("color", &TextField::color, &TextField::setColor),
                                      property("fontSize", &TextField::fontSize, &TextField::setFontSize)}};
    return table;
}

void TextField::paint(QPainter& painter) const {
    if (!_clipsText)
        return layout().paint(painter, textOrigin(), _snapToPixels);
    painter.save();
    // Intersecting keeps any clip already set on the painter.
    painter.setClipRect(localBounds(), Qt::IntersectClip);
    layout().paint(painter, textOrigin(), _snapToPixels);
    painter.restore();
}

} // namespace lm::display
