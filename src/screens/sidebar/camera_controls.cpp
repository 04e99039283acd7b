/*
 * Fills a controller bar with camera buttons and turns its SELECTED events into calls on the
 * scene's camera. The camera comes from the root 3D layer and is looked up again at each use, so
 * none is kept across a change of scene. Orbit and pan set its move mode directly, zooming goes
 * through the current camera hooks, and a reset goes to the constructor's callback.
 */
#include "screens/sidebar/camera_controls.h"

#include "services/lang/term.h"
#include "viewmanager/cameracontroller/camera_hooks.h"
#include "viewmanager/view_3d_manager.h"

namespace lm {

namespace {

Ref<LMCameraController> sceneCamera() {
    const auto layer = View3DManager::rootLayer();
    return layer ? layer->controller() : nullptr;
}

} // namespace

CameraControls::CameraControls(ControllerBar::Position position, Callback<> resetCamera)
    : _bar(addChild(make<ControllerBar>(position))), _resetCamera(std::move(resetCamera)) {
    using enum ControllerBarItem::Kind;
    const auto add = [this](auto... details) { _bar->addButton(make<ControllerBarItem>(details...)); };
    add("ZOOM_IN", "icon-zoom-in", "icon-zoom-in-down", Repeating, term("CAMERA_ZOOM_IN"));
    add("ZOOM_OUT", "icon-zoom-out", "icon-zoom-out-down", Repeating, term("CAMERA_ZOOM_OUT"));
    // Without a callback there is no reset button, which is why act() can call it unchecked.
    if (_resetCamera)
        add("CAM_RESET", "lpl-player-camera-reset-up", "lpl-player-camera-reset-hover", Repeating,
            term("CAMERA_RESET"));
    add("CAM_MOVE", "icon-cam-move", "icon-cam-move-down", Toggle, term("CAMERA_ORBIT"));
    add("CAM_PAN", "icon-cam-pan", "icon-cam-pan-down", Toggle, term("CAMERA_PAN"));

    _bar->on(ControllerBarEvent::SELECTED, this, &CameraControls::act);
    _bar->once(ADDED_TO_STAGE, this, &CameraControls::showMoveMode);
    once(REMOVED_FROM_STAGE, this, [this] { _bar->dispose(); });
}

void CameraControls::showMoveMode() {
    const auto camera = sceneCamera();
    // With no camera yet, the orbit button is shown as chosen.
    const bool orbits = !camera || camera->moveMode() == ControllerMode::ORBIT;
    _bar->setSelectedIndex(_bar->indexOfEvent(orbits ? "CAM_MOVE" : "CAM_PAN"));
}

void CameraControls::act(const ControllerBarEvent& event) {
    if (event.action == "CAM_RESET")
        return _resetCamera();
    const auto camera = sceneCamera();
    if (!camera)
        return;
    if (event.action == "CAM_MOVE" || event.action == "CAM_PAN") {
        camera->setMoveMode(event.action == "CAM_MOVE" ? ControllerMode::ORBIT : ControllerMode::TRANSLATE);
    } else if (const auto module = CameraHooks::current.get().lock()) {
        // A held zoom button arrives here once per frame, so the factors stay close to 1.
        if (event.action == "ZOOM_IN" || event.action == "ZOOM_OUT")
            module->internal_onCameraZoom(event.action == "ZOOM_IN" ? 0.975 : 1.025, *camera);
    }
}

} // namespace lm
