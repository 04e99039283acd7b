#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lm::engine {

/// Vertex and index arrays never change once they are made; a change is a new array. So any number of
/// geometries can share one, it is uploaded once, and comparing pointers tells whether a frame differs.
using Floats = std::shared_ptr<const std::vector<float>>;
using Indices = std::shared_ptr<const std::vector<std::uint32_t>>;

template <class T>
std::shared_ptr<const std::vector<T>> share(std::vector<T> values) {
    return std::make_shared<const std::vector<T>>(std::move(values));
}

} // namespace lm::engine
