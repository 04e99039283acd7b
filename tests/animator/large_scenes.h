#pragma once

#include "platform/engine/material.h"
#include "platform/engine/mesh.h"

#include <vector>

namespace lm::animator::test {

/// A flat ground of `side` × `side` vertices, one unit apart, each with its normal and coordinates.
inline Ref<engine::Mesh> ground(int side) {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            positions.insert(positions.end(), {float(column), 0, float(row)});
            normals.insert(normals.end(), {0, 1, 0});
            uvs.insert(uvs.end(), {float(column) / float(side), float(row) / float(side)});
            if (row + 1 < side && column + 1 < side) {
                const auto at = std::uint32_t(row * side + column), below = at + std::uint32_t(side);
                indices.insert(indices.end(), {at, below, below + 1, at, below + 1, at + 1});
            }
        }
    }
    auto geometry = make<engine::Geometry>();
    geometry->addSubGeometry(make<engine::SubGeometry>(engine::share(std::move(positions)),
                                                       engine::share(std::move(normals)), engine::share(std::move(uvs)),
                                                       engine::share(std::move(indices))));
    auto mesh = make<engine::Mesh>(geometry, make<engine::ColorMaterial>(0x669933));
    mesh->setName("Ground");
    return mesh;
}

/// The corners of every triangle of the mesh, in order, whatever parts its geometry was cut into.
inline std::vector<engine::Vector3> corners(const engine::Mesh& mesh) {
    std::vector<engine::Vector3> all;
    for (const auto& part : mesh.geometry()->subGeometries()) {
        const auto& positions = *part->positions();
        for (const std::uint32_t index : *part->indices())
            all.emplace_back(positions[index * 3], positions[index * 3 + 1], positions[index * 3 + 2]);
    }
    return all;
}

} // namespace lm::animator::test
