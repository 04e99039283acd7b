#pragma once

#include "platform/engine/entity.h"
#include "platform/engine/vertex_data.h"

namespace lm::engine {

struct Line {
    Vector3 start;
    Vector3 end;
    Rgb startColor = 0xFFFFFF;
    Rgb endColor = 0xFFFFFF;
    /// In view pixels at any distance. A very thin line is drawn just wide enough to be seen; 0 hides it.
    double thickness = 1;
};

/// Straight, unlit lines that are drawn together.
class LineSet : public Entity {
public:
    QString kind() const override { return "LineSet"; }
    Box bounds() const override { return _bounds; }

    const std::vector<Line>& lines() const { return _lines; }
    void addLine(const Line& line);
    void removeAllLines();

    /// The visible lines in the layout of `LineDraw`.
    const Floats& corners() const;

protected:
    void onDispose() override;

private:
    std::vector<Line> _lines;
    Box _bounds;
    mutable Floats _corners;
};

/// The twelve edges of a box around the origin. With a thickness of 0 it is unseen but still has its bounds.
class WireBox : public LineSet {
public:
    explicit WireBox(const Vector3& size = Vector3(100), Rgb color = 0xFFFFFF, double thickness = 1);

    QString kind() const override { return "WireBox"; }

    /// Width, height and depth. A size that is not finite leaves the box empty.
    Vector3 size() const { return _size; }
    void setSize(const Vector3& size);
    Rgb color() const { return _color; }
    void setColor(Rgb color);
    double thickness() const { return _thickness; }
    void setThickness(double thickness);

private:
    void rebuild();

    Vector3 _size;
    Rgb _color;
    double _thickness;
};

} // namespace lm::engine
