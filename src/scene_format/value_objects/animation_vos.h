#pragma once

/// Value objects of skeletons and animation data. They are kept and handed on; playing them is the scene
/// animation's work.

#include "scene_format/value_objects/asset_vo.h"

#include "platform/engine/math.h"

namespace lm::engine {
struct SkeletonJoint;
}

namespace lm::scene {

class SkeletonVO : public AssetVO {
public:
    /// The engine's joints themselves, in a list of the value object's own.
    std::shared_ptr<std::vector<std::shared_ptr<const engine::SkeletonJoint>>> joints;

    QString voClass() const override { return "SkeletonVO"; }
    void fillFromSkeleton(const SkeletonVO& source);
    Ref<SkeletonVO> clone() const;
};

class SkeletonPoseVO : public AssetVO {
public:
    /// One matrix per joint pose.
    std::shared_ptr<std::vector<engine::Matrix4>> jointTransforms = std::make_shared<std::vector<engine::Matrix4>>();

    QString voClass() const override { return "SkeletonPoseVO"; }
    void fillFromSkeletonPose(const SkeletonPoseVO& source);
    Ref<SkeletonPoseVO> clone() const;
};

/// A clip: a skeleton clip lists a `SkeletonPoseVO` per frame, a vertex clip the engine geometry of each frame.
class AnimationNodeVO : public AssetVO {
public:
    QString type;
    /// The duration of a skeleton clip; the number of frames of a vertex clip.
    double totalDuration = 0;
    double currentPosition = 0;
    bool isPlaying = false;
    std::shared_ptr<std::vector<Ref<Object>>> animationPoses = std::make_shared<std::vector<Ref<Object>>>();
    std::shared_ptr<std::vector<double>> frameDurations = std::make_shared<std::vector<double>>();

    QString voClass() const override { return "AnimationNodeVO"; }
    void fillFromAnimationNode(const AnimationNodeVO& source);
    Ref<AnimationNodeVO> clone() const;
};

/// A clip node as an animation set lists it.
class SharedAnimationNodeVO : public AnimationNodeVO {
public:
    explicit SharedAnimationNodeVO(const Ref<AnimationNodeVO>& node);
    QString voClass() const override { return "SharedAnimationNodeVO"; }
};

class AnimatorVO;

class AnimationSetVO : public AssetVO {
public:
    QString type;
    /// One shared copy per clip node, never two with the same id.
    Collection<SharedAnimationNodeVO> animations = newCollection<SharedAnimationNodeVO>();
    /// The animators that use this set; they point at it strongly, so the set holds them weakly.
    std::vector<Weak<AnimatorVO>> animators;

    std::vector<Ref<AnimatorVO>> animatorList() const;
    void addAnimator(const Ref<AnimatorVO>& animator);

    QString voClass() const override { return "AnimationSetVO"; }
    void fillFromAnimationSet(const AnimationSetVO& source);
    Ref<AnimationSetVO> clone() const;
};

class AnimatorVO : public AssetVO {
public:
    QString type;
    double playbackSpeed = 1;
    Ref<AnimationSetVO> animationSet;
    Ref<SkeletonVO> skeleton;
    /// Not kept in any file.
    Weak<AnimationNodeVO> activeAnimationNode;

    QString voClass() const override { return "AnimatorVO"; }
    void fillFromAnimator(const AnimatorVO& source);
    Ref<AnimatorVO> clone() const;
};

} // namespace lm::scene
