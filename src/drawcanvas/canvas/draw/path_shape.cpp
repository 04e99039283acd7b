/*
 * Passes changes of the stroke's path to its mesh, then calls `updateGeometry()`, since the lists
 * shown are the mesh's own and change in place.
 */
#include "drawcanvas/canvas/draw/path_shape.h"

namespace lm::drawcanvas {

PathShape::PathShape() = default;

void PathShape::startDrawing(double x, double y) {
    _mesh.clear();
    _mesh.addPositionAndUpdate(x, y);
    updateGeometry();
}

void PathShape::moveTo(double x, double y) {
    _mesh.addPositionAndUpdate(x, y);
    updateGeometry();
}

void PathShape::setPathAndUpdate(const std::vector<double>& points) {
    _mesh.setPath(points);
    updateVertices();
}

void PathShape::updateVertices() {
    // Index 0 keeps nothing of the mesh built before.
    _mesh.calcMesh(0);
    updateGeometry();
}

void PathShape::clear() {
    _mesh.clear();
    updateGeometry();
}

void PathShape::onDispose() {
    _mesh.dispose();
    display::TriangleMesh::onDispose();
}

} // namespace lm::drawcanvas
