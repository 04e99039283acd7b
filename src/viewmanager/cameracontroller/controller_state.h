#pragma once

#include "viewmanager/cameracontroller/camera_interest.h"
#include "viewmanager/cameracontroller/camera_names.h"

namespace lm {

/// One position on an orbit: the targets that a controller eases towards, or a stored focus. Angles are degrees.
class ControllerState : public Object {
public:
    double tiltAngle = 0;
    double panAngle = 0;
    double distance = 1000;
    /// Further turns after the camera has been aimed: about the vertical, then about its own right axis.
    double panOffset = 0;
    double tiltOffset = 0;
    /// The id of the object that the orbit is offset around; null for none.
    QString offsetObjectId;
    QString controllerType = CameraControllerType::INTEREST_CONTROLLER;

    /// A controller attaches its state to its interest, which then stands in for the state's own point.
    void setInterest(Ref<CameraInterest> interest) { _interest = std::move(interest); }
    const Ref<CameraInterest>& getInterest() const { return _interest; }
    engine::Vector3 interestPosition() const { return _interest ? _interest->position() : _ownInterest; }
    void setInterestPosition(const engine::Vector3& point);

    /// Copies without clamping. Only an attached state takes the source's interest point, and its interest's bounds
    /// then become a copy of `bounds`, or none.
    ControllerState& copyFrom(const ControllerState& source, const Ref<SimpleBounds>& bounds = nullptr);

    /// A JSON text.
    QString serialize() const;
    /// Members that are missing, 0, empty or no number leave their field, and an attached interest does not move.
    /// Throws, before any change, for a text that is not JSON.
    void deserialize(const QString& json);
    QString toString() const;

private:
    engine::Vector3 _ownInterest;
    Ref<CameraInterest> _interest;
};

} // namespace lm
