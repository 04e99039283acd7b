#pragma once

#include "platform/engine/geometry.h"

namespace lm::scene::test {

/// A flat grid of `columns` × `rows` vertices one unit apart, each with its position, normal and coordinates, in one
/// sub-geometry: a finely divided ground as a module may show.
inline Ref<engine::Geometry> gridGeometry(int columns, int rows) {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            positions.insert(positions.end(), {float(column), 0, float(row)});
            normals.insert(normals.end(), {0, 1, 0});
            uvs.insert(uvs.end(), {float(column) / float(columns), float(row) / float(rows)});
            if (row + 1 < rows && column + 1 < columns) {
                const auto at = std::uint32_t(row * columns + column), below = at + std::uint32_t(columns);
                indices.insert(indices.end(), {at, below, below + 1, at, below + 1, at + 1});
            }
        }
    }
    auto geometry = make<engine::Geometry>();
    geometry->addSubGeometry(make<engine::SubGeometry>(engine::share(std::move(positions)),
                                                       engine::share(std::move(normals)), engine::share(std::move(uvs)),
                                                       engine::share(std::move(indices))));
    return geometry;
}

} // namespace lm::scene::test
