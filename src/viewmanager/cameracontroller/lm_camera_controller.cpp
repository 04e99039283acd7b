/*
 * Turns gestures and direct requests into targets of the base controller, which eases the camera
 * towards them in `update`. Gesture steps go through the hooks module while there is one, and
 * otherwise straight to the targets. Drags and fits are scaled by factors taken from the lens and
 * the view's height, which are refreshed when the view or viewport changes. Controllers can also
 * be chained: after its own step a master hands its camera to its followers, which hand it on to
 * theirs.
 */
#include "viewmanager/cameracontroller/lm_camera_controller.h"

#include "platform/core/errors.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "viewmanager/cameracontroller/camera_hooks.h"
#include "viewmanager/cameracontroller/camera_numbers.h"

namespace lm {
namespace {

constexpr double MAX_DISTANCE_FACTOR = 3;
constexpr double MIN_DISTANCE_FACTOR = 0.05;
constexpr double ZOOM_TRANSLATION_FACTOR = 3;
constexpr double DEFAULT_MOVE_AMOUNT = 100;

// The returned reference keeps the module alive during the call; null means that the caller moves
// the camera itself.
Ref<CameraHooks> hooks() {
    return CameraHooks::current.get().lock();
}

} // namespace

// The view must already have a camera with a lens, because the factors are read from it here.
LMCameraController::LMCameraController(const Ref<engine::View>& view)
    : InterestCameraController(view->camera()), _view(view) {
    view->on(engine::View::RESIZED, this, &LMCameraController::refreshFOVFactor);
    if (const auto& context = view->context())
        context->on(engine::SharedContext::VIEWPORT_UPDATED, this, &LMCameraController::refreshFOVFactor);
    refreshFOVFactor();
    reset();
}

void LMCameraController::onDispose() {
    // Comes first, while the camera and view are still there: leaving a master takes over its mode
    // and distance.
    syncWith(nullptr);
    _view = nullptr;
    _extraData = {};
    InterestCameraController::onDispose();
}

// The factory values overwrite the stored defaults themselves, so later resets without the flag
// also lead to them.
void LMCameraController::reset(bool factorySetting) {
    if (factorySetting)
        _defaultSettings->copyFrom(ControllerSettings::factoryDefaults());
    copySettings(*_defaultSettings);
}

void LMCameraController::refreshFOVFactor() {
    if (!_view)
        return;
    // Half the height visible at distance 1. With 0.5 and a view 1000 high, a pixel covers 0.001
    // units at distance 1, and 2 units at distance 2000.
    _lensFactor = _view->camera()->lens()->halfHeightAt(1);
    _pixelFactor = _lensFactor * 2 / _view->height();
}

// Gestures

void LMCameraController::panStep(double degrees) {
    const auto module = hooks();
    module ? module->internal_onCameraPanAngle(degrees, *this) : forcePanAngle(degrees);
}

void LMCameraController::tiltStep(double degrees) {
    const auto module = hooks();
    module ? module->internal_onCameraTiltAngle(degrees, *this) : forceTiltAngle(degrees);
}

void LMCameraController::zoomStep(double factor) {
    const auto module = hooks();
    module ? module->internal_onCameraZoom(factor, *this) : forceZoom(factor);
}

// Compares the interest point before and after the move. It may stay put, for instance because it
// follows an object, and the gesture then falls back on another movement.
template <class Move>
bool LMCameraController::movesInterest(Move move) {
    const Vector3 before = interest()->position();
    move();
    return !isNear(interest()->position(), before, valueApproximation());
}

void LMCameraController::gestureZoom(double scale) {
    if (controllerType() == CameraControllerType::FIRST_PERSON_CONTROLLER) {
        zoomStep(scale);
    } else if (isOrbiting()) {
        // The distance target cannot shrink below its minimum, so zooming in further shifts the
        // interest point instead.
        if (scale < 1 && distance() == minDistance())
            translateBy({0, 0, minDistance()});
        else
            zoomStep(scale);
    } else if (!movesInterest([&] { translateBy({0, 0, distance() * (1 - scale) * ZOOM_TRANSLATION_FACTOR}); })) {
        zoomStep(scale);
    }
    setDistanceForcedByUser(true);
}

void LMCameraController::gesturePan(double offsetX, double offsetY) {
    // The order decides: a pivot overrides every mode, and orbiting comes before the move mode. A
    // translation that leaves the interest point in place becomes an orbit.
    if (_rotationPivot)
        swingAroundPivot(offsetX);
    else if (isOrbiting())
        orbitBy(offsetX, offsetY);
    else if (_moveMode != ControllerMode::TRANSLATE)
        gestureRotate(offsetX, offsetY);
    else if (!movesInterest([&] { gestureTranslate(offsetX, offsetY); }))
        orbitBy(offsetX, offsetY);
    setPanForcedByUser(true);
}

// Adds to the targets rather than to the angles on screen, so quick successive drags add up while
// the camera is still easing.
void LMCameraController::orbitBy(double offsetX, double offsetY) {
    panStep(panAngle() + offsetX);
    tiltStep(tiltAngle() + offsetY);
}

// Replaces the interest point by the one on the line of sight that is level in depth with the
// pivot, then turns it around the pivot's vertical axis by the same degrees as the pan. The eye is
// worked out from the targets, not from the camera, which may still be on its way.
void LMCameraController::swingAroundPivot(double degrees) {
    const Vector3 pivot = *_rotationPivot;
    const Vector3 eye = SphericalCoordinate{panAngle(), tiltAngle(), distance()}.positionAround(interest()->position());
    const Vector3 forward = glm::normalize(interest()->position() - eye);
    const double depth = glm::dot(pivot - eye, forward);
    const Vector3 besidePivot = eye + forward * depth - pivot;
    forceDistance(depth);
    interest()->setPosition(pivot + engine::transformDirection(engine::rotation(engine::Y_AXIS, degrees), besidePivot));
    panStep(panAngle() + degrees);
    tiltStep(0);
}

void LMCameraController::gestureTranslate(double offsetX, double offsetY) {
    // Converts pixels to units at the interest point's depth. With a pixel factor of 0.001 and
    // distance 1000, dragging 10 to the right moves the interest point 10 to the camera's left.
    const Vector3 offset = Vector3(-offsetX, offsetY, 0) * (distance() * _pixelFactor);
    const auto module = hooks();
    module ? module->internal_onCameraPan(offset, *this, true) : translateBy(offset);
    setPanForcedByUser(true);
}

void LMCameraController::gestureRotate(double offsetX, double offsetY) {
    const Vector3 angles(-offsetX, -offsetY, 0);
    const auto module = hooks();
    module ? module->internal_onCameraRotate(angles, *this, 1) : rotateBy(angles);
}

// Looking and moving

void LMCameraController::follow(const Ref<engine::Node>& object, bool locksTilt, bool locksPan, bool locksDistance,
                                bool isDramatic) {
    _moveMode = ControllerMode::ORBIT;
    setLookAtObject(object);
    lockTilt = locksTilt;
    lockPan = locksPan;
    lockDistance = locksDistance;
    dramaticMove = isDramatic;
}

// Does not reset the lock flags, which `follow` sets anew each time.
void LMCameraController::unfollow() {
    _moveMode = ControllerMode::ROTATE;
    setLookAtObject(nullptr);
}

void LMCameraController::lookTo(const Vector3& point, double panAngle, double tiltAngle, double distance) {
    interest()->setPosition(point);
    headFor(panAngle, tiltAngle, distance);
}

// The object must not be null.
void LMCameraController::lookAt(const Ref<engine::Node>& object, double panAngle, double tiltAngle, double distance) {
    interest()->setPositionFrom(*object);
    headFor(panAngle, tiltAngle, distance);
}

// An angle or distance that is not set keeps its present target. Pan and tilt pass through the
// hooks, whereas the distance is set directly.
void LMCameraController::headFor(double pan, double tilt, double newDistance) {
    if (isSet(pan)) {
        panStep(pan);
        setPanForcedByUser(true);
    }
    if (isSet(tilt)) {
        tiltStep(tilt);
        setTiltForcedByUser(true);
    }
    if (isSet(newDistance)) {
        forceDistance(newDistance);
        setDistanceForcedByUser(true);
    }
    requestUpdate();
}

void LMCameraController::translateAndLookTo(const Vector3& position, const Vector3& lookPoint) {
    // Must precede the move, which works out its orbit around the interest point as it then
    // stands.
    interest()->fixPosition(lookPoint);
    translateTo(position, true);
}

void LMCameraController::fitToObject(const Ref<engine::Node>& object, double factor, double pan, double tilt) {
    SimpleBounds box;
    if (object)
        box.addEntityBound(*object);
    if (box.length() > 0)
        fitTo(box, factor, pan, tilt);
}

void LMCameraController::fitToEntities(const std::vector<Ref<engine::Node>>& entities, double factor, double pan,
                                       double tilt) {
    SimpleBounds box;
    for (const Ref<engine::Node>& entity : entities)
        box.addEntityBound(*entity);
    fitTo(box, factor, pan, tilt);
}

// Chooses the distance at which half the box's length fills half the visible height. Length 200
// with a lens factor of 0.5 gives 200; a factor of 2 halves that to 100, so larger factors bring
// the camera closer. A box without a finite length is ignored.
void LMCameraController::fitTo(const SimpleBounds& box, double factor, double pan, double tilt) {
    if (std::isfinite(box.length()))
        lookTo(box.center(), pan, tilt, box.length() * 0.5 / _lensFactor / factor);
}

void LMCameraController::setCameraTransform(const Matrix4& transform, double interestDistance) {
    // The distance has to be in place first, since the orbit for the transform is built with it.
    if (isSet(interestDistance))
        forceDistance(interestDistance);
    updateByTransform(transform);
}

// The offset is in the camera's own axes and is turned into scene axes as a direction, so the
// camera's position is not added. While the interest follows an object nothing moves. The unnamed
// flag has no effect.
void LMCameraController::translateBy(const Vector3& offset, bool) {
    if (hasObjectInterest() || !camera())
        return;
    interest()->fixPosition(interest()->position() + engine::transformDirection(camera()->sceneTransform(), offset));
    requestUpdate();
}

void LMCameraController::translateTo(const Vector3& position, bool keepInterest) {
    if (hasObjectInterest() || keepInterest || !camera())
        updateByPositions(position);
    else
        updateByPositions(position, position + glm::normalize(engine::forwardOf(camera()->transform())) * distance());
}

// Multiplying on the right turns the camera about its own axes: `offset.x` about Y, `offset.y`
// about X. The z part is not used.
void LMCameraController::rotateBy(const Vector3& offset, double factor) {
    if (camera())
        updateByTransform(camera()->sceneTransform() * engine::rotation(engine::Y_AXIS, offset.x * factor) *
                          engine::rotation(engine::X_AXIS, offset.y * factor));
}

// Steps and faces

void LMCameraController::rotateToDirection(const QString& direction) {
    // Rounds to the nearest multiple first and then goes one further. With a snap angle of 45, an
    // angle of 50 goes to 90 or 0, and 70 goes to 135 or 45.
    const auto snapped = [this](double angle, int by) { return (roundHalfUp(angle / _snapAngle) + by) * _snapAngle; };
    if (direction == Direction::UP || direction == Direction::DOWN)
        tiltStep(snapped(tiltAngle(), direction == Direction::UP ? 1 : -1));
    else if (direction == Direction::LEFT || direction == Direction::RIGHT)
        panStep(snapped(panAngle(), direction == Direction::LEFT ? 1 : -1));
}

void LMCameraController::moveToDirection(const QString& direction, double amount) {
    static constexpr std::pair<const char*, Vector3> AXES[] = {
        {Direction::UP, {0, 1, 0}},    {Direction::DOWN, {0, -1, 0}},    {Direction::LEFT, {-1, 0, 0}},
        {Direction::RIGHT, {1, 0, 0}}, {Direction::FORWARD, {0, 0, -1}}, {Direction::BACKWARD, {0, 0, 1}}};
    for (const auto& [name, axis] : AXES) {
        if (direction == name)
            translateBy(axis * valueOr(amount, DEFAULT_MOVE_AMOUNT), false);
    }
}

void LMCameraController::orientToFace(const QString& face) {
    std::optional<SphericalCoordinate> viewpoint = Face::getFace(face);
    if (!viewpoint)
        return;
    // From above or below, any pan shows the face, so the nearest quarter turn is kept: 130
    // becomes 90, 140 becomes 180.
    if (face == Face::TOP || face == Face::BOTTOM)
        viewpoint->panAngle = roundHalfUp(panAngle() / 90) * 90;
    tiltStep(viewpoint->tiltAngle);
    panStep(viewpoint->panAngle);
}

void LMCameraController::turnCamera(const QString&, double) {
    throw Error("LmCameraController.turnCamera not implemented yet");
}

// Bounds

void LMCameraController::setInterestBounds(const Ref<SimpleBounds>& bounds) {
    interest()->setBounds(bounds);
    // A length of 200 limits the distance to between 10 and 600. Null or unbounded bounds leave
    // the former limits.
    if (bounds && std::isfinite(bounds->length())) {
        setMaxDistance(bounds->length() * MAX_DISTANCE_FACTOR);
        setMinDistance(bounds->length() * MIN_DISTANCE_FACTOR);
    }
}

void LMCameraController::setInterestContainerBounds(const Ref<engine::Node>& container, bool cubic,
                                                    double marginFactor) {
    const auto box = make<SimpleBounds>();
    if (container)
        box->fromEntity(*container);
    // An invalid box leaves the former bounds and distance limits in force.
    if (!box->isValid())
        return;
    if (cubic)
        box->cubifyBoundsByLength();
    // Applied before the bounds are set, because the distance limits are derived from the box's
    // length.
    box->multiplyBy(marginFactor);
    setInterestBounds(box);
}

// Synchronisation

void LMCameraController::setSyncMaster(const Ref<LMCameraController>& master) {
    syncWith(master);
}

void LMCameraController::syncWith(const Ref<LMCameraController>& master, bool rotationOnly) {
    // Through a chain of masters too: a loop would copy cameras without end.
    for (const LMCameraController* above = master.get(); above; above = above->_syncMaster.get()) {
        if (above == this)
            throw Error("LmCameraController.syncMaster: Cannot sync itself.");
    }
    if (rotationOnly)
        qDebug("LmCameraController.syncWith.rotationOnly property is not completely integrated with Gestures. So, "
               "better not use.");

    // Leaving the former master first also means that naming the same master again does not enter
    // this follower twice.
    const Ref<LMCameraController> former = std::exchange(_syncMaster, master).lock();
    if (former)
        std::erase(former->_syncFollowers, this);
    _syncsRotationOnly = rotationOnly;
    setAutoUpdate(!master);
    if (master) {
        master->_syncFollowers.emplace_back(this);
        synchronize();
    } else if (former && camera()) {
        _moveMode = former->moveMode();
        forceDistance(former->distance());
        updateByTransform(Matrix4(camera()->transform()), false);
    }
}

void LMCameraController::update(bool interpolate) {
    // Handlers run during the step may drop the last reference to this controller, which is still
    // needed for `synchronize`.
    const Ref<Object> keepAlive = ref(this);
    InterestCameraController::update(interpolate);
    synchronize();
}

// Copies the master's camera before passing it on, so a whole chain shows the same frame. The
// recursion ends because `syncWith` refuses loops.
void LMCameraController::synchronize() {
    const Ref<engine::Camera> own = camera(), model = _syncMaster ? _syncMaster->camera() : nullptr;
    if (own && model)
        _syncsRotationOnly ? own->setRotation(model->rotation()) : own->setTransform(model->transform());
    // Iterates over a copy, as moving a follower's camera can run callbacks that change the list.
    for (const Weak<LMCameraController>& entry : std::vector(_syncFollowers)) {
        if (const auto follower = entry.lock())
            follower->synchronize();
    }
}

} // namespace lm
