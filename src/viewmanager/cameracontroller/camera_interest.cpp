/*
 * Holds the point that a camera looks at, which is either fixed or taken again and again from a
 * followed node. Fixing a point first releases the node; following one listens to its scene
 * transform and raises its update priority above the camera's. New points pass through `limited`,
 * which applies the bounds and drops coordinates that are not finite. `fixPosition` is silent,
 * while `setPosition`, `setObject` and a move of the followed node call the change callback.
 */
#include "viewmanager/cameracontroller/camera_interest.h"

#include "viewmanager/cameracontroller/camera_numbers.h"
#include "viewmanager/cameracontroller/vector_value.h"

namespace lm {
namespace {

constexpr int CAMERA_PRIORITY = 100;
/// A followed object must have moved before the camera that follows it does.
constexpr int FOLLOWED_LEAD = 10;

} // namespace

const PropertyTable& CameraInterest::properties() const {
    // Writing by name goes through `fixPosition`, so it releases a followed object and does not
    // call the callback.
    static const PropertyTable table{Object::properties(),
                                     {property("position", &CameraInterest::position, &CameraInterest::fixPosition)}};
    return table;
}

void CameraInterest::setCamera(const Ref<engine::Camera>& camera) {
    _camera = camera;
    if (camera)
        camera->setUpdatePriority(CAMERA_PRIORITY);
}

void CameraInterest::fixPosition(const Vector3& point) {
    // Released first, or the next move of the object would overwrite the fixed point.
    release();
    _position = limited(point);
    positionSetByController = false;
}

void CameraInterest::setPosition(const Vector3& point) {
    fixPosition(point);
    _onChange(_position);
}

void CameraInterest::setObject(const Ref<engine::Node>& object) {
    // Setting the same object again keeps its listener and the saved priority; following it twice
    // would save the raised priority as its own.
    if (_object != object.get()) {
        release();
        if (object)
            follow(object);
    }
    _onChange(_position);
}

engine::Vector3 CameraInterest::getTargetPosition(const engine::Node& object) const {
    const engine::Node* cameraParent = _camera ? _camera->parent() : nullptr;
    if (!cameraParent || !object.parent())
        return object.scene() ? object.scenePosition() : object.position();
    // With a common parent the local position is already in the right space, which saves the way
    // through the scene and back.
    if (cameraParent == object.parent())
        return object.position();
    return engine::transformPoint(cameraParent->inverseSceneTransform(), object.scenePosition());
}

engine::Vector3 CameraInterest::getObjectLimitedPosition() {
    if (_object)
        _position = limited(_object->scenePosition());
    return _position;
}

engine::Vector3 CameraInterest::limited(const Vector3& point) const {
    // The bounds come first and the test for finite numbers last, so it also covers what the
    // bounds return.
    return finiteOr(_bounds ? _bounds->limit(point) : point, _position);
}

void CameraInterest::follow(const Ref<engine::Node>& object) {
    _object = object;
    object->on(engine::Node::SCENE_TRANSFORM_CHANGED, this, &CameraInterest::onObjectMoved);
    if (const auto entity = as<engine::Entity>(object)) {
        // Kept so that `release` can give the entity its own priority back. With a camera at 100
        // the entity runs at 110 meanwhile.
        _savedPriority = entity->updatePriority();
        entity->setUpdatePriority((_camera ? _camera->updatePriority() : CAMERA_PRIORITY) + FOLLOWED_LEAD);
    }
    _position = limited(getTargetPosition(*object));
}

void CameraInterest::release() {
    // The member is emptied before anything else, so a second call finds nothing to undo. An
    // object that is already gone ends here too.
    const Ref<engine::Node> object = std::exchange(_object, nullptr).lock();
    if (!object)
        return;
    object->offAll(this);
    if (const auto entity = as<engine::Entity>(object))
        entity->setUpdatePriority(_savedPriority);
}

void CameraInterest::onObjectMoved() {
    if (!_object)
        return;
    const Vector3 point = limited(getTargetPosition(*_object));
    // A transform change that leaves the limited point where it was, such as a turn on the spot,
    // does not reach the controller.
    if (std::exchange(_position, point) != point)
        _onChange(point);
}

void CameraInterest::onDispose() {
    release();
    _camera = nullptr;
    _onChange = nullptr;
    Object::onDispose();
}

} // namespace lm
