#pragma once

#include "platform/core/numbers.h"
#include "viewmanager/gestures/stage_gestures.h"

namespace lm::display {
class MouseEvent;
class Stage;
} // namespace lm::display

namespace lm::engine {
class View;
}

namespace lm {

/// One step of a pinch, a drag or the wheel. What the step does not have is `Unset`.
class ContinuousGestureEvent : public Event {
public:
    static constexpr EventType<ContinuousGestureEvent> GESTURE_TRIGGERED{"gestureTriggered"};

    /// Takes the scale from a zoom gesture and the offsets from a pan gesture.
    explicit ContinuousGestureEvent(const EventName& type, const gestures::Gesture* gesture = nullptr,
                                    bool isMouseRightButton = false);

    /// Null for the wheel and the right button.
    const gestures::Gesture* gesture;
    bool isMouseRightButton;
    /// Above 1 when the touches moved apart or the wheel rolled forward.
    double scale = Unset;
    /// In stage pixels.
    double offsetX = Unset;
    double offsetY = Unset;
};

/// Watches a 3D view for drags, pinches, right-button drags and the wheel, and raises each of their steps as
/// `GESTURE_TRIGGERED`. None of them starts on a 2D control. It starts disabled. Between a camera lock ("block" on the
/// native stage) and its release ("unblock") it raises nothing.
class View3DGestureHandler : public EventDispatcher {
public:
    explicit View3DGestureHandler(const Ref<engine::View>& view);

    const Ref<StageZoomGesture>& zoomGesture() const { return _zoomGesture; }
    const Ref<StagePanGesture>& panGesture() const { return _panGesture; }

    bool isEnabled() const { return _isEnabled; }
    bool isBlocked() const { return _isBlocked; }
    void enable();
    void disable();
    void destroy() { dispose(); }

    /// Raises the gesture's last step, even while the handler is disabled.
    void raiseStepOf(const gestures::Gesture& gesture);

protected:
    void onDispose() override;

private:
    void setIsEnabled(bool enabled);
    bool isOverBareSpace(const display::MouseEvent& event) const;
    void onWheel(const display::MouseEvent& event);
    void beginRightDrag(const display::MouseEvent& event);
    void continueRightDrag(const display::MouseEvent& event);
    void endRightDrag();

    Weak<engine::View> _view;
    Ref<StageZoomGesture> _zoomGesture;
    Ref<StagePanGesture> _panGesture;
    /// The stage on which a right-button drag is being followed.
    Weak<display::Stage> _dragStage;
    QPointF _lastDragPosition;
    bool _isEnabled = false;
    bool _isBlocked = false;
};

} // namespace lm
