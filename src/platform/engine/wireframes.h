#pragma once

/// Line drawings of simple shapes about the origin. They are line sets that remember their numbers, so that a
/// scene file can store the numbers in place of the lines. The box is `WireBox` (line_set.h).

#include "platform/engine/line_set.h"

namespace lm::engine {

/// Base of the shapes below. Changing a number draws the lines anew.
class WireframePrimitive : public LineSet {
public:
    Rgb color() const { return _color; }
    void setColor(Rgb color);
    double thickness() const { return _thickness; }
    void setThickness(double thickness);

protected:
    WireframePrimitive(Rgb color, double thickness) : _color(color), _thickness(thickness) {}
    /// Adds the lines of the shape with `line`.
    virtual void draw() = 0;
    void rebuild();
    void line(const Vector3& start, const Vector3& end) { addLine({start, end, _color, _color, _thickness}); }

private:
    Rgb _color;
    double _thickness;
};

/// A plane of the three axes, by the names "xy", "xz" and "yz" ("xz" lies flat). Another text counts as "yz".
Vector3 inPlane(const QString& orientation, double first, double second);

class WireframeCylinder : public WireframePrimitive {
public:
    WireframeCylinder(double topRadius = 50, double bottomRadius = 50, double height = 100, int segmentsW = 16,
                      int segmentsH = 1, Rgb color = 0xFFFFFF, double thickness = 1);
    QString kind() const override { return "WireframeCylinder"; }

    double topRadius, bottomRadius, height;
    int segmentsW, segmentsH;
    /// After changing the numbers above.
    void update() { rebuild(); }

protected:
    void draw() override;
};

class WireframePlane : public WireframePrimitive {
public:
    WireframePlane(double width = 100, double height = 100, int segmentsW = 10, int segmentsH = 10,
                   Rgb color = 0xFFFFFF, double thickness = 1, QString orientation = "yz");
    QString kind() const override { return "WireframePlane"; }

    double width, height;
    int segmentsW, segmentsH;
    QString orientation;
    void update() { rebuild(); }

protected:
    void draw() override;
};

class WireframeRegularPolygon : public WireframePrimitive {
public:
    WireframeRegularPolygon(double radius = 50, int sides = 10, Rgb color = 0xFFFFFF, double thickness = 1,
                            QString orientation = "yz");
    QString kind() const override { return "WireframeRegularPolygon"; }

    double radius;
    int sides;
    QString orientation;
    void update() { rebuild(); }

protected:
    void draw() override;
};

class WireframeSphere : public WireframePrimitive {
public:
    WireframeSphere(double radius = 50, int segmentsW = 16, int segmentsH = 12, Rgb color = 0xFFFFFF,
                    double thickness = 1);
    QString kind() const override { return "WireframeSphere"; }

    double radius;
    /// Around the poles, and from pole to pole.
    int segmentsW, segmentsH;
    void update() { rebuild(); }

protected:
    void draw() override;
};

/// Three corners on the plane of its orientation and a tip `height` away from it.
class WireframeTetrahedron : public WireframePrimitive {
public:
    WireframeTetrahedron(double width = 50, double height = 50, Rgb color = 0xFFFFFF, double thickness = 1,
                         QString orientation = "yz");
    QString kind() const override { return "WireframeTetrahedron"; }

    double width, height;
    QString orientation;
    void update() { rebuild(); }

protected:
    void draw() override;
};

} // namespace lm::engine
