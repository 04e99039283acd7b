/*
 * Builds line drawings of simple shapes from a few stored numbers. Each shape's constructor stores
 * its numbers and then calls `rebuild`, which empties the line set and lets the shape's `draw`
 * fill it again. Colour and thickness setters redraw by themselves, while the public numbers take
 * effect at the next `update`. Flat shapes are worked out in two coordinates and placed on a plane
 * of the axes by `inPlane`; the cylinder and the sphere stand along y.
 */
#include "platform/engine/wireframes.h"

#include <numbers>

namespace lm::engine {
namespace {

/// Segment counts that draw something, however a file gives them.
int atLeast(int count, int least) {
    // The lower bound also keeps the callers' divisions away from zero; the upper one limits how
    // many lines a shape can make. With a least of 3, a count of 0 becomes 3 and 5000 becomes
    // 1024.
    return std::clamp(count, least, 1024);
}

// Angle 0 lies on +z and a quarter turn on +x.
Vector3 onCircle(double radius, double angle, double y) {
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

} // namespace

Vector3 inPlane(const QString& orientation, double first, double second) {
    if (orientation == "xy")
        return {first, second, 0};
    if (orientation == "xz")
        return {first, 0, second};
    return {0, first, second};
}

void WireframePrimitive::setColor(Rgb color) {
    _color = color;
    rebuild();
}

void WireframePrimitive::setThickness(double thickness) {
    _thickness = thickness;
    rebuild();
}

// Calls the virtual `draw`, which is pure in this class, so the base constructor cannot do this;
// each shape calls it from its own constructor body, once its numbers are set.
void WireframePrimitive::rebuild() {
    removeAllLines();
    draw();
}

WireframeCylinder::WireframeCylinder(double topRadius, double bottomRadius, double height, int segmentsW, int segmentsH,
                                     Rgb color, double thickness)
    : WireframePrimitive(color, thickness), topRadius(topRadius), bottomRadius(bottomRadius), height(height),
      segmentsW(segmentsW), segmentsH(segmentsH) {
    rebuild();
}

void WireframeCylinder::draw() {
    // The limits apply to local counts only, so the stored numbers stay as given.
    const int around = atLeast(segmentsW, 3), rings = atLeast(segmentsH, 1);
    const auto at = [&](int step, int ring) {
        // 0 at the top and 1 at the bottom. With radii 50 and 100 and two rings, ring 1 has share
        // 0.5, so radius 75 at y 0.
        const double share = double(ring) / rings;
        return onCircle(topRadius + (bottomRadius - topRadius) * share, step * 2 * std::numbers::pi / around,
                        height / 2 - share * height);
    };
    // There is one circle more than there are segments in height: 16 by 1 gives two circles of 16
    // lines and 16 uprights, 48 lines in all.
    for (int ring = 0; ring <= rings; ++ring) {
        for (int step = 0; step < around; ++step) {
            // The last step ends at a full turn, which closes the circle.
            line(at(step, ring), at(step + 1, ring));
            if (ring < rings)
                line(at(step, ring), at(step, ring + 1));
        }
    }
}

WireframePlane::WireframePlane(double width, double height, int segmentsW, int segmentsH, Rgb color, double thickness,
                               QString orientation)
    : WireframePrimitive(color, thickness), width(width), height(height), segmentsW(segmentsW), segmentsH(segmentsH),
      orientation(std::move(orientation)) {
    rebuild();
}

void WireframePlane::draw() {
    const int columns = atLeast(segmentsW, 1), rows = atLeast(segmentsH, 1);
    // Takes shares from 0 to 1, from the corner at -width/2, +height/2, and centres the plane on
    // the origin.
    const auto at = [&](double across, double down) {
        return inPlane(orientation, (across - 0.5) * width, (0.5 - down) * height);
    };
    // Both edges are included, so 10 by 10 segments give 11 lines each way.
    for (int column = 0; column <= columns; ++column)
        line(at(double(column) / columns, 0), at(double(column) / columns, 1));
    for (int row = 0; row <= rows; ++row)
        line(at(0, double(row) / rows), at(1, double(row) / rows));
}

WireframeRegularPolygon::WireframeRegularPolygon(double radius, int sides, Rgb color, double thickness,
                                                 QString orientation)
    : WireframePrimitive(color, thickness), radius(radius), sides(sides), orientation(std::move(orientation)) {
    rebuild();
}

void WireframeRegularPolygon::draw() {
    const int count = atLeast(sides, 3);
    // Corner 0 lies on the plane's second axis; corner `count` falls on it again and closes the
    // outline.
    const auto corner = [&](int index) {
        const double angle = index * 2 * std::numbers::pi / count;
        return inPlane(orientation, radius * std::sin(angle), radius * std::cos(angle));
    };
    for (int index = 0; index < count; ++index)
        line(corner(index), corner(index + 1));
}

WireframeSphere::WireframeSphere(double radius, int segmentsW, int segmentsH, Rgb color, double thickness)
    : WireframePrimitive(color, thickness), radius(radius), segmentsW(segmentsW), segmentsH(segmentsH) {
    rebuild();
}

void WireframeSphere::draw() {
    const int around = atLeast(segmentsW, 3), rows = atLeast(segmentsH, 2);
    const auto at = [&](int step, int row) {
        const double fromPole = row * std::numbers::pi / rows;
        return onCircle(radius * std::sin(fromPole), step * 2 * std::numbers::pi / around, radius * std::cos(fromPole));
    };
    for (int row = 0; row <= rows; ++row) {
        for (int step = 0; step < around; ++step) {
            // At the poles the circle shrinks to a point, so only the rows between get one. 16 by
            // 12 segments give 11 circles of 16 lines and 192 lines from pole to pole.
            if (row > 0 && row < rows)
                line(at(step, row), at(step + 1, row));
            if (row < rows)
                line(at(step, row), at(step, row + 1));
        }
    }
}

WireframeTetrahedron::WireframeTetrahedron(double width, double height, Rgb color, double thickness,
                                           QString orientation)
    : WireframePrimitive(color, thickness), width(width), height(height), orientation(std::move(orientation)) {
    rebuild();
}

void WireframeTetrahedron::draw() {
    // The base is an equilateral triangle of side `width` about the origin; the tip stands over its middle.
    const double reach = width / std::sqrt(3.0);
    // `reach` is the distance from the middle to a corner: a width of 50 gives about 28.9.
    std::array<Vector3, 3> base;
    for (int index = 0; index < 3; ++index) {
        const double angle = index * 2 * std::numbers::pi / 3;
        base[std::size_t(index)] = inPlane(orientation, reach * std::sin(angle), reach * std::cos(angle));
    }
    // The order of the corners decides the tip's side: for a positive height it points to -z on
    // "xy", +y on "xz" and -x on "yz". A negative height turns it over.
    const Vector3 normal = glm::normalize(glm::cross(base[1] - base[0], base[2] - base[0]));
    const Vector3 tip = normal * height;
    for (std::size_t index = 0; index < 3; ++index) {
        line(base[index], base[(index + 1) % 3]);
        line(base[index], tip);
    }
}

} // namespace lm::engine
