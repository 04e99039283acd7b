#pragma once

#include "platform/engine/camera.h"

namespace lm::engine {

/// An orthographic lens whose picture spans given bounds of the camera's space, so the camera need not sit at its
/// middle. The bounds keep their proportions whatever the picture's aspect.
class OrthographicOffCenterLens : public Lens {
public:
    OrthographicOffCenterLens(double minX = -400, double maxX = 400, double minY = -300, double maxY = 300)
        : minX(minX), maxX(maxX), minY(minY), maxY(maxY) {}

    QString kind() const override { return "OrthographicOffCenterLens"; }

    double minX, maxX, minY, maxY;

    double halfHeightAt(double) const override { return (maxY - minY) / 2; }
    Matrix4 projection(double aspect, double nearPlane) const override;
    double leastDepthAt(double, double) const override { return 0; }
};

} // namespace lm::engine
