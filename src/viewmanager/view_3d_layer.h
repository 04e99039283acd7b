#pragma once

#include "platform/engine/view.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm {

class ContinuousGestureEvent;
class OrientationTool;
class View3DGestureHandler;

/// One 3D view with what steers it: a camera controller, a gesture handler whose steps the layer passes on to the
/// controller, and on request an orientation cube. `View3DManager` makes and owns layers.
class View3DLayer : public Object {
public:
    /// The view must have its context already.
    explicit View3DLayer(Ref<engine::View> view);

    /// The view, the controller and the handler are null once the layer is destroyed.
    const Ref<engine::View>& view() const { return _view; }
    const Ref<engine::Camera>& camera() const { return _view->camera(); }
    /// For the view and the controller alike.
    void setCamera(const Ref<engine::Camera>& camera);
    const Ref<CameraInterest>& interest() const { return _controller->interest(); }

    const Ref<IExtendedCameraController>& controller() const { return _controller; }
    /// The former controller is left as it is.
    void setController(Ref<IExtendedCameraController> controller) { _controller = std::move(controller); }
    const Ref<View3DGestureHandler>& gestureHandler() const { return _gestureHandler; }
    void setGestureHandler(Ref<View3DGestureHandler> handler);

    /// Null until the cube is first shown.
    const Ref<OrientationTool>& orientation() const { return _orientation; }
    bool showOrientation() const;
    void setShowOrientation(bool shows);

    /// Without its hit area, native mouse events pass through the view to what lies beneath.
    void disableNativeHitarea();
    void enableNativeHitarea();

    void updateScene() { _view->updateScene(); }
    /// Draws the view and then its cube.
    void render(bool updateScene = true);
    /// The view itself stays as it is.
    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    friend class View3DManager;

    void onGesture(const ContinuousGestureEvent& step);
    void onFaceClicked(const QString& face) { _controller->orientToFace(face); }

    Ref<engine::View> _view;
    Ref<IExtendedCameraController> _controller;
    Ref<View3DGestureHandler> _gestureHandler;
    Ref<OrientationTool> _orientation;
    bool _isEnabled = true;
};

} // namespace lm
