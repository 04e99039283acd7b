/*
 * Connects input to the camera: steps from the gesture handler, and taps on the orientation cube,
 * end as calls on the camera controller. The handler and the controller can both be replaced while
 * the layer lives, and the cube is made on first demand. Drawing goes through the layer too, so
 * that the cube follows the camera in the same frame.
 */
#include "viewmanager/view_3d_layer.h"

#include "platform/display/quad.h"
#include "viewmanager/gestures/view_3d_gesture_handler.h"
#include "viewmanager/orientation/orientation_tool.h"

namespace lm {

View3DLayer::View3DLayer(Ref<engine::View> view)
    : _view(std::move(view)), _controller(make<LMCameraController>(_view)) {
    setGestureHandler(make<View3DGestureHandler>(_view));
}

void View3DLayer::onDispose() {
    disposeAndClear(_orientation);
    // The handler goes before the controller, so no step can arrive when there is nothing left to
    // steer.
    disposeAndClear(_gestureHandler);
    disposeAndClear(_controller);
    _view.reset();
    Object::onDispose();
}

void View3DLayer::setCamera(const Ref<engine::Camera>& camera) {
    _view->setCamera(camera);
    // The controller must follow to the new camera, or gestures would go on moving the former one.
    _controller->setTargetObject(_view->camera());
    _controller->refreshFOVFactor();
}

void View3DLayer::setGestureHandler(Ref<View3DGestureHandler> handler) {
    // Without this the replaced handler would still steer the camera. It is not disposed here, and
    // null is accepted as the new one.
    if (_gestureHandler)
        _gestureHandler->offAll(this);
    _gestureHandler = std::move(handler);
    if (_gestureHandler)
        _gestureHandler->on(ContinuousGestureEvent::GESTURE_TRIGGERED, this, &View3DLayer::onGesture);
}

void View3DLayer::onGesture(const ContinuousGestureEvent& step) {
    const Ref<IExtendedCameraController> steered = _controller;
    if (isSet(step.scale))
        steered->gestureZoom(2 - step.scale);

    const double x = valueOr(step.offsetX, 0), y = valueOr(step.offsetY, 0);
    if (x == 0 && y == 0)
        return;
    // A right-button step has no gesture, so like a drag with two fingers it translates, unless
    // the controller has an object of interest.
    const bool isOneTouch = step.gesture && step.gesture->touchesCount() == 1 && !step.isMouseRightButton;
    if (isOneTouch || steered->hasObjectInterest())
        steered->gesturePan(x, y);
    else
        steered->gestureTranslate(x, y);
}

bool View3DLayer::showOrientation() const {
    return _orientation && _orientation->visible();
}

void View3DLayer::setShowOrientation(bool shows) {
    if (_orientation) {
        _orientation->setVisible(shows);
    } else if (shows) {
        _orientation = make<OrientationTool>(*this);
        _orientation->on(OrientationTool::FACE_CLICKED, this, &View3DLayer::onFaceClicked);
    }
}

void View3DLayer::disableNativeHitarea() {
    _view->hitArea()->setVisible(false);
}

void View3DLayer::enableNativeHitarea() {
    _view->hitArea()->setVisible(true);
}

void View3DLayer::render(bool updatesScene) {
    _view->render(updatesScene);
    if (_orientation)
        _orientation->render();
}

} // namespace lm
