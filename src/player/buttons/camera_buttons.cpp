/*
 * Connects weakly held bar buttons to the scene's camera. The setters go through replaceZoom or
 * replaceTriggered, which take the handlers off the old button before the slot changes and put
 * them on the new one. A held zoom button feeds its own StepRepeater, whose steps end in zoomStep;
 * move and rotate act as an exclusive pair through pair. The lock choice comes back from the
 * callout through chooseLock, and destroy undoes all the wiring once.
 */
#include "player/buttons/camera_buttons.h"

#include "foundation/designpatterns/notification_center.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/buttons/button.h"
#include "player/panels/recorder/camera_callout.h"
#include "viewmanager/cameracontroller/camera_hooks.h"
#include "viewmanager/cameracontroller/camera_names.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::player {

using display::TouchEvent;

namespace {

// Looked up afresh at each use, so no camera is kept across a change of scene. Null when there is
// no root layer, which callers must check.
Ref<LMCameraController> sceneCamera() {
    const auto layer = View3DManager::rootLayer();
    return layer ? layer->controller() : nullptr;
}

void setEnabled(const Weak<LPLButton>& button, bool enabled) {
    if (button)
        button->setIsEnabled(enabled);
}

} // namespace

// The old repeat must stop before the slot changes, because repeatOf chooses by comparing with
// _zoomIn: with that slot already emptied, the zoom-in button would be given _zoomOutRepeat.
void CCameraButtons::replaceZoom(Weak<LPLButton>& slot, Weak<LPLButton> button) {
    if (slot) {
        repeatOf(slot.get()).stop();
        slot->button().off(TouchEvent::TOUCH, Owner(this));
    }
    slot = std::move(button);
    if (auto* const zoom = slot.get())
        zoom->button().on(TouchEvent::TOUCH, this, [this, zoom](TouchEvent& event) {
            // A repeated step carries the raw pointer, but zoomStep and repeatOf only compare it
            // and never dereference it.
            repeatOf(zoom).follow(event, zoom->button(), [this, zoom] { return zoomStep(zoom); });
        });
}

// A null button just empties the slot; the handler is then unused and may be null too, as destroy
// passes it.
void CCameraButtons::replaceTriggered(Weak<LPLButton>& slot, Weak<LPLButton> button,
                                      void (CCameraButtons::*handler)()) {
    if (slot)
        slot->button().off(kit::Button::TRIGGERED, Owner(this));
    slot = std::move(button);
    if (slot)
        slot->button().on(kit::Button::TRIGGERED, this, handler);
}

void CCameraButtons::setBtnCameraMove(Weak<LPLButton> button) {
    replaceTriggered(_move, std::move(button), &CCameraButtons::chooseMove);
}

void CCameraButtons::setBtnCameraRotate(Weak<LPLButton> button) {
    replaceTriggered(_rotate, std::move(button), &CCameraButtons::chooseRotate);
}

void CCameraButtons::setBtnCameraLock(Weak<LPLButton> button) {
    replaceTriggered(_lock, std::move(button), &CCameraButtons::openLockCallout);
}

void CCameraButtons::setBtnCameraReset(Weak<LPLButton> button) {
    // The slot is weak, so a strong reference keeps the old button until its handler is off and it
    // can be disposed. Setting the same button again disposes nothing.
    const auto former = _reset.lock();
    replaceTriggered(_reset, std::move(button), &CCameraButtons::resetCamera);
    if (former && former.get() != _reset.get())
        former->button().dispose();
}

// The result tells the repeater whether to go on. It turns false only when destroy has run, even
// during this very step; a missing camera or hook module skips the zoom but keeps the repeat alive
// until the touch ends.
bool CCameraButtons::zoomStep(const LPLButton* button) {
    const auto camera = sceneCamera();
    if (const auto module = CameraHooks::current.get().lock(); module && camera)
        module->internal_onCameraZoom(button == _zoomIn.get() ? ZoomInFactor : ZoomOutFactor, *camera);
    return !_isDestroyed;
}

bool CCameraButtons::isZooming() const {
    return _zoomInRepeat.isRepeating() || _zoomOutRepeat.isRepeating();
}

// The chosen button stops taking touches, so a second tap cannot toggle it off. It must exist,
// while the other may be missing. Without a camera the buttons still change but no mode is set.
void CCameraButtons::pair(LPLButton* chosen, LPLButton* other, const char* mode) {
    chosen->setTouchable(false);
    if (other) {
        other->setTouchable(true);
        other->setIsSelected(false);
        other->setUpState();
    }
    if (const auto camera = sceneCamera())
        camera->setMoveMode(mode);
}

void CCameraButtons::chooseMove() {
    pair(_move.get(), _rotate.get(), ControllerMode::TRANSLATE);
}

void CCameraButtons::chooseRotate() {
    pair(_rotate.get(), _move.get(), ControllerMode::ORBIT);
}

void CCameraButtons::refreshButtonsState() {
    const auto camera = sceneCamera();
    // Any mode other than TRANSLATE, and also a missing camera, counts as rotate.
    const bool translates = camera && camera->moveMode() == ControllerMode::TRANSLATE;
    auto* const chosen = translates ? _move.get() : _rotate.get();
    chosen->setIsSelected(true);
    chosen->setTouchable(false);
}

void CCameraButtons::openLockCallout() {
    if (_lock)
        CameraCallout::show(_lock->button(), {this, &CCameraButtons::chooseLock});
}

// The state is set before the event goes out, so a CAMERA_LOCK listener that reads
// lockedCameraControls already gets the new value.
void CCameraButtons::chooseLock(bool locked) {
    setLockedCameraControls(locked);
    dispatch(CAMERA_LOCK, locked);
}

void CCameraButtons::setLockedCameraControls(bool locked) {
    _locked = locked;
    _lock->setIsSelected(false);
    // For locked = true, a button with white icons gets lpl-player-camera-locked-white in all six
    // states; another gets lpl-player-camera-locked-up for its up state and
    // lpl-player-camera-locked-hover for the other five.
    const QString state = locked ? "locked" : "unlocked";
    const QString white = "lpl-player-camera-" + state + "-white";
    if (_lock->hasWhiteSelectedIcons())
        // The recorder's dark squares would hide the ink of the player's icons.
        return finishLock(locked, white, white, white);
    finishLock(locked, "lpl-player-camera-" + state + "-up", "lpl-player-camera-" + state + "-hover",
               "lpl-player-camera-" + state + "-hover");
}

void CCameraButtons::finishLock(bool locked, const QString& up, const QString& hover, const QString& selected) {
    _lock->setIcons(up, hover, hover, selected, selected, selected);
    for (const auto* button : {&_zoomIn, &_zoomOut, &_move, &_rotate})
        setEnabled(*button, !locked);
}

void CCameraButtons::setLockAll(bool enabled) {
    _lockAll = enabled;
    for (const auto* button : {&_zoomIn, &_zoomOut, &_move, &_rotate, &_lock})
        setEnabled(*button, enabled);
}

void CCameraButtons::resetCamera() {
    NotificationCenter::dispatchEvent(this, NotificationCenter::RESET_CAMERA);
}

// The flag goes up first, so a zoom step in progress ends its repeat, and the later call from
// onDispose returns at once. The callout is closed while _lock still leads to the button it hangs
// on.
void CCameraButtons::destroy() {
    if (std::exchange(_isDestroyed, true))
        return;
    // A chooser still open at the lock button would call back into buttons that are gone.
    if (_lock)
        CameraCallout::closeAt(_lock->button());
    // The bar disposes its own buttons, the reset button among them.
    for (auto* slot : {&_reset, &_lock, &_move, &_rotate})
        replaceTriggered(*slot, nullptr, nullptr);
    setBtnZoomIn(nullptr);
    setBtnZoomOut(nullptr);
    // replaceZoom stops a repeat only while its slot still leads to a button; these calls also
    // cover a button that went away earlier.
    _zoomInRepeat.stop();
    _zoomOutRepeat.stop();
}

void CCameraButtons::onDispose() {
    destroy();
    EventDispatcher::onDispose();
}

} // namespace lm::player
