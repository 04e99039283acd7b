#pragma once

#include "platform/gestures/stage_adapters.h"

namespace lm {

/// Explains the native tree. The stage counts as containing everything, and a 3D view every 3D object.
class View3DDisplayListAdapter : public gestures::DisplayTreeAdapter {
public:
    bool accepts(const Object& object) const override;
    bool contains(const Object& target, Object& object) const override;
};

/// Explains 3D scenes. A hierarchy ends at its scene, so the gestures of a view get no touch that begins on one of its
/// mouse-enabled objects.
class Deep3DDisplayListAdapter : public gestures::DisplayListAdapter {
public:
    bool accepts(const Object& object) const override;
    std::vector<Ref<Object>> getHierarchy(Object& object) const override;
};

} // namespace lm
