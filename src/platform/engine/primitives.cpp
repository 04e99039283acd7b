/*
 * Bends flat grids of vertices into solid shapes. A shape's build makes a Builder, lays one or
 * more grids with it and ends with moveInto, which hands over the arrays and leaves the builder
 * spent. Each grid calls a function that maps a place between (0, 0) and (1, 1) to a vertex. The
 * surface's right crossed with its down must point out of its front, because the fixed index order
 * gives the triangles that facing.
 */
#include "platform/engine/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace lm::engine {
namespace {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// A rectangle as seen from its front, by its middle and its two edges.
struct Panel {
    Vector3 middle;
    Vector3 right;
    Vector3 down;
    Vector3 normal;
    int columns = 1;
    int rows = 1;
};

class Builder {
public:
    /// `vertexAt` maps (0, 0) to the top left and (1, 1) to the bottom right of a surface seen from its front.
    template <class VertexAt>
    void addGrid(int columns, int rows, VertexAt vertexAt) {
        const auto across = static_cast<std::uint32_t>(std::max(columns, 1));
        const auto down = static_cast<std::uint32_t>(std::max(rows, 1));
        for (std::uint32_t row = 0; row <= down; ++row) {
            for (std::uint32_t column = 0; column <= across; ++column) {
                // The index of the vertex about to be added, so a second grid in the same builder
                // carries on from the first. The cell's other corners are still to come: a first
                // grid of one cell gets the indices 0, 3, 2, 0, 1, 3 before any vertex exists.
                const auto topLeft = static_cast<std::uint32_t>(_positions.size() / 3);
                const std::uint32_t bottomLeft = topLeft + across + 1;
                if (row < down && column < across)
                    _indices.insert(_indices.end(),
                                    {topLeft, bottomLeft + 1, bottomLeft, topLeft, topLeft + 1, bottomLeft + 1});
                add(vertexAt(Vector2(column, row) / Vector2(across, down)));
            }
        }
    }

    void addPanel(const Panel& panel, Vector2 uvOrigin = {}, Vector2 uvSize = Vector2(1)) {
        addGrid(panel.columns, panel.rows, [&](Vector2 at) {
            return Vertex{panel.middle + panel.right * (at.x - 0.5) + panel.down * (at.y - 0.5), panel.normal,
                          uvOrigin + at * uvSize};
        });
    }

    void moveInto(SubGeometry& target) {
        target.setPositions(share(std::move(_positions)));
        target.setNormals(share(std::move(_normals)));
        target.setUvs(share(std::move(_uvs)));
        target.setIndices(share(std::move(_indices)));
    }

private:
    // Keeps the arrays in step at three, three and two floats per vertex; addGrid counts vertices
    // by the positions.
    void add(const Vertex& vertex) {
        const glm::vec3 position(vertex.position), normal(vertex.normal);
        const glm::vec2 uv(vertex.uv);
        _positions.insert(_positions.end(), {position.x, position.y, position.z});
        _normals.insert(_normals.end(), {normal.x, normal.y, normal.z});
        _uvs.insert(_uvs.end(), {uv.x, uv.y});
    }

    std::vector<float> _positions;
    std::vector<float> _normals;
    std::vector<float> _uvs;
    std::vector<std::uint32_t> _indices;
};

/// Turns a shape built about y so that its axis is z.
Vertex lyingDown(Vertex vertex, bool yUp) {
    if (!yUp) {
        // A quarter turn about x that sends the top (0, 1, 0) to (0, 0, -1). As a turn and not a
        // mirroring, it keeps the triangles facing outwards.
        vertex.position = {vertex.position.x, vertex.position.z, -vertex.position.y};
        vertex.normal = {vertex.normal.x, vertex.normal.z, -vertex.normal.y};
    }
    return vertex;
}

/// The side of a cut cone about y, top down; with closed ends, discs over them.
void addRound(Builder& builder, double top, double bottom, double height, int segmentsW, int segmentsH, bool topClosed,
              bool bottomClosed, bool yUp) {
    const int around = std::max(segmentsW, 3);
    // How far the side's normals lean upwards: a cone of radius 50 and height 100 gives 0.5, so
    // its normal is outward plus half of y, brought to length 1. The floor under the height avoids
    // dividing by zero.
    const double slope = (bottom - top) / std::max(height, 1e-9);
    builder.addGrid(around, std::max(segmentsH, 1), [&](Vector2 at) {
        // The seam lies at +z and the columns set off towards -x. Its first and last vertices
        // share a place but not a u, which is 0 and 1, so they stay separate.
        const double angle = at.x * 2 * std::numbers::pi, radius = top + (bottom - top) * at.y;
        const Vector3 outward(-std::sin(angle), 0, std::cos(angle));
        return lyingDown(
            {outward * radius + Y_AXIS * (height / 2 - at.y * height), glm::normalize(outward + Y_AXIS * slope), at},
            yUp);
    });
    // An upward disc runs from centre to rim and a downward one from rim to centre, which turns
    // its triangles over. Neither can share the side's rim vertices, as the normals differ.
    const auto disc = [&](double radius, double y, bool facesUp) {
        builder.addGrid(around, 1, [&](Vector2 at) {
            const double angle = at.x * 2 * std::numbers::pi, reach = facesUp ? at.y : 1 - at.y;
            const Vector3 outward(-std::sin(angle), 0, std::cos(angle));
            return lyingDown({outward * radius * reach + Y_AXIS * y, facesUp ? Y_AXIS : -Y_AXIS,
                              Vector2(0.5) + Vector2(outward.x, outward.z) * reach * 0.5},
                             yUp);
        });
    };
    if (topClosed && top > 0)
        disc(top, height / 2, true);
    if (bottomClosed && bottom > 0)
        disc(bottom, -height / 2, false);
}

} // namespace

void PlaneShape::build(SubGeometry& target) const {
    const Vector3 right = X_AXIS * width;
    const Vector3 down = (yUp ? Z_AXIS : Y_AXIS) * -height;
    const Vector3 normal = yUp ? Y_AXIS : -Z_AXIS;
    Builder builder;
    builder.addPanel({{}, right, down, normal, segmentsW, segmentsH});
    // The back reverses both its right and its u, which runs from 1 to 0, so a point has the same
    // uv on both sides and the picture looks mirrored from behind.
    if (doubleSided)
        builder.addPanel({{}, -right, down, -normal, segmentsW, segmentsH}, {1, 0}, {-1, 1});
    builder.moveInto(target);
}

void CubeShape::build(SubGeometry& target) const {
    const Vector3 x = X_AXIS * width, y = Y_AXIS * height, z = Z_AXIS * depth;
    // The order here is the order of the tiles: with tile6, face 4 takes column 1 of row 1 and its
    // uv starts at (1/3, 0.5). Faces that meet split their common edge into equally many segments.
    const std::array<Panel, 6> faces{{
        {z * -0.5, x, -y, -Z_AXIS, segmentsW, segmentsH},
        {x * 0.5, z, -y, X_AXIS, segmentsD, segmentsH},
        {z * 0.5, -x, -y, Z_AXIS, segmentsW, segmentsH},
        {x * -0.5, -z, -y, -X_AXIS, segmentsD, segmentsH},
        {y * 0.5, x, -z, Y_AXIS, segmentsW, segmentsD},
        {y * -0.5, x, z, -Y_AXIS, segmentsW, segmentsD},
    }};
    const Vector2 tile = tile6 ? Vector2(1.0 / 3, 0.5) : Vector2(1);
    Builder builder;
    for (std::size_t index = 0; index < faces.size(); ++index)
        builder.addPanel(faces[index], tile6 ? Vector2(index % 3, index / 3) * tile : Vector2(), tile);
    builder.moveInto(target);
}

void SphereShape::build(SubGeometry& target) const {
    Builder builder;
    builder.addGrid(std::max(segmentsW, 3), std::max(segmentsH, 2), [this](Vector2 at) {
        const double around = at.x * 2 * std::numbers::pi, fromPole = at.y * std::numbers::pi;
        Vector3 normal(-std::sin(around) * std::sin(fromPole), std::cos(fromPole),
                       std::cos(around) * std::sin(fromPole));
        if (!yUp)
            normal = {normal.x, normal.z, -normal.y};
        return Vertex{normal * radius, normal, at};
    });
    builder.moveInto(target);
}

void CylinderShape::build(SubGeometry& target) const {
    Builder builder;
    addRound(builder, topRadius, bottomRadius, height, segmentsW, segmentsH, topClosed, bottomClosed, yUp);
    builder.moveInto(target);
}

void ConeShape::build(SubGeometry& target) const {
    Builder builder;
    // The top row shrinks to one point but keeps a vertex per column, since the normals around the
    // tip differ.
    addRound(builder, 0, radius, height, segmentsW, segmentsH, false, bottomClosed, yUp);
    builder.moveInto(target);
}

void CapsuleShape::build(SubGeometry& target) const {
    // A sphere whose two halves are pulled apart by the straight part of the height.
    const double straight = std::max(height - 2 * radius, 0.0) / 2;
    Builder builder;
    builder.addGrid(std::max(segmentsW, 3), std::max(segmentsH, 2), [&](Vector2 at) {
        const double around = at.x * 2 * std::numbers::pi, fromPole = at.y * std::numbers::pi;
        const Vector3 normal(-std::sin(around) * std::sin(fromPole), std::cos(fromPole),
                             std::cos(around) * std::sin(fromPole));
        // With height 200 and radius 50 the halves move by 50 each and the ends reach 100 and
        // -100. A height of twice the radius or less moves nothing and leaves a sphere.
        const double shift = at.y < 0.5 ? straight : at.y > 0.5 ? -straight : 0;
        return lyingDown({normal * radius + Y_AXIS * shift, normal, at}, yUp);
    });
    builder.moveInto(target);
}

void TorusShape::build(SubGeometry& target) const {
    Builder builder;
    builder.addGrid(std::max(segmentsR, 3), std::max(segmentsT, 3), [&](Vector2 at) {
        // The tube is walked from its top outward first, as a sphere from its pole, so that front faces look out.
        const double angle = at.x * 2 * std::numbers::pi, tube = std::numbers::pi / 2 - at.y * 2 * std::numbers::pi;
        const Vector3 outward(-std::sin(angle), 0, std::cos(angle));
        // With radius 50 and tubeRadius 10, the vertex at y = 0.25 lies 60 from the axis and the
        // one at 0.75 lies 40 from it.
        const Vector3 normal = outward * std::cos(tube) + Y_AXIS * std::sin(tube);
        return lyingDown({outward * radius + normal * tubeRadius, normal, at}, yUp);
    });
    builder.moveInto(target);
}

} // namespace lm::engine
