/*
 * Converts between scene space, camera space and picture points. `project` and `unproject` ask the
 * lens only for half the visible height at a depth, so they work alike for both lenses and undo
 * each other wherever that height is not zero.
 */
#include "platform/engine/camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <cmath>

namespace lm::engine {

// With a field of view of 90° the tangent is 1, so depth 10 gives 10.
double PerspectiveLens::halfHeightAt(double depth) const {
    return depth * std::tan(glm::radians(_fieldOfView) / 2);
}

Matrix4 PerspectiveLens::projection(double aspect, double nearPlane) const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect, nearPlane, farPlane());
}

// For a given distance, points at the picture's corners have the least depth. The vector reaches a
// corner at depth 1, so its length is distance over depth there.
double PerspectiveLens::leastDepthAt(double distance, double aspect) const {
    const double halfHeight = halfHeightAt(1);
    return distance / glm::length(Vector3(halfHeight * aspect, halfHeight, 1));
}

Matrix4 OrthographicLens::projection(double aspect, double nearPlane) const {
    const double half = _projectionHeight / 2;
    return glm::orthoLH_NO(-half * aspect, half * aspect, -half, half, nearPlane, farPlane());
}

void Camera::setLens(Ref<Lens> lens) {
    _lens = lens ? std::move(lens) : make<PerspectiveLens>();
}

Vector3 Camera::project(const Vector3& scenePoint, double aspect) const {
    const Vector3 local = transformPoint(inverseSceneTransform(), scenePoint);
    const double halfHeight = _lens->halfHeightAt(local.z);
    // At depth 0 a perspective lens has no height to divide by, so the point goes to the picture's
    // centre.
    if (halfHeight == 0)
        return {0, 0, local.z};
    return {local.x / (halfHeight * aspect), local.y / halfHeight, local.z};
}

Vector3 Camera::unproject(const Vector3& picturePoint, double aspect) const {
    const double halfHeight = _lens->halfHeightAt(picturePoint.z);
    return transformPoint(sceneTransform(),
                          {picturePoint.x * halfHeight * aspect, picturePoint.y * halfHeight, picturePoint.z});
}

} // namespace lm::engine
