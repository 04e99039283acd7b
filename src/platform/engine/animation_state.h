#pragma once

#include "platform/engine/animation_data.h"

namespace lm::engine {

/// Where one clip stands while an animator plays it: the clip and the time within it, in milliseconds from the
/// clip's start. It is named after its clip unless it is given a name of its own. Playing is the scene animation's
/// job; the engine keeps the state so that it can be inspected and mirrored.
class AnimationState : public Asset {
public:
    explicit AnimationState(Ref<AnimationNode> node = nullptr) : node(std::move(node)) {
        if (this->node)
            setName(this->node->name());
    }
    QString kind() const override { return "AnimationState"; }

    Ref<AnimationNode> node;
    double time = 0;
};

} // namespace lm::engine
