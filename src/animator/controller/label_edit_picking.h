#pragma once

#include "platform/core/object.h"

#include <utility>
#include <vector>

namespace lm::engine {
class Mesh;
}
namespace lm::scene {
class AssetsModel;
}

namespace lm::animator {

/// How a scene animation's objects take touches while its labels are edited: then a touch on the scene is for the
/// labels alone, so the objects take no mouse input and every mesh is picked by its triangles; afterwards each is
/// given back what it had. A plain value of the scene animation, which tells it every change of its label
/// controller's edit mode.
class LabelEditPicking {
public:
    /// Over the objects that the model pairs now. A mode that holds already changes nothing, so the picking kept
    /// from before the edit is never overwritten by the edit's own.
    void setEditing(bool editing, scene::AssetsModel& model);

private:
    bool _objectsMuted = false;
    std::vector<std::pair<Weak<engine::Mesh>, bool>> _pickingBeforeEdit;
};

} // namespace lm::animator
