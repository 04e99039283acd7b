#pragma once

#include "drawcanvas/canvas/draw/path_shape_mesh.h"
#include "platform/display/triangle_mesh.h"

namespace lm::drawcanvas {

/// The mesh of one stroke as something that can be drawn into a render texture. It never joins the display tree: its
/// owner draws it, then clears it for the next stroke. It shows the mesh's own lists; callers that keep them copy.
class PathShape : public display::TriangleMesh {
public:
    PathShape();

    PathShapeMesh& mesh() { return _mesh; }

    /// Begins a stroke at the point: alone it is a round dot.
    void startDrawing(double x, double y);
    void moveTo(double x, double y);
    /// Replaces the path with x0, y0, x1, y1 … and builds the whole mesh anew.
    void setPathAndUpdate(const std::vector<double>& points);
    void updateVertices();

    const std::vector<double>& path() const { return _mesh.path(); }
    void setPath(const std::vector<double>& points) { _mesh.setPath(points); }

    const std::vector<double>& getVertices() const { return _mesh.vertices(); }
    const std::vector<std::uint32_t>& getIndices() const { return _mesh.indices(); }
    /// Take copies of stored geometry; `updateGeometry()` makes them show.
    void setVertices(const std::vector<double>& vertices) { _mesh.setVertices(vertices); }
    void setIndices(const std::vector<std::uint32_t>& indices) { _mesh.setIndices(indices); }

    std::uint32_t color() const { return _mesh.color(); }
    void setColor(std::uint32_t rgb) { _mesh.setColor(rgb); }
    void setVertexAlpha(double alpha) { _mesh.setAlpha(alpha); }
    /// Half the stroke's width, in whole units: a fraction is cut.
    int radius() const { return _mesh.thickness(); }
    void setRadius(double radius) { _mesh.setThickness(radius); }

    void clear();

    const std::vector<double>& vertexList() const override { return _mesh.vertices(); }
    const std::vector<std::uint32_t>& indexList() const override { return _mesh.indices(); }

protected:
    void onDispose() override;

private:
    PathShapeMesh _mesh{10};
};

} // namespace lm::drawcanvas
