/*
 * Turns four kinds of input into one event, a step that carries a scale or an offset, so a
 * listener can treat them alike. Two gesture objects supply the drags and pinches, a listener on
 * the view supplies the wheel, and the right button is followed by listeners that sit on the stage
 * only during a drag. Two flags act separately: disabling takes the input listeners away, while
 * blocking leaves them in place and drops their steps.
 */
#include "viewmanager/gestures/view_3d_gesture_handler.h"

#include "model/events/camera_controller_event.h"
#include "platform/display/native_stage.h"
#include "platform/engine/view.h"
#include "viewmanager/gestures/gesture_handler.h"
#include "viewmanager/gestures/hit_testers.h"

namespace lm {
namespace {

using display::MouseEvent;

constexpr double ZOOM_SLOP = 10;
constexpr double PAN_SLOP = 16;
constexpr double WHEEL_FORWARD_SCALE = 1.1;
constexpr double WHEEL_BACK_SCALE = 0.9;

} // namespace

ContinuousGestureEvent::ContinuousGestureEvent(const EventName& type, const gestures::Gesture* gesture,
                                               bool isMouseRightButton)
    : Event(type), gesture(gesture), isMouseRightButton(isMouseRightButton) {
    if (const auto* zoom = dynamic_cast<const gestures::ZoomGesture*>(gesture)) {
        scale = zoom->scaleX();
    } else if (const auto* pan = dynamic_cast<const gestures::PanGesture*>(gesture)) {
        offsetX = pan->offsetX();
        offsetY = pan->offsetY();
    }
}

View3DGestureHandler::View3DGestureHandler(const Ref<engine::View>& view)
    : _view(view), _zoomGesture(make<StageZoomGesture>(view)), _panGesture(make<StagePanGesture>(view)) {
    _zoomGesture->setSlop(ZOOM_SLOP);
    _panGesture->setSlop(PAN_SLOP);
    _zoomGesture->on(gestures::Gesture::CHANGED, this, [this] { raiseStepOf(*_zoomGesture); });
    _panGesture->on(gestures::Gesture::CHANGED, this, [this] { raiseStepOf(*_panGesture); });
    setIsEnabled(false);
    display::nativeStage().on(CameraControllerEvent::LOCK, this, [this] { _isBlocked = true; });
    display::nativeStage().on(CameraControllerEvent::UNLOCK, this, [this] { _isBlocked = false; });
}

// Disabling has to come first, because it still needs both gestures and the view in order to take
// the listeners off.
void View3DGestureHandler::onDispose() {
    disable();
    _zoomGesture->dispose();
    _panGesture->dispose();
    _view = nullptr;
    EventDispatcher::onDispose();
}

void View3DGestureHandler::enable() {
    if (!_view)
        return;
    setIsEnabled(true);
    _view->on(MouseEvent::RIGHT_MOUSE_DOWN, this, &View3DGestureHandler::beginRightDrag);
    _view->on(MouseEvent::MOUSE_WHEEL, this, &View3DGestureHandler::onWheel);
}

void View3DGestureHandler::disable() {
    setIsEnabled(false);
    // The drag's listeners are on the stage, so the `offAll` on the view below would not reach
    // them.
    endRightDrag();
    if (_view)
        _view->offAll(this);
}

void View3DGestureHandler::setIsEnabled(bool enabled) {
    _isEnabled = enabled;
    _zoomGesture->setEnabled(enabled);
    _panGesture->setEnabled(enabled);
}

void View3DGestureHandler::raiseStepOf(const gestures::Gesture& gesture) {
    if (_isBlocked)
        return;
    dispatchEvent(ContinuousGestureEvent(ContinuousGestureEvent::GESTURE_TRIGGERED, &gesture));
}

bool View3DGestureHandler::isOverBareSpace(const MouseEvent& event) const {
    const Ref<gestures::HitTester>& tester = GestureHandler::hitTester();
    const Ref<Object> hit = tester ? tester->hitTest(event.stagePosition, ref(event.targetObject())) : nullptr;
    // The space is bare when the tester finds nothing, finds something that belongs to this view,
    // or finds a 3D entity. Any other hit keeps the wheel and the right button from the camera.
    return !hit || _view == viewAround(hit.get()) || as<engine::Entity>(hit);
}

void View3DGestureHandler::onWheel(const MouseEvent& event) {
    if (_isBlocked || !isOverBareSpace(event))
        return;
    ContinuousGestureEvent step(ContinuousGestureEvent::GESTURE_TRIGGERED);
    step.scale = event.delta > 0 ? WHEEL_FORWARD_SCALE : WHEEL_BACK_SCALE;
    dispatchEvent(step);
}

void View3DGestureHandler::beginRightDrag(const MouseEvent& event) {
    if (_isBlocked || !_view->stage() || !isOverBareSpace(event))
        return;
    _lastDragPosition = event.stagePosition;
    // The stage is remembered because the view may have left it by the time the drag ends.
    _dragStage = _view->stage();
    _dragStage->on(MouseEvent::MOUSE_MOVE, this, &View3DGestureHandler::continueRightDrag);
    _dragStage->on(MouseEvent::RIGHT_MOUSE_UP, this, &View3DGestureHandler::endRightDrag);
    _dragStage->on(display::NativeStage::MOUSE_LEAVE, this, &View3DGestureHandler::endRightDrag);
}

void View3DGestureHandler::continueRightDrag(const MouseEvent& event) {
    // A lock ends the drag for good, so after the release the button must be pressed again.
    if (_isBlocked)
        return endRightDrag();
    // Each step is measured from the one before, not from the press: a move from (100, 50) to
    // (104, 47) gives the offset (4, -3).
    const QPointF offset = event.stagePosition - std::exchange(_lastDragPosition, event.stagePosition);
    ContinuousGestureEvent step(ContinuousGestureEvent::GESTURE_TRIGGERED, nullptr, true);
    step.offsetX = offset.x();
    step.offsetY = offset.y();
    dispatchEvent(step);
}

void View3DGestureHandler::endRightDrag() {
    // Clearing the field first makes a second call harmless, and the lock gives null if the stage
    // is already gone.
    if (const auto stage = std::exchange(_dragStage, nullptr).lock())
        stage->offAll(this);
}

} // namespace lm
