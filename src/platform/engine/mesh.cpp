/*
 * Brings a mesh's sub-meshes in line with its geometry whenever they are asked for, and lets go of
 * shared parts on disposal.
 */
#include "platform/engine/mesh.h"

#include <algorithm>

namespace lm::engine {

const std::vector<Ref<SubMesh>>& Mesh::subMeshes() const {
    if (!_geometry) {
        _subMeshes.clear();
    } else if (!std::ranges::equal(_subMeshes, _geometry->subGeometries(), {}, &SubMesh::subGeometry)) {
        const std::vector<Ref<SubMesh>> former = std::exchange(_subMeshes, {});
        for (const Ref<SubGeometry>& part : _geometry->subGeometries()) {
            // Reusing the former sub-mesh of a part keeps the material set on it; the sub-mesh of
            // a part that has gone is dropped.
            const auto kept = std::ranges::find(former, part, &SubMesh::subGeometry);
            _subMeshes.push_back(kept != former.end() ? *kept : make<SubMesh>(part));
        }
    }
    return _subMeshes;
}

void Mesh::onDispose() {
    _geometry.reset();
    _material.reset();
    _vertexBlend.reset();
    _animator.reset();
    _subMeshes.clear();
    Entity::onDispose();
}

} // namespace lm::engine
