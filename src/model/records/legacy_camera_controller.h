/*
 * Declares what a camera controller must offer to be kept in `CameraSettings`: its state as text,
 * movement, and limits and factors for both. Only `serialize()` and `deserialize()` are used by
 * that record; the rest drives the camera directly.
 */
#pragma once

#include "platform/engine/entity.h"

namespace lm {

/// The contract of an earlier generation of camera controllers. Nothing implements it any more; it remains because
/// stored `CameraSettings` records name it.
class iCameraController : public Object {
public:
    // The text must be one that `deserialize()` accepts, since `CameraSettings` stores it
    // untouched and passes it back in `restore()`.
    virtual QString serialize() = 0;
    virtual void deserialize(const QString& text) = 0;
    virtual void reset() = 0;
    virtual void zoom(double factor) = 0;
    virtual void moveBy(const engine::Vector3& offset) = 0;
    virtual void translateTo(const engine::Vector3& position) = 0;
    // The target is a state in text form, like that of `deserialize()`. Default arguments of a
    // virtual method come from the static type of the call, so an override that declares others
    // would behave differently through this interface.
    virtual void tweenTo(const QString& serialized, int duration = -1, const QString& easing = "sinoidal",
                         Callback<> onComplete = {}) = 0;
    virtual void updateByTransform(const engine::Matrix4& transform) = 0;
    virtual void updateByTarget() = 0;

    virtual double distance() const = 0;
    virtual void setDistance(double value) = 0;
    virtual double panAngle() const = 0;
    virtual void setPanAngle(double degrees) = 0;
    virtual double tiltAngle() const = 0;
    virtual void setTiltAngle(double degrees) = 0;
    virtual double translationFactor() const = 0;
    virtual void setTranslationFactor(double value) = 0;
    virtual bool forceTranslation() const = 0;
    virtual void setForceTranslation(bool value) = 0;
    virtual double minTiltAngle() const = 0;
    virtual void setMinTiltAngle(double degrees) = 0;
    virtual double maxTiltAngle() const = 0;
    virtual void setMaxTiltAngle(double degrees) = 0;
    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double value) = 0;
    virtual Ref<engine::Entity> camera() const = 0;
};

} // namespace lm
