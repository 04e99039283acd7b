/*
 * Builds a left-handed orthographic projection with depth from -1 to 1, ignoring the aspect.
 */
#include "platform/engine/off_center_lens.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace lm::engine {

Matrix4 OrthographicOffCenterLens::projection(double, double nearPlane) const {
    return glm::orthoLH_NO(minX, maxX, minY, maxY, nearPlane, farPlane());
}

} // namespace lm::engine
