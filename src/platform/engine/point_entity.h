#pragma once

#include "platform/engine/billboard.h"

#include <QRectF>

namespace lm::engine {

class Mesh;
class Texture;

/// A textured point that faces the camera, such as a marker on a surface.
///
/// It is a square `radius` ÷ 100 scene units across at scale 1, and its own scale and its ancestors' apply as to any
/// node. It is drawn only while its linked mesh, when it has one, is shown, and it stands off the surface by half its
/// width along the surface normal, so that the surface does not cut it in half.
class PointEntity : public Billboard {
public:
    explicit PointEntity(Ref<Texture> texture = {}, double radius = 100);

    QString kind() const override { return "PointEntity"; }

    Rgb color() const { return _color; }
    void setColor(Rgb color) { _color = color; }
    double radius() const { return _radius; }
    void setRadius(double radius) { _radius = radius; }
    const Ref<Texture>& texture() const { return _texture; }
    void setTexture(Ref<Texture> texture) { _texture = std::move(texture); }
    Ref<Mesh> linkedMesh() const;
    void setLinkedMesh(const Ref<Mesh>& mesh);
    /// In the parent's space.
    const std::optional<Vector3>& surfaceNormal() const { return _normal; }
    void setSurfaceNormal(const std::optional<Vector3>& normal) { _normal = normal; }

    Extent extent() const override;

protected:
    Picture picture() const override;
    Vector3 facingCentre() const override;
    /// Its square is one unit wide, so the radius goes into the scale.
    Vector2 facingScale() const override;
    void onDispose() override;

private:
    Ref<Texture> _texture;
    Rgb _color = 0xFFFFFF;
    double _radius;
    Weak<Mesh> _linkedMesh;
    std::optional<Vector3> _normal;
    mutable Floats _uvs;
};

} // namespace lm::engine
