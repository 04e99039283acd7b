/*
 * Switches mouse input off and triangle picking on while labels are edited, and undoes both
 * afterwards from a list of weak mesh references.
 */
#include "animator/controller/label_edit_picking.h"

#include "platform/engine/mesh.h"
#include "scene_format/assets_model.h"

namespace lm::animator {

void LabelEditPicking::setEditing(bool editing, scene::AssetsModel& model) {
    if (editing == std::exchange(_objectsMuted, editing))
        return;
    if (editing) {
        model.setObjectPropertyValue("mouseEnabled", false, true);
        _pickingBeforeEdit.clear();
        for (const auto& object : model.GetObjectsByType(
                 [](const engine::Asset& asset) { return dynamic_cast<const engine::Mesh*>(&asset) != nullptr; })) {
            const auto mesh = as<engine::Mesh>(object);
            // The old setting has to be read before the next line overwrites it.
            _pickingBeforeEdit.emplace_back(mesh, mesh->picksByTriangle());
            mesh->setPicksByTriangle(true);
        }
        return;
    }
    model.restoreObjectPropertyValue("mouseEnabled");
    // The list is emptied as it is read; a mesh destroyed during the edit no longer locks and is
    // skipped.
    for (const auto& [mesh, picked] : std::exchange(_pickingBeforeEdit, {}))
        if (const auto alive = mesh.lock())
            alive->setPicksByTriangle(picked);
}

} // namespace lm::animator
