#pragma once

#include "../scene_format/grid_geometry.h"

#include "platform/engine/material.h"
#include "platform/engine/mesh.h"

#include <vector>

namespace lm::animator::test {

/// A mesh named "Ground" over a grid of `side` × `side` vertices.
inline Ref<engine::Mesh> ground(int side) {
    auto mesh = make<engine::Mesh>(scene::test::gridGeometry(side, side), make<engine::ColorMaterial>(0x669933));
    mesh->setName("Ground");
    return mesh;
}

/// The first node of that name at or below `root`, or none.
inline Ref<engine::Node> nodeNamed(const Ref<engine::Node>& root, const QString& name) {
    for (std::vector<Ref<engine::Node>> open{root}; !open.empty();) {
        const auto node = open.back();
        open.pop_back();
        if (node->name() == name)
            return node;
        std::ranges::copy(node->children(), std::back_inserter(open));
    }
    return nullptr;
}

/// Calls `each` with the corners of every triangle of the mesh, in order, whatever parts its geometry was cut into.
template <class Each>
void forEachCorner(const engine::Mesh& mesh, Each each) {
    for (const auto& part : mesh.geometry()->subGeometries()) {
        const auto& positions = *part->positions();
        for (const std::uint32_t index : *part->indices())
            each(engine::Vector3(positions[index * 3], positions[index * 3 + 1], positions[index * 3 + 2]));
    }
}

/// Whether both meshes have the same triangles in the same order, corner for corner; how many corners the first has.
inline std::pair<bool, std::size_t> sameTriangles(const engine::Mesh& read, const engine::Mesh& written) {
    std::size_t at = 0;
    bool same = true;
    // The written mesh is walked a part at a time, so that neither is copied whole.
    const auto& parts = written.geometry()->subGeometries();
    std::size_t part = 0, corner = 0;
    forEachCorner(read, [&](const engine::Vector3& point) {
        while (part < parts.size() && corner == parts[part]->indices()->size())
            ++part, corner = 0;
        if (part == parts.size()) {
            same = false;
        } else {
            const auto& positions = *parts[part]->positions();
            const std::uint32_t index = (*parts[part]->indices())[corner++];
            same = same &&
                   point == engine::Vector3(positions[index * 3], positions[index * 3 + 1], positions[index * 3 + 2]);
        }
        ++at;
    });
    while (part < parts.size() && corner == parts[part]->indices()->size())
        ++part, corner = 0;
    return {same && part == parts.size(), at};
}

} // namespace lm::animator::test
