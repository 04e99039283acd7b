#pragma once

#include "platform/display/display_object.h"

namespace lm::display {

/// A rectangle of one colour. Upright, its edges fall on whole device pixels.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, Rgb color = 0xFFFFFF);

    Rgb color() const { return _color; }
    void setColor(Rgb color) { changeLook(_color, color & 0xFFFFFF); }

    /// A side that was made 0 long can still be given a length.
    void setWidth(double width) override;
    void setHeight(double height) override;

    QRectF localBounds() const override { return {{}, _size}; }
    /// Adds color.
    const PropertyTable& properties() const override;

protected:
    void paint(QPainter& painter) const override;
    /// The size at scale 1.
    void setLocalSize(QSizeF size) { changeLook(_size, size); }

private:
    QSizeF _size;
    Rgb _color;
};

} // namespace lm::display
