#pragma once

#include "platform/engine/geometry.h"

namespace lm::kelvorn {

/// A box with chamfered edges and cut corners. From its origin it reaches right, down and towards the viewer.
///
/// The whole picture of a material lies on the front face; every other face takes the picture's top left pixel. All
/// such boxes share their normals, texture coordinates and indices, which never change in place.
class GemCubeGeometry : public engine::Geometry {
public:
    explicit GemCubeGeometry(double width = 100, double height = 100, double depth = 100, double fillet = 10);

    double width() const { return _width; }
    double height() const { return _height; }
    double depth() const { return _depth; }
    /// How far every face is inset from the box's edges.
    double fillet() const { return _fillet; }
    void setWidth(double width) { resize(_width, width); }
    void setHeight(double height) { resize(_height, height); }
    void setDepth(double depth) { resize(_depth, depth); }
    void setFillet(double fillet) { resize(_fillet, fillet); }

private:
    void resize(double& size, double value);
    engine::Floats buildPositions() const;

    double _width;
    double _height;
    double _depth;
    double _fillet;
};

} // namespace lm::kelvorn
