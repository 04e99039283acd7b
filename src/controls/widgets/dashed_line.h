#pragma once

#include "platform/display/display_object.h"

#include <vector>

namespace lm {

/// A straight run of dashes that takes no touches. It shows nothing until it is drawn or restyled; the last dash may
/// reach past the end point.
class DashedLine : public display::DisplayObject {
public:
    DashedLine();

    /// Between two points of the parent's space; this places and turns the line.
    void draw(double x1, double y1, double x2, double y2);

    /// These four draw again between the last two points.
    Rgb color() const { return _color; }
    void setColor(Rgb color) { restyle(_color, color); }
    double gap() const { return _gap; }
    /// Zero or less counts as 1.
    void setGap(double gap) { restyle(_gap, gap > 0 ? gap : 1); }
    double dashLength() const { return _dashLength; }
    void setDashLength(double length) { restyle(_dashLength, length); }
    double dashThickness() const { return _dashThickness; }
    void setDashThickness(double thickness) { restyle(_dashThickness, thickness); }

    /// Takes effect at the next drawing.
    bool startWithGap = true;

    /// Along the line's own x axis.
    const std::vector<QRectF>& dashes() const { return _dashes; }
    QRectF localBounds() const override;

protected:
    void paint(QPainter& painter) const override;

private:
    template <class T>
    void restyle(T& field, T value) {
        changeLook(field, value);
        draw(_start.x(), _start.y(), _end.x(), _end.y());
    }

    Rgb _color = 0xE3E4E5;
    double _gap, _dashLength, _dashThickness;
    QPointF _start{0, 0}, _end{100, 100};
    std::vector<QRectF> _dashes;
};

} // namespace lm
