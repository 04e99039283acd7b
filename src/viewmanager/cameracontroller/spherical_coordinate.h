#pragma once

#include "platform/engine/math.h"

namespace lm {

/// Straight above or below its interest a camera would not know which way is up.
inline constexpr double MAX_TILT = 89.9999;

/// Where a camera stands on its orbit, in degrees. At pan 180 and tilt 0 it is on the −z side of its interest.
struct SphericalCoordinate {
    double panAngle = 0;
    double tiltAngle = 0;
    double distance = 0;

    /// The pan lies from 0 up to 360. `yFactor` stretches the orbit vertically.
    static SphericalCoordinate of(const engine::Vector3& position, const engine::Vector3& interest, double yFactor = 1);
    /// The inverse of `of`.
    engine::Vector3 positionAround(const engine::Vector3& interest, double yFactor = 1) const;
};

/// The same direction within one turn, from 0 up to 360.
double normalizeAngle(double degrees);

} // namespace lm
