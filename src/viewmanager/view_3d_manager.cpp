/*
 * Keeps the list of layers in step with the hit tester, so that a view can be touched while its
 * layer is listed and enabled. A single manager holds the list, the stage and the shared context,
 * and the static methods reach them through `instance()`. Adding a view gives it the context,
 * wraps it in a layer and registers it; removal undoes the listing and the registration, and
 * destruction then takes the layer apart. Switching gestures and drawing simply walk the list.
 */
#include "viewmanager/view_3d_manager.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "viewmanager/gestures/hit_testers.h"
#include "viewmanager/gestures/view_3d_gesture_handler.h"

namespace lm {
namespace {

Global<std::unique_ptr<View3DManager>> manager;

void switchGestures(void (View3DGestureHandler::*change)()) {
    // Walks a copy, so the loop stays valid even if a listener changes the list meanwhile.
    for (const Ref<View3DLayer>& layer : std::vector(View3DManager::layers())) {
        if (const Ref<View3DGestureHandler> handler = layer->gestureHandler())
            (*handler.*change)();
    }
}

} // namespace

void View3DManager::init(display::NativeStage& stage, Ref<engine::SharedContext> context) {
    if (manager)
        throw Error("CameraManager already initialized, and can't be initialized more than once.");
    // The manager must exist before the lines below, since `instance()` throws without one.
    manager = std::make_unique<View3DManager>();
    instance()._stage = &stage;
    instance()._context = std::move(context);
}

View3DManager& View3DManager::instance() {
    if (!manager)
        throw Error("CameraManager was not initialized");
    return *manager.get();
}

void View3DManager::destroy() {
    // The copy is needed because each `destroyLayer` erases from the list that would otherwise be
    // walked.
    for (const Ref<View3DLayer>& layer : std::vector(layers()))
        destroyLayer(layer, false);
    manager = nullptr;
}

Ref<View3DLayer> View3DManager::rootLayer() {
    return layers().empty() ? nullptr : layers().front();
}

Ref<View3DLayer> View3DManager::addView(const Ref<engine::View>& view) {
    if (!view->isWithin(instance()._stage.get()))
        qDebug("View3DManager.addView: a view should be put on the stage before it is added to the manager.");
    // The context comes before the layer, whose constructor already builds a camera controller on
    // the view.
    view->setContext(gpuStageProxy());
    view->setShareContext(true);
    const auto layer = make<View3DLayer>(view);
    instance()._layers.push_back(layer);
    StelkDeepTouchHitTester::registerView3D(view);
    return layer;
}

Ref<View3DLayer> View3DManager::addOverlayView(const Ref<engine::View>& view, const Ref<View3DLayer>& baseLayer) {
    const Ref<View3DLayer> layer = addView(view);
    layer->disableNativeHitarea();
    layer->controller()->syncWith(baseLayer->controller());
    view->setLayeredView(true);
    return layer;
}

// Taken by value on purpose: a reference to an element of the list would no longer name this layer
// after the erase.
void View3DManager::removeLayer(Ref<View3DLayer> layer) {
    std::erase(instance()._layers, layer);
    StelkDeepTouchHitTester::unregisterView3D(layer->view());
}

void View3DManager::destroyLayer(Ref<View3DLayer> layer, bool disposeView) {
    // The view is fetched first because destroying the layer clears its reference to it.
    const Ref<engine::View> view = layer->view();
    removeLayer(layer);
    layer->destroy();
    if (view && disposeView)
        view->removeFromParent(true);
}

void View3DManager::setLayerEnabled(const Ref<View3DLayer>& layer, bool enabled) {
    // The flag is stored in any case, but a layer outside the list goes no further, or enabling it
    // would register a view that the manager no longer keeps.
    if (std::exchange(layer->_isEnabled, enabled) == enabled || std::ranges::count(layers(), layer) == 0)
        return;
    if (enabled)
        StelkDeepTouchHitTester::registerView3D(layer->view());
    else
        StelkDeepTouchHitTester::unregisterView3D(layer->view());
    layer->view()->setShareContext(enabled);
}

void View3DManager::enable() {
    switchGestures(&View3DGestureHandler::enable);
}

void View3DManager::disable() {
    switchGestures(&View3DGestureHandler::disable);
}

void View3DManager::render() {
    // By index and with a reference of its own: a camera's listener may remove layers meanwhile.
    for (std::size_t index = 0; index < layers().size(); ++index) {
        const Ref<View3DLayer> layer = layers()[index];
        // A layer that was destroyed directly is still listed but has no view.
        if (layer->view() && layer->view()->visible())
            layer->render();
    }
}

} // namespace lm
