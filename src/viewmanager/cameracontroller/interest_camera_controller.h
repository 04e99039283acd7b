#pragma once

#include "model/events/camera_controller_event.h"
#include "viewmanager/cameracontroller/controller_settings.h"

namespace lm {

/// An orbit camera: it circles an interest point at a pan angle, a tilt angle (both in degrees) and a distance.
///
/// Callers set targets. Once per rendered frame the controller moves the camera a fixed share of the remaining way and
/// reports it with `CameraControllerEvent`s; at rest it costs nothing. A target that is not finite is ignored.
class InterestCameraController : public engine::Controller {
public:
    using Vector3 = engine::Vector3;
    using Matrix4 = engine::Matrix4;

    /// Without settings it starts from the factory defaults.
    explicit InterestCameraController(const Ref<engine::Camera>& camera = nullptr,
                                      Ref<ControllerSettings> settings = nullptr, Ref<ControllerState> state = nullptr);

    Ref<engine::Camera> camera() const { return as<engine::Camera>(targetObject()); }
    /// Throws for an entity that is not a camera, and keeps its target.
    void setTargetObject(const Ref<engine::Entity>& target) override;
    const Ref<CameraInterest>& interest() const { return _interest; }

    /// The targets, which are clamped to their limits.
    double panAngle() const { return _settings->panAngle(); }
    double tiltAngle() const { return _settings->tiltAngle(); }
    double distance() const { return _settings->distance(); }
    void setPanAngle(double degrees) { change(panAngle(), degrees, &ControllerSettings::setPanAngle); }
    void setTiltAngle(double degrees) { change(tiltAngle(), degrees, &ControllerSettings::setTiltAngle); }
    void setDistance(double value) { change(distance(), value, &ControllerSettings::setDistance); }
    void zoom(double factor) { setDistance(distance() * factor); }

    /// The same four, as the entry points of the user's moves.
    void forcePanAngle(double degrees) { setPanAngle(degrees); }
    void forceTiltAngle(double degrees) { setTiltAngle(degrees); }
    void forceDistance(double value) { setDistance(value); }
    void forceZoom(double factor) { zoom(factor); }

    double minPanAngle() const { return _settings->minPanAngle(); }
    double maxPanAngle() const { return _settings->maxPanAngle(); }
    double minTiltAngle() const { return _settings->minTiltAngle(); }
    double maxTiltAngle() const { return _settings->maxTiltAngle(); }
    double minDistance() const { return _settings->minDistance(); }
    double maxDistance() const { return _settings->maxDistance(); }
    void setMinPanAngle(double limit) { change(minPanAngle(), limit, &ControllerSettings::setMinPanAngle); }
    void setMaxPanAngle(double limit) { change(maxPanAngle(), limit, &ControllerSettings::setMaxPanAngle); }
    void setMinTiltAngle(double limit) { change(minTiltAngle(), limit, &ControllerSettings::setMinTiltAngle); }
    void setMaxTiltAngle(double limit) { change(maxTiltAngle(), limit, &ControllerSettings::setMaxTiltAngle); }
    void setMinDistance(double limit) { change(minDistance(), limit, &ControllerSettings::setMinDistance); }
    void setMaxDistance(double limit) { change(maxDistance(), limit, &ControllerSettings::setMaxDistance); }

    int steps() const { return std::max(toInt(_settings->steps), 0); }
    void setSteps(int steps);
    double yFactor() const { return _settings->yFactor; }
    void setYFactor(double factor);
    bool wrapPanAngle() const { return _settings->wrapPanAngle; }
    void setWrapPanAngle(bool wraps);
    double valueApproximation() const { return _settings->valueApproximation; }
    void setValueApproximation(double tolerance) { _settings->valueApproximation = tolerance; }
    QString controllerType() const { return _settings->controllerType; }
    void setControllerType(const QString& type);
    /// Chooses how updates work without storing the name. An unknown name changes nothing.
    void configController(const QString& type);

    /// The object that the interest follows.
    Ref<engine::Node> lookAtObject() const { return _interest->object(); }
    void setLookAtObject(const Ref<engine::Node>& object);
    /// Makes the camera circle this object while the interest stays beside it; null ends that.
    void setOffsetCenterObject(const Ref<engine::Node>& object);
    QString offsetCenterObjectId() const { return state()->offsetObjectId; }
    /// Keeps the pan target this many degrees ahead of the camera, which so turns on and on; 0 ends that.
    void setAutoPan(double degrees);

    /// Heads for the orbit that leads through a camera position, around a new interest point or the present one.
    void updateByPositions(const Vector3& cameraPosition, const std::optional<Vector3>& interestPosition = {});
    /// Heads for the orbit that has this camera transform at the present distance, and takes the first step at once.
    void updateByTransform(const Matrix4& transform, bool interpolate = true);
    /// One step; without interpolation it goes all the way.
    void update(bool interpolate = true) override;
    /// Whether the last step changed anything.
    bool isUpdating() const { return _hasChanges; }

    /// True makes the next changing step start a movement whose cause is the user.
    void setPanForcedByUser(bool forced) { setUserFlag(_panForcedByUser, forced); }
    void setTiltForcedByUser(bool forced) { setUserFlag(_tiltForcedByUser, forced); }
    void setDistanceForcedByUser(bool forced) { setUserFlag(_distanceForcedByUser, forced); }

    /// Brings the pan target into one turn first.
    const Ref<ControllerSettings>& settings();
    /// Keeps the object itself, and ignores null. The interest stays where it is but stops following.
    void setSettings(Ref<ControllerSettings> settings);
    /// Takes the values only. The interest loses its bounds and moves to the source's point.
    void copySettings(const ControllerSettings& settings);
    const Ref<ControllerState>& state() const { return _settings->state; }
    /// Keeps the object itself, whose own interest point is not used, and ignores null.
    void setState(Ref<ControllerState> state);
    /// Heads for a stored state as it stands, beyond the limits too; the interest keeps a copy of its bounds.
    void setStateFrom(const ControllerState& state);
    QString serialize() { return settings()->serialize(); }
    /// Throws for a text that is not JSON.
    void deserialize(const QString& json);

    void destroy() { dispose(); }

    /// Where the line through `origin` meets the plane, before or behind the origin; nothing when it runs beside it.
    static std::optional<Vector3> rayInterceptPlane(const Vector3& origin, const Vector3& direction,
                                                    const Vector3& planePoint, const Vector3& planeNormal);

    /// When the interest moves with all three locks on, or with `dramaticMove`, the camera stays where it is at first
    /// and eases back onto its orbit from there.
    bool lockTilt = false;
    bool lockPan = false;
    bool lockDistance = true;
    bool dramaticMove = false;

protected:
    void onDispose() override;

private:
    /// How the interest lies beside the offset-centre object.
    struct OffsetAnchor {
        double radius = 0;
        double height = 0;
        /// Radians from the camera's pan.
        double angle = 0;
    };

    void change(double present, double value, void (ControllerSettings::*setter)(double));
    void setUserFlag(bool& flag, bool forced);
    void send(const CameraControllerEvent::Type& type, const QString& cause = {});
    void onInterestChange(const Vector3& point);

    bool stepOrbit(bool interpolate);
    bool stepInterest(bool interpolate);
    bool stepDistance(bool interpolate);
    bool stepTilt(bool interpolate);
    bool stepPan(bool interpolate);
    bool stepFirstPerson(engine::Camera& camera, bool interpolate);
    bool stepFirstPersonInterest(engine::Camera& camera, bool interpolate);
    /// Moves the current interest point, and answers whether it has arrived.
    bool approachInterest(const Vector3& target, bool interpolate);
    Vector3 interestTarget();
    /// One step from `current`, which ends on the target when it comes within the tolerance.
    double eased(double current, double target, bool interpolate, double tolerance) const;
    /// Brings the current pan within half a turn of the target.
    void takeShortWay();
    void reportMovement(engine::Camera& camera);
    void reportStandstill();
    void updateCamera(engine::Camera& camera);
    void updateOffsetCenterData();

    Ref<ControllerSettings> _settings;
    Ref<CameraInterest> _interest;
    /// What the camera shows.
    SphericalCoordinate _current{0, 90, 1000};
    Vector3 _currentInterest;
    double _autoPan = 0;

    Weak<engine::Node> _offsetCenterObject;
    OffsetAnchor _offset;

    bool _isFirstPerson = false;
    /// Whether the start of the present movement has been reported.
    bool _isMoving = false;
    bool _hasChanges = false;
    bool _interestIsEasing = false;
    bool _interestObjectChanged = false;
    bool _isDeserializing = false;
    bool _panForcedByUser = false;
    bool _tiltForcedByUser = false;
    bool _distanceForcedByUser = false;
};

/// What every camera controller offers.
using ICameraController = InterestCameraController;

} // namespace lm
