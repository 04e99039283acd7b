/*
 * Turns lines into the array of corners that drawing takes, and builds the edges of a box from
 * such lines. Adding or removing lines drops the cached array, and `corners()` makes it again when
 * next asked. `WireBox` keeps its settings and replaces all its lines whenever one of them
 * changes.
 */
#include "platform/engine/line_set.h"

#include <algorithm>

namespace lm::engine {
namespace {

// Thinner lines are widened to this, but those without a positive thickness are left out
// altogether.
constexpr double THINNEST = 1.5;

void addCorner(std::vector<float>& corners, const glm::vec3& end, const glm::vec3& otherEnd, Rgb rgb, float push) {
    const glm::vec3 color = channelsOf(rgb);
    corners.insert(corners.end(),
                   {end.x, end.y, end.z, otherEnd.x, otherEnd.y, otherEnd.z, color.x, color.y, color.z, push});
}

} // namespace

void LineSet::addLine(const Line& line) {
    _lines.push_back(line);
    // The bounds cover the ends only: thickness adds nothing, and a line too thin to be drawn
    // still counts.
    _bounds.add(line.start);
    _bounds.add(line.end);
    _corners.reset();
}

void LineSet::removeAllLines() {
    _lines.clear();
    _bounds = {};
    _corners.reset();
}

const Floats& LineSet::corners() const {
    if (_corners)
        return _corners;
    std::vector<float> corners;
    for (const Line& line : _lines) {
        // Written as a negation so that a NaN thickness is skipped too.
        if (!(line.thickness > 0))
            continue;
        // Each end looks along the line in its own direction, so equal pushes lead to opposite sides.
        const auto half = static_cast<float>(std::max(line.thickness, THINNEST) / 2);
        // Six corners make two triangles. The start's +half and the end's -half lie on one side of
        // the line, the other two on the opposite side, and both triangles share the diagonal
        // between the +half corners.
        addCorner(corners, line.start, line.end, line.startColor, half);
        addCorner(corners, line.start, line.end, line.startColor, -half);
        addCorner(corners, line.end, line.start, line.endColor, half);
        addCorner(corners, line.end, line.start, line.endColor, half);
        addCorner(corners, line.end, line.start, line.endColor, -half);
        addCorner(corners, line.start, line.end, line.startColor, half);
    }
    return _corners = share(std::move(corners));
}

void LineSet::onDispose() {
    removeAllLines();
    Entity::onDispose();
}

WireBox::WireBox(const Vector3& size, Rgb color, double thickness) : _size(size), _color(color), _thickness(thickness) {
    rebuild();
}

void WireBox::setSize(const Vector3& size) {
    _size = size;
    rebuild();
}

void WireBox::setColor(Rgb color) {
    _color = color;
    rebuild();
}

void WireBox::setThickness(double thickness) {
    _thickness = thickness;
    rebuild();
}

void WireBox::rebuild() {
    removeAllLines();
    // An infinite or NaN size leaves the box without lines, and so with empty bounds.
    if (!isFinite(_size))
        return;
    // The three bits of a corner's number tell its side on each axis; an edge joins two that differ in one.
    const auto corner = [this](int bits) { return (Vector3(bits & 1, bits >> 1 & 1, bits >> 2) - 0.5) * _size; };
    for (int from = 0; from < 8; ++from) {
        for (const int axis : {1, 2, 4}) {
            // Starting only where the axis bit is clear adds each of the 12 edges once: corner 1
            // leads to 3 and 5, while its edge to 0 was added from 0.
            if (!(from & axis))
                addLine({corner(from), corner(from | axis), _color, _color, _thickness});
        }
    }
}

} // namespace lm::engine
