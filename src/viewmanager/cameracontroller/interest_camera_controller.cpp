/*
 * Moves a camera step by step towards a wanted pan, tilt, distance and interest point. The targets
 * live in the settings' state and in `_interest`, while `_current` and `_currentInterest` hold how
 * far the camera has come. Setters store a target and request an update; `update` then takes an
 * orbit step or a first-person step, and reports either movement or standstill as events. An
 * update that changed something requests the next one, so the motion runs on until all values have
 * arrived. An offset centre object makes the interest circle that object as the camera pans, for
 * which `updateOffsetCenterData` measures the offset and `updateCamera` applies it.
 */
#include "viewmanager/cameracontroller/interest_camera_controller.h"

#include "platform/core/errors.h"
#include "viewmanager/cameracontroller/camera_numbers.h"

namespace lm {
namespace {

using engine::Vector3;
using CameraEvent = CameraControllerEvent;

constexpr double FIRST_PERSON_TOLERANCE = 0.01;
/// A camera whose forward axis reaches less far across the ground looks almost straight up or down.
constexpr double STEEP = 0.1;

Vector3 inParentSpace(const engine::Camera& camera, const Vector3& scenePoint) {
    // Outside a scene there is no transform to go through, so the point is taken as it is.
    if (!camera.scene())
        return scenePoint;
    return finiteOr(engine::transformPoint(camera.parent()->inverseSceneTransform(), scenePoint), scenePoint);
}

/// Like `normalizeAngle`, except that a negative number of whole turns gives 360.
double wrapped(double degrees) {
    // `fmod` keeps the sign, hence the added turn: 370 gives 10, and -30 gives 330.
    return std::fmod(degrees, 360) + (degrees < 0 ? 360 : 0);
}

} // namespace

InterestCameraController::InterestCameraController(const Ref<engine::Camera>& camera, Ref<ControllerSettings> settings,
                                                   Ref<ControllerState> state)
    : _interest(make<CameraInterest>(camera, Callback<Vector3>(this, &InterestCameraController::onInterestChange))) {
    // The settings go first because `setState` stores into them. A state that was passed in then
    // replaces the one they brought.
    setSettings(settings ? std::move(settings) : ControllerSettings::fromDefaults());
    if (state)
        setState(std::move(state));
    if (camera)
        InterestCameraController::setTargetObject(camera);
}

void InterestCameraController::onDispose() {
    // Destroying the interest first clears its callback, so nothing that follows can call
    // `onInterestChange`.
    _interest->destroy();
    setTargetObject(nullptr);
    Controller::onDispose();
}

void InterestCameraController::setTargetObject(const Ref<engine::Entity>& target) {
    const auto newCamera = as<engine::Camera>(target);
    // Refused before the base class hears of it, so the former target stays in place.
    if (target && !newCamera)
        throw Error("InterestCameraController works only with camera targets.");
    Controller::setTargetObject(target);
    if (newCamera)
        _interest->setCamera(newCamera);
    else
        setOffsetCenterObject(nullptr);
}

void InterestCameraController::change(double present, double value, void (ControllerSettings::*setter)(double)) {
    // The value is compared as asked for, before clamping. Asking for a distance of 2000 while a
    // maximum of 1000 is in force therefore stores 1000 again and still requests an update.
    if (value == present)
        return;
    (*_settings.*setter)(value);
    requestUpdate();
}

void InterestCameraController::setSteps(int steps) {
    if (std::exchange(_settings->steps, steps) != steps)
        requestUpdate();
}

void InterestCameraController::setYFactor(double factor) {
    // The test for a finite factor comes first, so that a NaN is not stored by the exchange.
    if (std::isfinite(factor) && std::exchange(_settings->yFactor, factor) != factor)
        requestUpdate();
}

void InterestCameraController::setWrapPanAngle(bool wraps) {
    if (std::exchange(_settings->wrapPanAngle, wraps) != wraps)
        requestUpdate();
}

void InterestCameraController::setControllerType(const QString& type) {
    _settings->controllerType = type;
    configController(type);
}

void InterestCameraController::configController(const QString& type) {
    // Any other type is stored by `setControllerType` but leaves the mode as it was.
    if (type == CameraControllerType::FIRST_PERSON_CONTROLLER)
        _isFirstPerson = true;
    else if (type == CameraControllerType::INTEREST_CONTROLLER)
        _isFirstPerson = false;
}

void InterestCameraController::setLookAtObject(const Ref<engine::Node>& object) {
    if (object == lookAtObject())
        return;
    _interest->setObject(object);
    // Makes `approachInterest` ease over to the new object; once the camera is there, it keeps up
    // with the object without easing.
    _interestObjectChanged = object != nullptr;
    requestUpdate();
}

void InterestCameraController::setAutoPan(double degrees) {
    _autoPan = degrees;
    // Counted from the current pan and not from the target, so the target stays the same way ahead
    // when `update` calls this again. With 10 degrees and 4 steps, the camera turns 2 degrees per
    // update as long as no limit stops it.
    if (degrees != 0)
        setPanAngle(_current.panAngle + degrees);
}

void InterestCameraController::setUserFlag(bool& flag, bool forced) {
    flag = forced;
    // Makes the next update count as a new start, so START_MOVING is sent again, now with the user
    // as its cause.
    if (forced)
        _isMoving = _isDeserializing = false;
}

void InterestCameraController::send(const CameraEvent::Type& type, const QString& cause) {
    if (hasListener(type))
        dispatchEvent(CameraEvent(type, cause));
}

// Settings and state

const Ref<ControllerSettings>& InterestCameraController::settings() {
    // This getter writes: the wanted pan is brought into one turn before anyone reads it.
    _settings->setPanAngle(normalizeAngle(panAngle()));
    return _settings;
}

void InterestCameraController::setSettings(Ref<ControllerSettings> settings) {
    if (!settings)
        return;
    _settings = std::move(settings);
    // Passing the settings' own state back in attaches the interest to it and applies its
    // controller type.
    setState(state());
}

void InterestCameraController::copySettings(const ControllerSettings& settings) {
    _settings->copyFrom(settings);
    setState(state());
}

void InterestCameraController::setState(Ref<ControllerState> state) {
    if (!state) {
        qDebug("InterestCameraController: a null state was set and ignored.");
        return;
    }
    if (!state->controllerType.isEmpty())
        setControllerType(state->controllerType);
    state->setInterest(_interest);
    _settings->state = std::move(state);
    // The interest keeps its own point instead of taking the state's. Fixing it again releases a
    // followed object and applies the bounds.
    _interest->fixPosition(_interest->position());
    requestUpdate();
}

void InterestCameraController::setStateFrom(const ControllerState& source) {
    // The interest's own bounds are passed along, since leaving them out would remove them.
    state()->copyFrom(source, _interest->bounds());
    requestUpdate();
}

void InterestCameraController::deserialize(const QString& json) {
    // Set before the update is requested, so that the movement it starts is reported with the
    // deserializing cause. It lasts until standstill or an action of the user's.
    _isDeserializing = true;
    _settings->deserialize(json);
    setState(state());
}

// Deriving an orbit

void InterestCameraController::onInterestChange(const Vector3& point) {
    const Ref<engine::Camera> target = camera();
    if (!target)
        return;
    const bool allLocked = lockTilt && lockPan && lockDistance;
    if ((dramaticMove || allLocked) && engine::isFinite(target->position())) {
        const Vector3 local = inParentSpace(*target, point);
        // The camera stays where it stands and its present orbit is worked out anew around the
        // changed point.
        _current = SphericalCoordinate::of(target->position(), local, yFactor());
        // With everything locked the new point counts as reached at once; in a dramatic move the
        // interest still has to ease there.
        if (!dramaticMove)
            _currentInterest = local;
    }
    requestUpdate();
}

void InterestCameraController::updateByPositions(const Vector3& cameraPosition,
                                                 const std::optional<Vector3>& interestPosition) {
    const Vector3 point = interestPosition.value_or(_interest->position());
    const auto orbit = SphericalCoordinate::of(cameraPosition, point, yFactor());
    forceTiltAngle(orbit.tiltAngle);
    forcePanAngle(orbit.panAngle);
    forceDistance(orbit.distance);
    _interest->fixPosition(point);
    requestUpdate();
}

void InterestCameraController::updateByTransform(const Matrix4& transform, bool interpolate) {
    // Released first, because this may itself move the interest and change the distance that is
    // read below.
    setOffsetCenterObject(nullptr);
    const Vector3 position = engine::positionOf(transform);
    // The forward axis is normalised so that a scaled transform does not stretch the distance. At
    // a distance of 100 the point lies 100 ahead of the camera, so the distance needs no forcing.
    const Vector3 point = position + glm::normalize(engine::forwardOf(transform)) * distance();
    const auto orbit = SphericalCoordinate::of(position, point, yFactor());
    forceTiltAngle(orbit.tiltAngle);
    forcePanAngle(orbit.panAngle);
    _interest->fixPosition(point);
    update(interpolate);
}

std::optional<Vector3> InterestCameraController::rayInterceptPlane(const Vector3& origin, const Vector3& direction,
                                                                   const Vector3& planePoint,
                                                                   const Vector3& planeNormal) {
    const double gap = glm::dot(planeNormal, planePoint - origin);
    const double pace = glm::dot(planeNormal, direction);
    // The ray runs along the plane, so it meets the plane at its origin or not at all. Otherwise
    // gap / pace is how far to go: from a height of 10 with direction (0, -2, 0) to the ground it
    // is -10 / -2 = 5, which ends at height 0. A negative result lies behind the origin.
    if (pace == 0)
        return gap == 0 ? std::optional(origin) : std::nullopt;
    return origin + direction * (gap / pace);
}

// The offset centre

void InterestCameraController::setOffsetCenterObject(const Ref<engine::Node>& object) {
    if (_offsetCenterObject == object.get())
        return;
    if (_offsetCenterObject)
        _offsetCenterObject->off(engine::Node::POSITION_CHANGED, this);
    if (object) {
        _offsetCenterObject = object;
        object->on(engine::Node::POSITION_CHANGED, this, &InterestCameraController::updateOffsetCenterData);
    }
    // Also on release, so that the interest stays on the point that the camera looks at.
    updateOffsetCenterData();
    // On release the old object is dropped only here, because the call above still measures
    // against it.
    _offsetCenterObject = object;
    state()->offsetObjectId = object ? object->id() : QString();
}

void InterestCameraController::updateOffsetCenterData() {
    const Ref<engine::Camera> target = camera();
    if (!target || !_offsetCenterObject)
        return;
    const Matrix4 transform = target->sceneTransform();
    const Vector3 eye = engine::positionOf(transform), forward = engine::forwardOf(transform);
    const Vector3 centre = _offsetCenterObject->scenePosition();
    const Vector3 heading(forward.x, 0, forward.z);
    const bool isSteep = glm::length(heading) < STEEP;
    // The plane goes through the centre and faces the camera's heading. When the camera looks
    // steeply, with an unscaled forward axis from about 84 degrees, that heading is too short to
    // rely on and a level plane takes its place.
    const std::optional<Vector3> point = rayInterceptPlane(eye, forward, centre, isSteep ? engine::Y_AXIS : heading);
    if (!point || !engine::isFinite(*point))
        return;

    const Vector3 offset = *point - centre;
    // On the upright plane the point lies straight to the side of the centre, which is a quarter
    // turn from the pan; the dot product tells which side.
    const double quarterTurn = toRadians(glm::dot(engine::rightOf(transform), offset) < 0 ? 90 : -90);
    // The angle is kept relative to the pan, which `updateCamera` adds again. Looking steeply at
    // pan 90 with an offset of (3, 0, 0), it is 90 - 90 = 0, and adding the pan later gives (3, 0,
    // 0) back.
    _offset = {.radius = std::hypot(offset.x, offset.z),
               .height = offset.y,
               .angle = isSteep ? std::atan2(offset.x, offset.z) - toRadians(_current.panAngle) : quarterTurn};
    _current.distance = glm::distance(*point, eye);
    forceDistance(_current.distance);
    // Written past the limits, so that target and current distance agree and `stepDistance` does
    // not start to move the camera.
    state()->distance = _current.distance;
    _interest->fixPosition(*point);
    _currentInterest = *point;
}

// One step

void InterestCameraController::update(bool interpolate) {
    const Ref<engine::Camera> target = camera();
    if (!target)
        return;
    // Listeners of the events below may drop the last other reference to this controller.
    const Ref<Object> keepAlive = ref(this);
    _hasChanges = _isFirstPerson ? stepFirstPerson(*target, interpolate) : stepOrbit(interpolate);
    if (_hasChanges)
        reportMovement(*target);
    else
        reportStandstill();
    // Cleared after the report, which reads these flags to name the cause.
    _panForcedByUser = _tiltForcedByUser = _distanceForcedByUser = false;
    setAutoPan(_autoPan);
}

void InterestCameraController::reportMovement(engine::Camera& target) {
    if (!_isMoving) {
        const bool byUser = _panForcedByUser || _tiltForcedByUser || _distanceForcedByUser;
        const char* otherCause = _isDeserializing ? CameraEvent::DESERIALIZING_CAUSE : CameraEvent::UNKNOWN_CAUSE;
        send(CameraEvent::START_MOVING, byUser ? CameraEvent::USER_ACTION_CAUSE : otherCause);
    }
    send(CameraEvent::BEFORE_CAMERA_CHANGE);
    // In first person the step itself has already turned the camera, so BEFORE_CAMERA_CHANGE
    // precedes the actual move in orbit mode alone.
    if (!_isFirstPerson)
        updateCamera(target);
    // Keeps the motion going; the chain ends with the first update that finds nothing to change.
    requestUpdate();
    send(CameraEvent::CAMERA_CHANGE);
    _isMoving = true;
}

void InterestCameraController::reportStandstill() {
    _interestIsEasing = false;
    // Sent once per movement, since `_isMoving` is cleared right after.
    if (_isMoving)
        send(CameraEvent::CAMERA_UPDATE_FINISHED, CameraEvent::UPDATED_FINISHED_CAUSE);
    _isMoving = _isDeserializing = false;
    if (!_isFirstPerson)
        _interestObjectChanged = false;
}

double InterestCameraController::eased(double current, double target, bool interpolate, double tolerance) const {
    // With 4 steps, going from 0 to 100 gives 20, then 36, then 48.8. The added 1 lets 0 steps
    // arrive at once.
    const double next = current + (target - current) / (steps() + 1.0);
    // A result that is NaN fails the comparison, so it yields the target and does not spread into
    // later steps.
    return interpolate && std::abs(target - next) >= tolerance ? next : target;
}

bool InterestCameraController::stepOrbit(bool interpolate) {
    // The interest goes first, because its arrival can change the distance that the next step
    // compares. With `|=` all four steps run, where `||` would stop at the first change.
    bool changed = stepInterest(interpolate);
    changed |= stepDistance(interpolate);
    changed |= stepTilt(interpolate);
    changed |= stepPan(interpolate);
    return changed;
}

Vector3 InterestCameraController::interestTarget() {
    return _interest->hasObject() ? _interest->getObjectLimitedPosition() : _interest->position();
}

bool InterestCameraController::approachInterest(const Vector3& target, bool interpolate) {
    // An object that has been reached is followed exactly; easing would leave the camera trailing
    // behind it.
    const bool keepsUp = _interest->hasObject() && !_interestObjectChanged;
    const bool arrives = !interpolate || keepsUp || isNear(target, _currentInterest, valueApproximation());
    _currentInterest = arrives ? target : _currentInterest + (target - _currentInterest) / (steps() + 1.0);
    _interestIsEasing = !arrives;
    return arrives;
}

bool InterestCameraController::stepInterest(bool interpolate) {
    const Vector3 target = interestTarget();
    if (target == _currentInterest)
        return false;
    if (approachInterest(target, interpolate))
        updateOffsetCenterData();
    // True on arrival as well, so that the camera is still placed for the final point.
    return true;
}

bool InterestCameraController::stepDistance(bool interpolate) {
    if (distance() == _current.distance)
        return false;
    _current.distance = eased(_current.distance, distance(), interpolate, valueApproximation());
    if (interpolate && _current.distance == distance())
        updateOffsetCenterData();
    send(CameraEvent::CAMERA_DISTANCE_CHANGE);
    return true;
}

bool InterestCameraController::stepTilt(bool interpolate) {
    // Keeps the orbit off the exact pole, where the pan no longer moves the camera. The state
    // keeps the tilt that was asked for, so 90 stays stored while the camera heads for `MAX_TILT`.
    const double target = std::abs(tiltAngle()) < 90 ? tiltAngle() : std::copysign(MAX_TILT, tiltAngle());
    if (target == _current.tiltAngle)
        return false;
    _current.tiltAngle = eased(_current.tiltAngle, target, interpolate, valueApproximation());
    send(CameraEvent::CAMERA_TILT_CHANGE);
    return true;
}

bool InterestCameraController::stepPan(bool interpolate) {
    // A reference into the state, so the writes below go past the pan limits.
    double& target = state()->panAngle;
    if (target == _current.panAngle) {
        // Both are brought into one turn together, which leaves the view as it is and stops the
        // angle from growing with every round.
        target = _current.panAngle = normalizeAngle(target);
        return false;
    }
    if (wrapPanAngle()) {
        // The current pan shifts by the same whole turns as the target, so the way left does not
        // change: from 350 to 370 becomes from -10 to 10.
        _current.panAngle += wrapped(target) - target;
        target = wrapped(target);
        takeShortWay();
    }
    _current.panAngle = eased(_current.panAngle, target, interpolate, valueApproximation());
    send(CameraEvent::CAMERA_PAN_CHANGE);
    return true;
}

void InterestCameraController::takeShortWay() {
    const double way = panAngle() - _current.panAngle;
    // From 10 to 350 the way is 340, whose remainder is -20. The current pan becomes 370 and turns
    // 20 degrees back instead of 340 forward.
    if (std::abs(way) > 180)
        _current.panAngle = panAngle() - std::remainder(way, 360);
}

void InterestCameraController::updateCamera(engine::Camera& target) {
    // While the interest is easing, this would make it jump to the end. A radius of 0 leaves
    // nothing to circle, so the interest stays as it is.
    if (_offsetCenterObject && !_interestIsEasing && _offset.radius != 0) {
        const double angle = toRadians(_current.panAngle) + _offset.angle;
        const Vector3 beside(_offset.radius * std::sin(angle), _offset.height, _offset.radius * std::cos(angle));
        _currentInterest = finiteOr(_offsetCenterObject->scenePosition() + beside, _currentInterest);
        // The target follows along, or the next step would ease the interest back to its former
        // point.
        _interest->fixPosition(_currentInterest);
    }
    const Vector3 position = _current.positionAround(_currentInterest, yFactor());
    // Moved before it is aimed, because the direction to the interest depends on where the camera
    // stands.
    target.moveTo(position.x, position.y, position.z);
    target.lookAt(_currentInterest);
    // `lookAt` has just set the orientation anew, so these turns do not add up from one update to
    // the next. The right axis is read after the pan turn, which is why the order matters.
    if (state()->panOffset != 0)
        target.rotate(engine::Y_AXIS, state()->panOffset);
    if (state()->tiltOffset != 0)
        target.rotate(engine::rightOf(target.transform()), state()->tiltOffset);
}

bool InterestCameraController::stepFirstPerson(engine::Camera& target, bool interpolate) {
    const bool interestMoved = stepFirstPersonInterest(target, interpolate);
    const bool turns = tiltAngle() != _current.tiltAngle || panAngle() != _current.panAngle;
    if (turns) {
        if (wrapPanAngle()) {
            // The same shift by whole turns as in `stepPan`, but the target goes through the
            // setter and so stays within the pan limits.
            _current.panAngle += wrapped(panAngle()) - panAngle();
            _settings->setPanAngle(wrapped(panAngle()));
            takeShortWay();
        }
        // With a tolerance of 0 neither angle snaps by itself. Both jump together below, once each
        // is within `FIRST_PERSON_TOLERANCE`, so that one does not stop before the other.
        _current.tiltAngle = eased(_current.tiltAngle, tiltAngle(), interpolate, 0);
        _current.panAngle = eased(_current.panAngle, panAngle(), interpolate, 0);
        if (std::abs(tiltAngle() - _current.tiltAngle) < FIRST_PERSON_TOLERANCE &&
            std::abs(panAngle() - _current.panAngle) < FIRST_PERSON_TOLERANCE)
            _current = {panAngle(), tiltAngle(), _current.distance};
    }
    // Runs without a turn as well: it replaces the pan and tilt that `lookAt` may have just given
    // the camera and keeps its rotation about z.
    target.setRotation({_current.tiltAngle, _current.panAngle, target.rotationZ()});
    return interestMoved || turns;
}

bool InterestCameraController::stepFirstPersonInterest(engine::Camera& target, bool interpolate) {
    // Once reached, the point is left alone until `fixPosition` clears this flag.
    if (_interest->positionSetByController)
        return false;
    const Vector3 point = inParentSpace(target, interestTarget());
    if (point == _currentInterest)
        return false;
    _interest->positionSetByController = approachInterest(point, interpolate);
    target.lookAt(_currentInterest);
    return true;
}

} // namespace lm
