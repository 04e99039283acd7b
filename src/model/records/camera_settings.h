#pragma once

#include "platform/core/value.h"

namespace lm {

class iCameraController;

/// A camera state as older records hold it. Stored as "CameraSettings".
class CameraSettings : public Object {
public:
    /// Takes the controller's state at once.
    explicit CameraSettings(Ref<iCameraController> controller = nullptr);

    /// From the controller into `serialized`, and back. Without a controller both do nothing.
    void serialize();
    void restore();

    const PropertyTable& properties() const override;

    QString serialized;
    /// A "Matrix3D" record, kept as it was read.
    Value transformMatrix = nullptr;
    Ref<iCameraController> cameraController;

protected:
    void onDispose() override;
};

} // namespace lm
