#pragma once

#include "viewmanager/view_3d_layer.h"

namespace lm::display {
class NativeStage;
}

namespace lm {

/// The registry of the 3D views that share the GPU context, bottom to top. The first is the root layer, whose
/// controller is the program's scene camera. All but `init` throw while there is no manager.
class View3DManager {
public:
    static constexpr const char* VERSION = "0.1.0";

    /// Call `GestureHandler::init` first. Throws when there is a manager already.
    static void init(display::NativeStage& stage, Ref<engine::SharedContext> context);
    static View3DManager& instance();
    /// Destroys the layers but not their views; `init` may follow.
    static void destroy();

    static const Ref<engine::SharedContext>& gpuStageProxy() { return instance()._context; }
    static const std::vector<Ref<View3DLayer>>& layers() { return instance()._layers; }
    /// Null while there is no layer.
    static Ref<View3DLayer> rootLayer();

    /// The view should be on the stage. Its camera gestures start switched off.
    static Ref<View3DLayer> addView(const Ref<engine::View>& view);
    /// A view that is drawn over those before it, copies the base layer's camera and lets the mouse through.
    static Ref<View3DLayer> addOverlayView(const Ref<engine::View>& view, const Ref<View3DLayer>& baseLayer);
    /// Takes the layer out of the list without destroying it.
    static void removeLayer(Ref<View3DLayer> layer);
    static void destroyLayer(Ref<View3DLayer> layer, bool disposeView = true);
    /// A disabled layer's objects cannot be touched and its view does not share the context. It is still drawn, and its
    /// camera gestures stay as they are.
    static void disableLayer(const Ref<View3DLayer>& layer) { setLayerEnabled(layer, false); }
    static void enableLayer(const Ref<View3DLayer>& layer) { setLayerEnabled(layer, true); }

    /// Switch the camera gestures of all layers.
    static void enable();
    static void disable();
    /// Draws every layer whose view is visible. The running module calls it in each frame.
    static void render();

private:
    static void setLayerEnabled(const Ref<View3DLayer>& layer, bool enabled);

    Weak<display::NativeStage> _stage;
    Ref<engine::SharedContext> _context;
    std::vector<Ref<View3DLayer>> _layers;
};

} // namespace lm
