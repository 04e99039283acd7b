/*
 * Paints a rectangle of one colour from a size at scale 1, leaving later width and height changes
 * to the base class except where a side is still 0.
 */
#include "platform/display/quad.h"

#include "platform/core/property_table.h"
#include "platform/display/pixels.h"

#include <QPainter>

namespace lm::display {

Quad::Quad(double width, double height, Rgb color)
    : _size(valueOr(width, 0), valueOr(height, 0)), _color(color & 0xFFFFFF) {}

void Quad::setWidth(double width) {
    // No scale can stretch a side of 0, so the local size takes the length first. Sides that
    // already have one skip this.
    if (_size.width() <= 0 && width > 0)
        setLocalSize({width, _size.height()});
    DisplayObject::setWidth(width);
}

void Quad::setHeight(double height) {
    if (_size.height() <= 0 && height > 0)
        setLocalSize({_size.width(), height});
    DisplayObject::setHeight(height);
}

const PropertyTable& Quad::properties() const {
    static const PropertyTable table{DisplayObject::properties(), {property("color", &Quad::color, &Quad::setColor)}};
    return table;
}

void Quad::paint(QPainter& painter) const {
    if (!_size.isEmpty())
        painter.fillRect(snapForFilling(painter, localBounds()), toColor(_color));
}

} // namespace lm::display
