/*
 * Supplies a billboard with a unit square, its size and its place. The radius never touches the
 * vertices: `facingScale` carries it, and `facingCentre` derives the offset from the surface from
 * that same scale, so size and offset stay in step.
 */
#include "platform/engine/point_entity.h"

#include "platform/engine/material.h"
#include "platform/engine/mesh.h"

namespace lm::engine {
namespace {

const Floats& unitSquare() {
    // Corners run from bottom left through bottom right and top right to top left; the texture
    // coordinates in `picture` follow the same order.
    static const Floats square =
        share(std::vector<float>{-0.5F, -0.5F, 0, 0.5F, -0.5F, 0, 0.5F, 0.5F, 0, -0.5F, 0.5F, 0});
    return square;
}

const Indices& squareIndices() {
    static const Indices indices = share(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    return indices;
}

} // namespace

PointEntity::PointEntity(Ref<Texture> texture, double radius) : _texture(std::move(texture)), _radius(radius) {}

Ref<Mesh> PointEntity::linkedMesh() const {
    return _linkedMesh.lock();
}

void PointEntity::setLinkedMesh(const Ref<Mesh>& mesh) {
    _linkedMesh = mesh;
}

Billboard::Extent PointEntity::extent() const {
    return _radius > 0 ? Extent{{-0.5, -0.5}, {0.5, 0.5}} : Extent{};
}

Vector2 PointEntity::facingScale() const {
    // Radius 100 leaves the inherited scale as it is and 50 halves it; a negative radius counts as
    // 0.
    return Billboard::facingScale() * (std::max(_radius, 0.0) / 100);
}

Vector3 PointEntity::facingCentre() const {
    const Vector3 centre = scenePosition();
    if (!_normal || !parent())
        return centre;
    const Vector3 sceneNormal = transformDirection(parent()->sceneTransform(), *_normal);
    const double length = glm::length(sceneNormal);
    // Written as a negation so that a NaN length also falls back to the plain centre.
    if (!(length > 0) || !std::isfinite(length))
        return centre;
    // The square is one unit wide, so half the scale is half its width: a scale of 0.5 moves it
    // 0.25.
    return centre + sceneNormal / length * (facingScale().x / 2);
}

Billboard::Picture PointEntity::picture() const {
    Picture drawn;
    const Ref<Mesh> linked = _linkedMesh.lock();
    // A linked mesh that no longer exists locks to null, and the point is drawn as if unlinked.
    if (_radius <= 0 || (linked && !linked->isShown()))
        return drawn;
    // The whole texture, its top at the square's top.
    if (!_uvs)
        _uvs = share(std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0});
    const Floats& square = unitSquare();
    TriangleDraw quads{.base = {square, nullptr}, .target = {square, nullptr}, .uvs = _uvs, .indices = squareIndices()};
    quads.surface.color = channelsOf(_color);
    // Without pixels the square is drawn in the plain colour. With them the colour moves to the
    // multiplier and tints the texture.
    if (_texture && _texture->sharedPixels()) {
        quads.surface.texture = {_texture->sharedPixels(), true, false, true};
        quads.surface.color = glm::vec3(1);
        quads.surface.multiplier = glm::vec4(channelsOf(_color), 1);
    }
    quads.surface.blended = true;
    quads.surface.bothSides = true;
    drawn.quads = std::move(quads);
    return drawn;
}

void PointEntity::onDispose() {
    _texture = nullptr;
    _linkedMesh = {};
    Billboard::onDispose();
}

} // namespace lm::engine
