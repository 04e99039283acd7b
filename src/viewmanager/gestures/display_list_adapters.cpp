/*
 * Tells the gesture system which objects belong to the native tree or to a 3D scene, and how they
 * nest. The two trees are not linked by parents, so `contains` bridges them by type alone.
 */
#include "viewmanager/gestures/display_list_adapters.h"

#include "platform/display/native_stage.h"
#include "platform/engine/view.h"

namespace lm {

// An object that has left the native stage is no longer accepted, since its `stage()` then fails
// the cast.
bool View3DDisplayListAdapter::accepts(const Object& object) const {
    const auto* displayed = dynamic_cast<const display::DisplayObject*>(&object);
    return displayed && dynamic_cast<const display::NativeStage*>(displayed->stage());
}

bool View3DDisplayListAdapter::contains(const Object& target, Object& object) const {
    return dynamic_cast<const display::NativeStage*>(&target) ||
           (dynamic_cast<const engine::View*>(&target) && dynamic_cast<const engine::Node*>(&object)) ||
           DisplayTreeAdapter::contains(target, object);
}

bool Deep3DDisplayListAdapter::accepts(const Object& object) const {
    return dynamic_cast<const engine::Node*>(&object) != nullptr;
}

std::vector<Ref<Object>> Deep3DDisplayListAdapter::getHierarchy(Object& object) const {
    std::vector<Ref<Object>> hierarchy;
    // The touched object comes first and its outermost ancestor last; anything but a node gives an
    // empty list.
    for (auto* node = dynamic_cast<engine::Node*>(&object); node; node = node->parent())
        hierarchy.push_back(ref(node));
    return hierarchy;
}

} // namespace lm
