/*
 * Finds the pan and tilt for a side of the cube by exact, case-sensitive name: "left" gives pan
 * 270 and tilt 0.
 */
#include "viewmanager/cameracontroller/camera_names.h"

namespace lm {

std::optional<SphericalCoordinate> Face::getFace(const QString& face) {
    static constexpr std::pair<const char*, SphericalCoordinate> VIEWPOINTS[] = {
        {FRONT, {180, 0}}, {BACK, {0, 0}}, {LEFT, {270, 0}}, {RIGHT, {90, 0}}, {TOP, {180, 90}}, {BOTTOM, {180, -90}}};
    for (const auto& [name, viewpoint] : VIEWPOINTS) {
        if (face == name)
            return viewpoint;
    }
    return std::nullopt;
}

} // namespace lm
