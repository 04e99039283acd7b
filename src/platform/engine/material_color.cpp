#include "platform/engine/material_color.h"

#include "platform/engine/mesh.h"

namespace lm::engine {

std::int64_t materialColor(const Entity& entity) {
    const auto* mesh = dynamic_cast<const Mesh*>(&entity);
    const Material* material = mesh ? mesh->material().get() : nullptr;
    if (!material && mesh && !mesh->subMeshes().empty())
        material = mesh->subMeshes().front()->material().get();
    if (const auto* colored = dynamic_cast<const ColorMaterial*>(material))
        return colored->color();
    if (const auto* textured = dynamic_cast<const TextureMaterial*>(material); textured && textured->inking())
        return textured->inking()->ink;
    return -1;
}

} // namespace lm::engine
