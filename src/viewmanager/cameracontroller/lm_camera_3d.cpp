/*
 * Tells registered callbacks about changes after the base camera has taken them. Callbacks run in
 * the order they were added. One removed while its list is being called still gets that call,
 * since the round works on a copy.
 */
#include "viewmanager/cameracontroller/lm_camera_3d.h"

namespace lm {
namespace {

// Erases one entry, so a callback added twice stays registered once.
template <class T>
void removeFirst(std::vector<Callback<T>>& callbacks, const Callback<T>& callback) {
    if (const auto found = std::ranges::find(callbacks, callback); found != callbacks.end())
        callbacks.erase(found);
}

/// Takes copies: a callback may change the list and the camera.
template <class T>
void callAll(std::vector<Callback<T>> callbacks, T value) {
    for (const Callback<T>& callback : callbacks)
        callback(value);
}

} // namespace

void LMCamera3D::removeTransformeChangeCallback(const MatrixCallback& callback) {
    removeFirst(_onTransform, callback);
}

void LMCamera3D::removeSceneTransformeChangeCallback(const MatrixCallback& callback) {
    removeFirst(_onSceneTransform, callback);
}

void LMCamera3D::removePositionChangeCallback(const PositionCallback& callback) {
    removeFirst(_onPosition, callback);
}

void LMCamera3D::setTransform(const engine::Matrix4& transform) {
    Camera::setTransform(transform);
    callAll(_onTransform, transform);
}

void LMCamera3D::setPosition(const engine::Vector3& position) {
    // The base goes first, so a callback that reads the position finds the new one.
    Camera::setPosition(position);
    callAll(_onPosition, position);
}

void LMCamera3D::onSceneTransformComputed(const engine::Matrix4& transform) const {
    callAll(_onSceneTransform, transform);
}

void LMCamera3D::onDispose() {
    _onTransform.clear();
    _onSceneTransform.clear();
    _onPosition.clear();
    Camera::onDispose();
}

} // namespace lm
