/*
 * Writes skeletons, skeleton poses, animation clips, animation sets and animators as blocks of a
 * scene file. An encoder that refers to other blocks resolves their ids first, then opens its own
 * block with beginBlock, fills the shared _blockBody and returns the id from finishBlock; that
 * order keeps one block from being begun inside another. An id of 0 stands for a missing
 * reference, and is also what the clip and animator encoders return for a type they do not handle.
 * List lengths are 16-bit, so lists are cut at 65535 entries.
 */
#include "scene_format/writer/scene_bytes.h"

#include "platform/engine/animation_data.h"

namespace lm::scene {

using namespace awd;

// A skeleton without a joint list is written with zero joints. The cap is applied before the cost
// and the loop, so the written length and the number of joint records agree.
std::uint32_t LM_AWDEncoder::encodeSkeleton(const SkeletonVO& skeleton) {
    const std::size_t count = skeleton.joints ? std::min<std::size_t>(skeleton.joints->size(), 0xFFFF) : 0;
    // The local variable hides the method of the same name, hence the explicit this.
    this->count(SceneBounds::JointCost * double(count));
    beginBlock(SKELETON);
    _blockBody->shortString(skeleton.name);
    _blockBody->u16(static_cast<unsigned>(count));
    _blockBody->emptyList();
    for (std::size_t index = 0; index < count; ++index) {
        const engine::SkeletonJoint& joint = *(*skeleton.joints)[index];
        _blockBody->u16(static_cast<unsigned>(index));
        // The parent is stored one higher than its index, which leaves 0 for a joint without one:
        // parentIndex -1 becomes 0 and 4 becomes 5. The joint's own index above is not shifted.
        _blockBody->u16(static_cast<unsigned>(std::clamp(joint.parentIndex + 1, 0, 0xFFFF)));
        _blockBody->shortString(joint.name);
        // Leaves out entries 3, 7, 11 and 15, the last of each group of four, so 12 of the 16
        // numbers are written.
        for (const int at : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14})
            _blockBody->number(_matrixPrecision, joint.inverseBindPose[std::size_t(at)]);
        _blockBody->emptyList();
        _blockBody->emptyList();
    }
    _blockBody->emptyList();
    return finishBlock();
}

// jointTransforms must be present, since its size is read at once. No joint index is written with
// a transform, so the order of the list alone ties each one to its joint.
std::uint32_t LM_AWDEncoder::encodeSkeletonPose(const SkeletonPoseVO& pose) {
    const std::size_t count = std::min<std::size_t>(pose.jointTransforms->size(), 0xFFFF);
    this->count(SceneBounds::JointPoseCost * double(count));
    beginBlock(SKELETON_POSE);
    _blockBody->shortString(pose.name);
    _blockBody->u16(static_cast<unsigned>(count));
    _blockBody->emptyList();
    for (std::size_t index = 0; index < count; ++index) {
        _blockBody->u8(1);
        const engine::Matrix4& matrix = (*pose.jointTransforms)[index];
        // Goes column by column without the fourth row: [0][0], [0][1], [0][2], then [1][0] and so
        // on.
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row)
                _blockBody->number(_matrixPrecision, matrix[column][row]);
        }
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeAnimation(const AnimationNodeVO& node) {
    const std::size_t frames = std::min<std::size_t>(node.animationPoses->size(), 0xFFFF);
    // A frame past the end of the duration list gets 0, and the rest are held to 16 bits: -5 is
    // written as 0 and 70000 as 65535.
    const auto duration = [&](std::size_t frame) {
        const double value = frame < node.frameDurations->size() ? (*node.frameDurations)[frame] : 0;
        return static_cast<unsigned>(std::clamp(toInt(value), 0, 0xFFFF));
    };
    if (node.type == "SkeletonClipNode") {
        // The pose ids are collected before beginBlock, so that resolving a pose cannot disturb a
        // block that is already being filled.
        std::vector<std::uint32_t> poses;
        for (std::size_t frame = 0; frame < frames; ++frame)
            poses.push_back(blockIdOf(as<AssetVO>((*node.animationPoses)[frame])));
        beginBlock(SKELETON_ANIMATION);
        _blockBody->shortString(node.name);
        _blockBody->u16(static_cast<unsigned>(frames));
        _blockBody->emptyList();
        for (std::size_t frame = 0; frame < frames; ++frame) {
            _blockBody->u32(poses[frame]);
            _blockBody->u16(duration(frame));
        }
        _blockBody->emptyList();
        return finishBlock();
    }
    if (node.type != "VertexClipNode")
        return 0;
    // The number of parts is taken from frame 0, so a vertex clip needs at least one frame, while
    // a skeleton clip may be empty. Throwing before beginBlock leaves no half-filled block.
    if (frames == 0)
        throw Error("A vertex animation without frames cannot be written");
    std::uint32_t geometry = 0;
    // The clip names a geometry only when its mesh already has a block with a positive id;
    // otherwise the reference stays 0. Meshes therefore have to be encoded before the vertex clips
    // that belong to them.
    if (const auto mesh = _animationNodeToMesh.find(node.id); mesh != _animationNodeToMesh.end()) {
        if (const auto known = _blockCache.find(mesh->second.get()); known != _blockCache.end() && known->second > 0)
            geometry = mesh->second->geometry ? blockIdOf(mesh->second->geometry) : 0;
    }
    // Null when the pose of that frame is not a geometry; the code below then writes the frame
    // with empty parts.
    const auto frameGeometry = [&](std::size_t frame) {
        return std::dynamic_pointer_cast<engine::Geometry>((*node.animationPoses)[frame]);
    };
    const Ref<engine::Geometry> first = frameGeometry(0);
    const std::size_t parts = first ? std::min<std::size_t>(first->subGeometries().size(), 0xFFFF) : 0;
    beginBlock(VERTEX_ANIMATION);
    _blockBody->shortString(node.name);
    _blockBody->u32(geometry);
    _blockBody->u16(static_cast<unsigned>(frames));
    _blockBody->u16(static_cast<unsigned>(parts));
    _blockBody->u16(1);
    _blockBody->u16(1);
    _blockBody->emptyList();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        _blockBody->u16(duration(frame));
        const Ref<engine::Geometry> pose = frameGeometry(frame);
        // The extra one makes a frame cost something even when it has no parts.
        this->count(SceneBounds::PosePartCost * double(parts + 1));
        for (std::size_t part = 0; part < parts; ++part) {
            // begin and end are paired for each part even if nothing is written between them, so
            // every frame holds the same number of parts. If frame 0 has two and a later pose has
            // one, that pose gets an empty second part; a third part in a later pose is dropped.
            _blockBody->begin();
            if (pose && part < pose->subGeometries().size()) {
                if (const engine::Floats& positions = pose->subGeometries()[part]->positions()) {
                    // The positions, and the normals that the reader makes from them.
                    this->count(SceneBounds::BytesPerNumber * 2 * double(positions->size()));
                    for (const float value : *positions)
                        _blockBody->number(_geometryPrecision, value);
                }
            }
            _blockBody->end();
        }
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeAnimationSet(const AnimationSetVO& set) {
    std::vector<std::uint32_t> nodes;
    for (const Ref<SharedAnimationNodeVO>& node : *set.animations)
        nodes.push_back(blockIdOf(node));
    // Only ever shortens the list, so the length written below matches the ids that follow.
    nodes.resize(std::min<std::size_t>(nodes.size(), 0xFFFF));
    beginBlock(ANIMATION_SET);
    _blockBody->shortString(set.name);
    _blockBody->u16(static_cast<unsigned>(nodes.size()));
    {
        // The inner scope destroys the property writer before the node ids are written. The writer
        // is created for every set, but only a skeleton set with a known mesh gets a key, the
        // joints per vertex of that mesh.
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        const auto mesh = _animationSetToMesh.find(set.id);
        if (set.type == "SkeletonAnimationSet" && mesh != _animationSetToMesh.end())
            properties.u16(1, std::min<std::uint32_t>(mesh->second->jointsPerVertex, 0xFFFF));
    }
    for (const std::uint32_t node : nodes)
        _blockBody->u32(node);
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeAnimator(const AnimatorVO& animator) {
    const bool skeletal = animator.type == "SkeletonAnimator";
    if (!skeletal && animator.type != "VertexAnimator") {
        trace("can not export unsupported Animation-Type", true);
        return 0;
    }
    const std::uint32_t set = animator.animationSet ? blockIdOf(animator.animationSet) : 0;
    std::vector<std::uint32_t> meshes;
    if (const auto known = _animatorToMeshes.find(animator.id); known != _animatorToMeshes.end()) {
        for (const Ref<MeshVO>& mesh : known->second) {
            // Looks the mesh up without encoding it: one that has no block yet is written as 0 but
            // keeps its place in the list. Animators must therefore come after the meshes they
            // drive.
            const auto record = _blockCache.find(mesh.get());
            meshes.push_back(record != _blockCache.end() && record->second > 0 ? std::uint32_t(record->second) : 0);
        }
    }
    meshes.resize(std::min<std::size_t>(meshes.size(), 0xFFFF));
    QStringList meshIds;
    for (const std::uint32_t mesh : meshes)
        meshIds << QString::number(mesh);
    trace(QString("animator %1 drives the mesh blocks [%2]").arg(animator.id, meshIds.join(", ")), true);
    // A skeletal animator without a skeleton still writes property 1, with the id 0; a vertex
    // animator leaves the property out.
    const std::uint32_t skeleton = skeletal && animator.skeleton ? blockIdOf(animator.skeleton) : 0;
    beginBlock(ANIMATOR);
    _blockBody->shortString(animator.name);
    _blockBody->u16(skeletal ? 1 : 2);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        if (skeletal)
            properties.u32(1, skeleton);
    }
    _blockBody->u32(set);
    _blockBody->u16(static_cast<unsigned>(meshes.size()));
    for (const std::uint32_t mesh : meshes)
        _blockBody->u32(mesh);
    _blockBody->u16(0);
    _blockBody->u8(0);
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

} // namespace lm::scene
