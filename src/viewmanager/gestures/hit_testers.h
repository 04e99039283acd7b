#pragma once

#include "platform/gestures/stage_adapters.h"

namespace lm::engine {
class View;
}

namespace lm {

/// Finds what a touch begins on across all layers. The 2D interface is not part of the native tree, so everything over
/// a 3D view is reported as a touch on that view's hit area. Here a 2D control comes first, then a mouse-enabled 3D
/// object in the registered views from the top down, then the hit area itself.
class StelkDeepTouchHitTester : public gestures::GpuStageHitTester {
public:
    using GpuStageHitTester::GpuStageHitTester;

    /// Views are not kept alive. One that is registered twice must be withdrawn twice.
    static void registerView3D(const Ref<engine::View>& view);
    static void unregisterView3D(const Ref<engine::View>& view);
    /// In the order of their registration.
    static std::vector<Ref<engine::View>> views();

    Ref<Object> hitTest(QPointF stagePoint, const Ref<Object>& possibleTarget) override;
};

/// For a program without a 2D interface: the mouse-enabled 3D object in the view that was touched, or nothing.
class Deep3DTouchHitTester : public gestures::HitTester {
public:
    Ref<Object> hitTest(QPointF stagePoint, const Ref<Object>& possibleTarget) override;
};

/// The view that a native object is a direct child of, as its hit area is; otherwise null.
engine::View* viewAround(const Object* object);

} // namespace lm
