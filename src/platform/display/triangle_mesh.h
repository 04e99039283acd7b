#pragma once

#include "platform/display/display_object.h"

#include <cstdint>
#include <vector>

namespace lm::display {

/// Filled triangles given as lists: nine numbers a vertex (x, y, z, red, green, blue, alpha, u, v; the colour channels
/// 0 to 1) and three vertex numbers a triangle. Both faces show, and the triangles of one colour fill their union, so
/// where they overlap nothing is drawn twice and where they meet no seam shows. Indices are 32-bit, since meshes that
/// are joined grow without limit; a triangle that names a missing vertex is left out.
///
/// The lists can be filled in place; call `updateGeometry()` afterwards.
class TriangleMesh : public DisplayObject {
public:
    static constexpr int NumbersPerVertex = 9;

    std::vector<double>& vertices() { return _vertices; }
    std::vector<std::uint32_t>& indices() { return _indices; }
    void setVertices(std::vector<double> vertices);
    void setIndices(std::vector<std::uint32_t> indices);
    /// The lists in use: this mesh's own unless a subclass shows others.
    virtual const std::vector<double>& vertexList() const { return _vertices; }
    virtual const std::vector<std::uint32_t>& indexList() const { return _indices; }
    std::size_t vertexCount() const { return vertexList().size() / NumbersPerVertex; }
    std::size_t triangleCount() const { return indexList().size() / 3; }

    /// Takes in changes made to the lists.
    void updateGeometry();

    QRectF localBounds() const override { return _bounds; }

protected:
    void paint(QPainter& painter) const override;

private:
    std::vector<double> _vertices;
    std::vector<std::uint32_t> _indices;
    QRectF _bounds;
};

} // namespace lm::display
