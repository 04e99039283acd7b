#pragma once

#include "platform/engine/entity.h"
#include "platform/engine/geometry.h"
#include "platform/engine/material.h"

namespace lm::engine {

/// Six pictures around a point, in the order +X, −X, +Y, −Y, +Z, −Z.
class CubeTexture : public Asset {
public:
    explicit CubeTexture(std::array<QImage, 6> faces = {});

    QString kind() const override { return "CubeTexture"; }

    /// Null pictures for a disposed texture.
    const std::array<Ref<Texture>, 6>& faces() const { return _faces; }
    QImage face(int index) const { return _faces[static_cast<std::size_t>(index)]->image(); }

protected:
    void onDispose() override;

private:
    std::array<Ref<Texture>, 6> _faces;
};

/// The background of a scene: a cube texture seen from inside, which moves with the camera and lies behind
/// everything else. Its place in the scene does not matter.
class SkyBox : public Entity {
public:
    explicit SkyBox(Ref<CubeTexture> cubeMap) : _cubeMap(std::move(cubeMap)) {}

    QString kind() const override { return "SkyBox"; }

    const Ref<CubeTexture>& cubeMap() const { return _cubeMap; }

    /// The six inward faces of a cube of size 2 about the origin, for the renderer: one part per face, each with
    /// the picture of its face.
    static const std::array<Ref<SubGeometry>, 6>& faceGeometries();

protected:
    void onDispose() override;

private:
    Ref<CubeTexture> _cubeMap;
};

} // namespace lm::engine
