/*
 * Keeps a camera controller's state as text, so that it can be stored and later handed back. The
 * text is a snapshot: moving the camera changes `serialized` only at the next `serialize()`, and
 * `restore()` returns to the last one taken.
 */
#include "model/records/camera_settings.h"

#include "model/records/legacy_camera_controller.h"
#include "platform/core/property_table.h"

namespace lm {

CameraSettings::CameraSettings(Ref<iCameraController> controller) : cameraController(std::move(controller)) {
    serialize();
}

void CameraSettings::serialize() {
    // Without a controller, the text that came from a stored record must survive, so it is not
    // cleared.
    if (cameraController)
        serialized = cameraController->serialize();
}

void CameraSettings::restore() {
    if (cameraController)
        cameraController->deserialize(serialized);
}

const PropertyTable& CameraSettings::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("serialized", &CameraSettings::serialized),
                                         property("transformMatrix", &CameraSettings::transformMatrix),
                                         property("cameraController", &CameraSettings::cameraController),
                                     }};
    return table;
}

void CameraSettings::onDispose() {
    serialized = {};
    transformMatrix = nullptr;
    cameraController = nullptr;
    // The base is disposed last, after the members are released.
    Object::onDispose();
}

} // namespace lm
