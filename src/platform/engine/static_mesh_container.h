#pragma once

#include "platform/engine/mesh.h"

namespace lm::engine {

/// A mesh that is only a holder for its children, which move and show together with it: a group that pickers
/// and the pointer can tell from a plain container. Built over an empty geometry, it draws nothing itself.
class StaticMeshContainer : public Mesh {
public:
    explicit StaticMeshContainer(Ref<Geometry> geometry = make<Geometry>()) : Mesh(std::move(geometry)) {}

    QString kind() const override { return "StaticMeshContainer"; }
};

} // namespace lm::engine
