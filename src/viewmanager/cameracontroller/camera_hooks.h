#pragma once

#include "platform/core/global.h"
#include "platform/engine/math.h"

namespace lm {

class LMCameraController;

/// Gets every move of the user's before a camera does, and may apply, change or drop it. A move that is applied must
/// have taken effect when the hook returns. Whatever implements this must be an `Object`.
class CameraHooks {
public:
    /// The running module. While it is empty, controllers apply the moves themselves, as noted at each hook.
    static inline Global<Weak<CameraHooks>> current;

    /// `controller.forcePanAngle(panAngle)`
    virtual void internal_onCameraPanAngle(double panAngle, LMCameraController& controller) = 0;
    /// `controller.forceTiltAngle(tiltAngle)`
    virtual void internal_onCameraTiltAngle(double tiltAngle, LMCameraController& controller) = 0;
    /// `controller.forceZoom(factor)`
    virtual void internal_onCameraZoom(double factor, LMCameraController& controller) = 0;
    /// `controller.translateBy(offset, keepInterest)`
    virtual void internal_onCameraPan(const engine::Vector3& offset, LMCameraController& controller,
                                      bool keepInterest = true) = 0;
    /// `controller.rotateBy(offset, factor)`
    virtual void internal_onCameraRotate(const engine::Vector3& offset, LMCameraController& controller,
                                         double factor = 1) = 0;

protected:
    ~CameraHooks() = default;
};

} // namespace lm
