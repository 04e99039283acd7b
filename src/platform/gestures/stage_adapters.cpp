/*
 * Shows gestures the 2D display tree: an object's parents by climbing from it, and the object
 * under a point by asking a stage that is held weakly.
 */
#include "platform/gestures/stage_adapters.h"

#include "platform/display/gpu_stage.h"

namespace lm::gestures {

bool DisplayTreeAdapter::accepts(const Object& object) const {
    return dynamic_cast<const display::DisplayObject*>(&object) != nullptr;
}

std::vector<Ref<Object>> DisplayTreeAdapter::getHierarchy(Object& object) const {
    std::vector<Ref<Object>> hierarchy;
    // An object of another kind casts to null and yields an empty hierarchy.
    for (auto* each = dynamic_cast<display::DisplayObject*>(&object); each; each = each->parent())
        hierarchy.push_back(ref(each));
    return hierarchy;
}

GpuStageHitTester::GpuStageHitTester(display::GpuStage& stage) : _stage(&stage) {}

display::GpuStage* GpuStageHitTester::gpuStage() const {
    return _stage.get();
}

Ref<Object> GpuStageHitTester::hitTest(QPointF stagePoint, const Ref<Object>&) {
    // The stage expects its own coordinates, so the point is converted first.
    return _stage ? ref(_stage->hitTest(_stage->fromNative(stagePoint))) : nullptr;
}

} // namespace lm::gestures
