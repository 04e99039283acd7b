/*
 * Converts between a camera's position and its pan, tilt and distance around an interest. Pan is
 * measured from +z towards +x, and tilt upwards from the horizontal plane.
 */
#include "viewmanager/cameracontroller/spherical_coordinate.h"

namespace lm {

SphericalCoordinate SphericalCoordinate::of(const engine::Vector3& position, const engine::Vector3& interest,
                                            double yFactor) {
    // From (0, 0, −10) around the origin, atan2(0, −10) gives pan 180, with tilt 0 and distance
    // 10.
    const engine::Vector3 offset = position - interest;
    const double across = std::hypot(offset.x, offset.z);
    // A factor of zero flattens the orbit, so the height counts as 0 instead of being divided by
    // zero.
    const double height = yFactor != 0 ? offset.y / yFactor : 0;
    return {normalizeAngle(toDegrees(std::atan2(offset.x, offset.z))), toDegrees(std::atan2(height, across)),
            std::hypot(across, height)};
}

engine::Vector3 SphericalCoordinate::positionAround(const engine::Vector3& interest, double yFactor) const {
    const double pan = toRadians(panAngle), tilt = toRadians(tiltAngle);
    return interest + distance * engine::Vector3(std::sin(pan) * std::cos(tilt), std::sin(tilt) * yFactor,
                                                 std::cos(pan) * std::cos(tilt));
}

double normalizeAngle(double degrees) {
    // `fmod` keeps the sign of its input: −90 stays −90 and needs a turn added to become 270,
    // while 720 gives 0.
    const double remainder = std::fmod(degrees, 360);
    return remainder < 0 ? remainder + 360 : remainder;
}

} // namespace lm
