#pragma once

/// Skeleton, vertex and texture-coordinate animation data. The engine keeps it and hands it on; playing it
/// belongs to the scene animation above.

#include "platform/engine/geometry.h"

#include <glm/gtc/quaternion.hpp>

namespace lm::engine {

/// A sub-geometry that skin animation bends: per vertex, joint indices and their weights. The indices are kept as
/// three times the joint's number, the row of its matrix in a table of 4 × 3 numbers.
class SkinnedSubGeometry : public SubGeometry {
public:
    using SubGeometry::SubGeometry;
    QString kind() const override { return "SkinnedSubGeometry"; }

    Floats jointIndices;
    Floats jointWeights;
};

struct SkeletonJoint {
    QString name;
    /// −1 for a root joint.
    int parentIndex = -1;
    /// The 16 entries of the inverse bind pose, column by column.
    std::array<double, 16> inverseBindPose{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class Skeleton : public Asset {
public:
    QString kind() const override { return "Skeleton"; }
    std::vector<std::shared_ptr<const SkeletonJoint>> joints;
};

struct JointPose {
    glm::dquat orientation{1, 0, 0, 0};
    Vector3 translation;

    Matrix4 toMatrix() const;
};

class SkeletonPose : public Asset {
public:
    QString kind() const override { return "SkeletonPose"; }
    /// A hole at an index that a file left without a pose.
    std::vector<std::optional<JointPose>> jointPoses;
};

/// A clip: frames, each lasting its duration in milliseconds.
class AnimationNode : public Asset {
public:
    std::vector<double> durations;
    bool looping = true;
    bool stitchFinalFrame = false;

    double totalDuration() const;
};

class SkeletonClipNode : public AnimationNode {
public:
    QString kind() const override { return "SkeletonClipNode"; }
    std::vector<Ref<SkeletonPose>> frames;
};

/// Each frame a geometry of its own, laid over the mesh's geometry.
class VertexClipNode : public AnimationNode {
public:
    QString kind() const override { return "VertexClipNode"; }
    std::vector<Ref<Geometry>> frames;
};

struct UVFrame {
    double offsetU = 0, offsetV = 0;
    double scaleU = 1, scaleV = 1;
    /// Degrees.
    double rotation = 0;
};

class UVClipNode : public AnimationNode {
public:
    QString kind() const override { return "UVClipNode"; }
    std::vector<UVFrame> frames;
};

class AnimationSet : public Asset {
public:
    std::vector<Ref<AnimationNode>> animations;
};

class VertexAnimationSet : public AnimationSet {
public:
    QString kind() const override { return "VertexAnimationSet"; }
};

class SkeletonAnimationSet : public AnimationSet {
public:
    explicit SkeletonAnimationSet(int jointsPerVertex = 4) : jointsPerVertex(jointsPerVertex) {}
    QString kind() const override { return "SkeletonAnimationSet"; }
    int jointsPerVertex;
};

/// Plays an animation set on the meshes that name it. A clip is found by its name; time runs in milliseconds from the
/// clip's start, and a looping clip starts again at its end.
class Animator : public Asset {
public:
    explicit Animator(Ref<AnimationSet> set) : animationSet(std::move(set)) {}
    Ref<AnimationSet> animationSet;
    double playbackSpeed = 1;

    /// Empty while no clip plays.
    const QString& activeAnimationName() const { return _active; }
    /// From the clip's start; a name that no clip has stops playing.
    void play(const QString& name);
    /// Whether the clip moves on by itself as frames pass.
    bool autoUpdate = true;
    int time() const { return _time; }
    void update(int time);
    /// The frame of the playing clip that the time falls in; -1 while none plays.
    int currentFrame() const;

private:
    QString _active;
    Ref<AnimationNode> _node;
    int _time = 0;
};

class SkeletonAnimator : public Animator {
public:
    SkeletonAnimator(Ref<AnimationSet> set, Ref<Skeleton> skeleton)
        : Animator(std::move(set)), skeleton(std::move(skeleton)) {}
    QString kind() const override { return "SkeletonAnimator"; }
    Ref<Skeleton> skeleton;
};

class VertexAnimator : public Animator {
public:
    using Animator::Animator;
    QString kind() const override { return "VertexAnimator"; }
};

} // namespace lm::engine
