#include "platform/engine/animation_data.h"

#include <numeric>

namespace lm::engine {

Matrix4 JointPose::toMatrix() const {
    Matrix4 matrix = glm::mat4_cast(orientation);
    matrix[3] = glm::dvec4(translation, 1);
    return matrix;
}

double AnimationNode::totalDuration() const {
    return std::accumulate(durations.begin(), durations.end(), 0.0);
}

} // namespace lm::engine
