/*
 * Builds the plane in which a flat picture faces the camera, and answers drawing, bounds and
 * picking from it. The camera's axes enter through `faceCamera`, and `facingTransform` joins them
 * with the node's scale and the plane's centre. `face` passes a camera and so replaces the stored
 * axes, while `bounds` and `entryDistance` pass none and use those of the last one. Their answers
 * can therefore change although the node has not moved.
 */
#include "platform/engine/billboard.h"

#include "platform/engine/line_set.h"

namespace lm::engine {
namespace {

// A length of zero, infinity or NaN gives the fallback, so a collapsed camera axis never puts NaN
// into the frame.
Vector3 unitOr(const Vector3& vector, const Vector3& fallback) {
    const double length = glm::length(vector);
    return length > 0 && std::isfinite(length) ? vector / length : fallback;
}

} // namespace

void Billboard::faceCamera(const Matrix4& cameraSceneTransform) const {
    _right = unitOr(rightOf(cameraSceneTransform), X_AXIS);
    _up = unitOr(upOf(cameraSceneTransform), Y_AXIS);
    _forward = unitOr(forwardOf(cameraSceneTransform), Z_AXIS);
}

Matrix4 Billboard::facingTransform(const Matrix4* cameraSceneTransform) const {
    if (cameraSceneTransform)
        faceCamera(*cameraSceneTransform);
    const Vector2 scale = facingScale();
    Matrix4 frame;
    frame[0] = glm::dvec4(_right * scale.x, 0);
    frame[1] = glm::dvec4(_up * scale.y, 0);
    frame[2] = glm::dvec4(_forward, 0);
    frame[3] = glm::dvec4(facingCentre(), 1);
    return frame;
}

// Column lengths leave out the rotation: a node scaled by 2 along x gives 2 however it is turned.
Vector2 Billboard::facingScale() const {
    const Matrix4& scene = sceneTransform();
    return {glm::length(Vector3(scene[0])), glm::length(Vector3(scene[1]))};
}

std::optional<std::pair<TriangleDraw, LineDraw>> Billboard::face(const Matrix4& cameraSceneTransform) const {
    Picture drawn = picture();
    if (!drawn.quads && !drawn.outline)
        return std::nullopt;
    // Comes after the test for an empty picture, so a billboard with nothing to draw keeps its
    // former axes.
    const glm::mat4 frame(facingTransform(&cameraSceneTransform));
    TriangleDraw quads = drawn.quads ? std::move(*drawn.quads) : TriangleDraw{};
    quads.transform = frame;
    return std::pair{std::move(quads), LineDraw{frame, std::move(drawn.outline)}};
}

Box Billboard::bounds() const {
    const Extent covered = extent();
    if (covered.isEmpty())
        return {};
    // The plane is usually tilted against the node's own axes, so all four corners must go into
    // the box.
    const Matrix4 toOwn = inverseSceneTransform() * facingTransform();
    Box box;
    for (const double x : {covered.min.x, covered.max.x}) {
        for (const double y : {covered.min.y, covered.max.y})
            box.add(transformPoint(toOwn, {x, y, 0}));
    }
    return box;
}

std::optional<double> Billboard::entryDistance(const Ray& localRay) const {
    const Extent covered = extent();
    if (covered.isEmpty())
        return std::nullopt;
    // In the facing plane's own space the plane is z = 0; distances along a ray survive the change of space.
    const Ray ray = localRay.transformed(inverted(facingTransform()) * sceneTransform());
    // A ray parallel to the plane counts as a miss, even one that lies in it.
    if (ray.direction.z == 0)
        return std::nullopt;
    // Solves origin.z + distance * direction.z = 0: from z = -10 with a direction z of 2, the
    // distance is 5.
    const double distance = -ray.origin.z / ray.direction.z;
    // The negated comparison turns away NaN as well as planes behind the origin.
    if (!(distance >= 0) || !covered.contains(Vector2(ray.at(distance))))
        return std::nullopt;
    return distance;
}

Floats rectangleCorners(const Billboard::Extent& extent, Rgb color, double thickness) {
    const auto outline = make<LineSet>();
    const Vector3 corners[] = {
        {extent.min.x, extent.min.y, 0},
        {extent.max.x, extent.min.y, 0},
        {extent.max.x, extent.max.y, 0},
        {extent.min.x, extent.max.y, 0},
    };
    // The remainder closes the outline: side 3 runs from corner 3 back to corner 0.
    for (int side = 0; side < 4; ++side)
        outline->addLine({corners[side], corners[(side + 1) % 4], color, color, thickness});
    return outline->corners();
}

} // namespace lm::engine
