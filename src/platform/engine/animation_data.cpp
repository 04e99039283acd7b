/*
 * Turns joint poses into matrices and finds the clip frame that a time falls in. play picks a clip
 * and rewinds, update stores the time, and currentFrame works the frame out afresh.
 */
#include "platform/engine/animation_data.h"

#include <numeric>

namespace lm::engine {

Matrix4 JointPose::toMatrix() const {
    Matrix4 matrix = glm::mat4_cast(orientation);
    // The fourth column holds the translation, so rotation applies first.
    matrix[3] = glm::dvec4(translation, 1);
    return matrix;
}

double AnimationNode::totalDuration() const {
    return std::accumulate(durations.begin(), durations.end(), 0.0);
}

void Animator::play(const QString& name) {
    _node = nullptr;
    if (animationSet)
        for (const auto& node : animationSet->animations)
            if (node && !name.isEmpty() && node->name() == name)
                _node = node;
    _active = _node ? name : QString();
    _time = 0;
}

void Animator::update(int time) {
    _time = time;
}

int Animator::currentFrame() const {
    if (!_node || _node->durations.empty())
        return -1;
    const double total = _node->totalDuration();
    double at = _time;
    // The second fmod handles negative times: with a total of 100, -30 becomes 70.
    if (total > 0)
        at = _node->looping ? std::fmod(std::fmod(at, total) + total, total) : std::clamp(at, 0.0, total);
    for (std::size_t frame = 0; frame < _node->durations.size(); ++frame) {
        // With durations 40 and 60, time 40 already belongs to frame 1.
        if (at < _node->durations[frame])
            return static_cast<int>(frame);
        at -= _node->durations[frame];
    }
    return static_cast<int>(_node->durations.size()) - 1;
}

} // namespace lm::engine
