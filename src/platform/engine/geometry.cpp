/*
 * Keeps triangle arrays together with the values derived from them, and passes operations on a
 * whole geometry on to its parts. The setters work out the bounds and the highest index once, so
 * `triangleCount` can check the indices without scanning them.
 */
#include "platform/engine/geometry.h"

#include <algorithm>

namespace lm::engine {

SubGeometry::SubGeometry(Floats positions, Floats normals, Floats uvs, Indices indices)
    : _normals(std::move(normals)), _uvs(std::move(uvs)) {
    // The setters are used here because they also fill in the bounds and the highest index.
    setPositions(std::move(positions));
    setIndices(std::move(indices));
}

void SubGeometry::setPositions(Floats positions) {
    _positions = std::move(positions);
    _bounds = {};
    for (std::size_t index = 0; index < vertexCount(); ++index)
        _bounds.add(vertex(index));
}

void SubGeometry::setIndices(Indices indices) {
    _indices = std::move(indices);
    _highestIndex = _indices && !_indices->empty() ? std::ranges::max(*_indices) : 0;
}

// Compared on each call because positions and indices may be set in either order. Six indices up
// to 3 give 2 triangles with four vertices, but 0 with three.
std::size_t SubGeometry::triangleCount() const {
    return _indices && _highestIndex < vertexCount() ? _indices->size() / 3 : 0;
}

// The index must be below `vertexCount()`; nothing is checked here, and null positions would be
// dereferenced.
Vector3 SubGeometry::vertex(std::size_t index) const {
    const std::vector<float>& values = *_positions;
    return {values[index * 3], values[index * 3 + 1], values[index * 3 + 2]};
}

void SubGeometry::turnInsideOut() {
    if (_indices) {
        std::vector<std::uint32_t> reversed = *_indices;
        // Exchanging two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1). Leftover
        // indices that make no whole triangle stay as they are.
        for (std::size_t first = 0; first + 2 < reversed.size(); first += 3)
            std::swap(reversed[first + 1], reversed[first + 2]);
        _indices = share(std::move(reversed));
    }
    if (_normals) {
        std::vector<float> negated = *_normals;
        std::ranges::transform(negated, negated.begin(), std::negate());
        _normals = share(std::move(negated));
    }
}

void SubGeometry::onDispose() {
    setPositions({});
    setIndices({});
    _normals = _uvs = _tangents = {};
    Asset::onDispose();
}

void Geometry::removeSubGeometry(const Ref<SubGeometry>& subGeometry) {
    // The copy is needed because the argument may refer to an element of this very vector, which
    // erasing overwrites.
    std::erase(_subGeometries, Ref(subGeometry));
}

Box Geometry::bounds() const {
    Box bounds;
    for (const Ref<SubGeometry>& part : _subGeometries)
        bounds.add(part->bounds());
    return bounds;
}

void Geometry::scaleUV(double u, double v) {
    for (const Ref<SubGeometry>& part : _subGeometries)
        part->scaleUV(u, v);
}

void Geometry::turnInsideOut() {
    for (const Ref<SubGeometry>& part : _subGeometries)
        part->turnInsideOut();
}

void Geometry::onDispose() {
    // The list is emptied first, so whatever runs while the parts are disposed finds none of them
    // here.
    for (const Ref<SubGeometry>& part : std::exchange(_subGeometries, {}))
        part->dispose();
    Asset::onDispose();
}

} // namespace lm::engine
