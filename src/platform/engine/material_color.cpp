/*
 * Picks one colour to stand for an entity's material: its own colour, else its ink, else the
 * average of its picture, else −1.
 */
#include "platform/engine/material_color.h"

#include "platform/engine/mesh.h"

namespace lm::engine {

std::int64_t materialColor(const Entity& entity) {
    const auto* mesh = dynamic_cast<const Mesh*>(&entity);
    const Material* material = mesh ? mesh->material().get() : nullptr;
    // Only the first sub-mesh is asked, and only when the mesh has no material itself.
    if (!material && mesh && !mesh->subMeshes().empty())
        material = mesh->subMeshes().front()->material().get();
    if (const auto* colored = dynamic_cast<const ColorMaterial*>(material))
        return colored->color();
    const auto* textured = dynamic_cast<const TextureMaterial*>(material);
    if (textured && textured->inking())
        return textured->inking()->ink;
    // A picture shows, from afar, as its average colour.
    if (textured && textured->texture() && !textured->texture()->image().isNull()) {
        const QImage average =
            textured->texture()->image().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Dropping the alpha bits keeps the result within 0 to 0xFFFFFF, apart from −1.
        return average.pixel(0, 0) & 0xFFFFFF;
    }
    return -1;
}

} // namespace lm::engine
