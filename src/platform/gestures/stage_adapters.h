#pragma once

#include "platform/gestures/adapters.h"

namespace lm::display {
class GpuStage;
}

namespace lm::gestures {

/// Explains the 2D tree, on either stage.
class DisplayTreeAdapter : public DisplayListAdapter {
public:
    bool accepts(const Object& object) const override;
    std::vector<Ref<Object>> getHierarchy(Object& object) const override;
};

/// Finds the topmost touchable object of a GPU stage: the stage itself where there is none, and nothing outside it.
class GpuStageHitTester : public HitTester {
public:
    explicit GpuStageHitTester(display::GpuStage& stage);

    Ref<Object> hitTest(QPointF stagePoint, const Ref<Object>& possibleTarget) override;

protected:
    /// Null once the stage is gone.
    display::GpuStage* gpuStage() const;

private:
    Weak<display::GpuStage> _stage;
};

} // namespace lm::gestures
