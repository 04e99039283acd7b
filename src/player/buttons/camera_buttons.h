#pragma once

#include "platform/core/event_dispatcher.h"
#include "player/buttons/lpl_button.h"
#include "player/buttons/step_repeater.h"

namespace lm::display {
class TouchEvent;
}

namespace lm::player {

/// The logic behind the camera buttons of both lesson bars: zoom in and out while held, pan or orbit, the camera lock
/// and an optional reset. Each bar makes one over its own buttons, which stay the bar's; the bar's controller reads and
/// sets the lock and hears CAMERA_LOCK.
///
/// Every button but the reset must be set before the lock, `lockAll`, `refreshButtonsState` or `destroy` is used.
class CCameraButtons : public EventDispatcher {
public:
    /// The user chose a lock state in the camera callout. Setting `lockedCameraControls` raises nothing.
    static constexpr EventType<bool> CAMERA_LOCK{"cameraLock"};
    static constexpr double ZoomInFactor = 0.975, ZoomOutFactor = 1.025;
    static constexpr Millis ZoomRepeat = 30ms;

    LPLButton* btnZoomIn() const { return _zoomIn.get(); }
    void setBtnZoomIn(Weak<LPLButton> button) { replaceZoom(_zoomIn, button); }
    LPLButton* btnZoomOut() const { return _zoomOut.get(); }
    void setBtnZoomOut(Weak<LPLButton> button) { replaceZoom(_zoomOut, button); }
    LPLButton* btnCameraMove() const { return _move.get(); }
    void setBtnCameraMove(Weak<LPLButton> button);
    LPLButton* btnCameraRotate() const { return _rotate.get(); }
    void setBtnCameraRotate(Weak<LPLButton> button);
    LPLButton* btnCameraLock() const { return _lock.get(); }
    void setBtnCameraLock(Weak<LPLButton> button);
    /// The replaced reset button is disposed; null means none.
    LPLButton* btnCameraReset() const { return _reset.get(); }
    void setBtnCameraReset(Weak<LPLButton> button);

    /// Selects the button of the camera's move mode and makes it untouchable; the other of the pair stays as it is.
    void refreshButtonsState();
    /// Restyles the lock button and disables the other camera buttons while locked; the lock itself stays enabled.
    bool lockedCameraControls() const { return _locked; }
    void setLockedCameraControls(bool locked);
    /// True enables the zoom, move, rotate and lock buttons, false disables all five: the opposite sense to the lock.
    bool lockAll() const { return _lockAll; }
    void setLockAll(bool enabled);

    /// What the camera callout calls with the user's choice: sets the lock and raises CAMERA_LOCK.
    void chooseLock(bool locked);
    /// Whether a zoom button repeats now, for tests.
    bool isZooming() const;

    /// Once: takes every handler off the buttons and stops every repeat. The buttons stay with their bar.
    void destroy();

protected:
    void onDispose() override;

private:
    void replaceZoom(Weak<LPLButton>& slot, Weak<LPLButton> button);
    void replaceTriggered(Weak<LPLButton>& slot, Weak<LPLButton> button, void (CCameraButtons::*handler)());
    bool zoomStep(const LPLButton* button);
    void chooseMove();
    void chooseRotate();
    void openLockCallout();
    void resetCamera();
    void finishLock(bool locked, const QString& up, const QString& hover, const QString& selected);
    void pair(LPLButton* chosen, LPLButton* other, const char* mode);
    StepRepeater& repeatOf(const LPLButton* button) { return button == _zoomIn.get() ? _zoomInRepeat : _zoomOutRepeat; }

    Weak<LPLButton> _zoomIn;
    Weak<LPLButton> _zoomOut;
    Weak<LPLButton> _move;
    Weak<LPLButton> _rotate;
    Weak<LPLButton> _lock;
    Weak<LPLButton> _reset;
    // One repeat for each zoom button: two held at once each stop when their own touch ends.
    StepRepeater _zoomInRepeat{this, ZoomRepeat, ZoomRepeat}, _zoomOutRepeat{this, ZoomRepeat, ZoomRepeat};
    bool _locked = false;
    bool _lockAll = false;
    bool _isDestroyed = false;
};

} // namespace lm::player
