/*
 * Decides which object a touch belongs to when 2D controls, 3D objects and native objects overlap.
 * The native target says whether a view was touched; the 2D stage is asked next, and the
 * registered views are searched by ray only when it has no control there. Registration order
 * stands for stacking order, so the list must be filled from the bottom view to the top one.
 */
#include "viewmanager/gestures/hit_testers.h"

#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/engine/view.h"
#include "platform/kit/navigation/drawers.h"

namespace lm {
namespace {

Global<std::vector<Weak<engine::View>>> registeredViews;

Ref<Object> pickIn(const engine::View& view, QPointF stagePoint) {
    // The picker expects a point in the view's own coordinates.
    const std::optional<engine::Hit> hit = engine::RayPicker().pick(view, view.globalToLocal(stagePoint));
    return hit ? hit->entity : nullptr;
}

Ref<Object> pickFromTheTop(engine::View& touchedView, QPointF stagePoint) {
    const std::vector<Ref<engine::View>> views = StelkDeepTouchHitTester::views();
    // With no view registered there is no stacking to follow, so only the touched view is
    // searched, and it is itself the answer when nothing is hit.
    if (views.empty()) {
        const Ref<Object> hit = pickIn(touchedView, stagePoint);
        return hit ? hit : ref(&touchedView);
    }
    // The view registered last lies on top and is searched first. Hidden views are passed over.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if (Ref<Object> hit = (*view)->visible() ? pickIn(**view, stagePoint) : nullptr)
            return hit;
    }
    // Null lets `hitTest` fall back to the native object under the point.
    return nullptr;
}

/// The root view's drawers fill the stage without being anything to touch.
bool isControl(const Ref<Object>& hit) {
    return hit && !as<display::GpuStage>(hit) && !as<kit::Drawers>(hit);
}

} // namespace

engine::View* viewAround(const Object* object) {
    // Casting a null object gives null, so callers need not check their target first.
    const auto* native = dynamic_cast<const display::DisplayObject*>(object);
    return native ? dynamic_cast<engine::View*>(native->parent()) : nullptr;
}

void StelkDeepTouchHitTester::registerView3D(const Ref<engine::View>& view) {
    // Entries whose view has died are dropped here, which keeps the list from growing as views
    // come and go.
    std::erase_if(*registeredViews, std::logical_not());
    registeredViews->emplace_back(view);
}

void StelkDeepTouchHitTester::unregisterView3D(const Ref<engine::View>& view) {
    // Removes the first match only, so a second registration of the same view remains.
    const auto found = std::ranges::find(*registeredViews, view.get(), &Weak<engine::View>::get);
    if (found != registeredViews->end())
        registeredViews->erase(found);
}

std::vector<Ref<engine::View>> StelkDeepTouchHitTester::views() {
    std::vector<Ref<engine::View>> living;
    for (const Weak<engine::View>& view : *registeredViews) {
        if (view)
            living.push_back(view.lock());
    }
    return living;
}

Ref<Object> StelkDeepTouchHitTester::hitTest(QPointF stagePoint, const Ref<Object>& possibleTarget) {
    engine::View* touchedView = viewAround(possibleTarget.get());
    // A native object that is neither a view nor directly inside one lies outside the 3D area and
    // takes the touch itself. A missing target, a view or an object that is not native goes on to
    // the 2D test.
    if (!touchedView && as<display::DisplayObject>(possibleTarget) && !as<engine::View>(possibleTarget))
        return possibleTarget;

    Ref<Object> hit = GpuStageHitTester::hitTest(stagePoint, possibleTarget);
    if (touchedView && !isControl(hit))
        hit = pickFromTheTop(*touchedView, stagePoint);
    // Reached without a hit when neither a control nor a 3D object was found; the native target is
    // then looked up afresh.
    return hit || !gpuStage() ? hit : ref(gpuStage()->nativeStage().targetAt(stagePoint));
}

Ref<Object> Deep3DTouchHitTester::hitTest(QPointF stagePoint, const Ref<Object>& possibleTarget) {
    // Without a view around the target there is nothing to search, and unlike the tester above
    // this one never falls back to a native object.
    const engine::View* view = viewAround(possibleTarget.get());
    return view ? pickIn(*view, stagePoint) : nullptr;
}

} // namespace lm
