/*
 * Copies the root 3D layer's camera and the 3D background into a slide, puts them back, and turns
 * changes to them into a mark on the panel's selected slide. Listening needs both a panel and the
 * enabled switch; either setter goes through `watch`, which drops the present listeners and adds
 * new ones only when both conditions hold. `store` and `restore` reach the scene directly and work
 * without listening.
 */
#include "slides/controllers/slides_data_3d_scene_dirty_controller.h"

#include "foundation/designpatterns/notification_center.h"
#include "model/events/camera_controller_event.h"
#include "shell/modules/application_module.h"
#include "slides/panel/slides_list_panel.h"
#include "viewmanager/view_3d_layer.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::slides {

namespace {

// Looked up at each use, as the root layer may be absent; the result is then null.
Ref<IExtendedCameraController> rootCamera() {
    const auto layer = View3DManager::rootLayer();
    return layer ? layer->controller() : nullptr;
}

} // namespace

void SlidesData3DSceneDirtyController::setSlidesListPanel(SlidesListPanel* panel) {
    if (joinPanel(panel))
        watch(panel != nullptr);
}

void SlidesData3DSceneDirtyController::setEnabled(bool enabled) {
    if (std::exchange(_enabled, enabled) == enabled)
        return;
    watch(enabled && _panel);
}

void SlidesData3DSceneDirtyController::watch(bool watch) {
    // The listeners are taken from the camera that got them, which need not be the root camera any
    // more. Removing before adding also keeps a repeated call from registering twice.
    if (const auto camera = _watchedCamera.lock())
        as<EventDispatcher>(camera)->offAll(this);
    _watchedCamera = nullptr;
    NotificationCenter::removeEventListener(NotificationCenter::BACKGROUND_3D_SWITCH, this);
    // `_enabled` is checked here too, so a panel that joins while tracking is off starts no
    // listening.
    _isWatching = watch && _enabled;
    if (!_isWatching)
        return;
    if (const auto camera = rootCamera()) {
        camera->on(CameraControllerEvent::START_MOVING, this, &SlidesData3DSceneDirtyController::onStartMoving);
        _watchedCamera = camera;
    }
    NotificationCenter::addEventListener(NotificationCenter::BACKGROUND_3D_SWITCH, this,
                                         &SlidesData3DSceneDirtyController::onBackgroundSwitch);
}

void SlidesData3DSceneDirtyController::onStartMoving(const CameraControllerEvent& event) {
    // A move with this cause comes from a restore and not from the user, so it clears the flag
    // without marking the slide.
    if (event.cause() == CameraControllerEvent::DESERIALIZING_CAUSE)
        _isDirty = false;
    else
        setIsDirty(true);
}

void SlidesData3DSceneDirtyController::onBackgroundSwitch(NotificationEvent& event) {
    const auto panel = _panel.lock();
    const auto selected = panel ? panel->selectedItem() : nullptr;
    const int* index = event.data<int>();
    // The comparison with the slide's own background keeps a switch to it from marking the slide:
    // on a slide with background 3, index 3 does nothing and index 5 marks. An index of -1
    // converts to 0xFFFFFFFF, which equals `NoBackground`.
    if (selected && index && selected->backgroundId != static_cast<std::uint32_t>(*index))
        panel->markSelectedItemAsDirty();
}

Ref<SlidesDataControllerPromise> SlidesData3DSceneDirtyController::store(const Ref<SlideData>& slide) {
    // The scene is read when the delayed command runs, not at the call. Without a 3D view or a
    // camera, the slide's field keeps its value.
    return completeLater(slide, [slide] {
        if (const auto* module = ApplicationModule::instance(); module && module->view3D())
            slide->backgroundId = static_cast<std::uint32_t>(module->view3D()->currentBackground());
        if (const auto camera = rootCamera())
            slide->cameraSettings = camera->serialize();
    });
}

void SlidesData3DSceneDirtyController::applyBackground(std::uint32_t backgroundId) {
    const auto* module = ApplicationModule::instance();
    if (backgroundId != NoBackground && module && module->view3D())
        module->view3D()->setCurrentBackground(static_cast<int>(backgroundId));
}

void SlidesData3DSceneDirtyController::applyCamera(const QString& cameraSettings) {
    const auto camera = rootCamera();
    if (camera && !cameraSettings.isEmpty()) {
        try {
            camera->deserialize(cameraSettings);
        } catch (const Error&) {
            // A camera text that is no JSON leaves the camera where it is.
        }
    }
}

void SlidesData3DSceneDirtyController::restore(const Ref<SlideData>& slide) {
    if (!slide)
        return;
    // Written directly, since `setIsDirty(true)` would mark the selected slide.
    _isDirty = slide->isDirty;
    applyBackground(slide->backgroundId);
    applyCamera(slide->cameraSettings);
}

void SlidesData3DSceneDirtyController::onDispose() {
    // Ends the listening while `_watchedCamera` still leads to the camera that has the listeners.
    watch(false);
    _panel = nullptr;
    Object::onDispose();
}

} // namespace lm::slides
