#pragma once

#include "platform/engine/entity.h"
#include "platform/engine/geometry.h"
#include "platform/engine/material.h"

namespace lm::engine {

class Animator;

/// Draws a mesh between two poses of one shape: positions and normals at (1 − weight) × base + weight × target,
/// for any weight. The mesh's own geometry is then not drawn, but still gives its bounds and is what rays hit.
class VertexBlend : public Asset {
public:
    VertexBlend(Ref<Geometry> base, Ref<Geometry> target) : _base(std::move(base)), _target(std::move(target)) {}

    QString kind() const override { return "VertexBlend"; }

    const Ref<Geometry>& base() const { return _base; }
    const Ref<Geometry>& target() const { return _target; }
    double weight() const { return _weight; }
    void setWeight(double weight) { _weight = weight; }

private:
    Ref<Geometry> _base;
    Ref<Geometry> _target;
    double _weight = 0;
};

/// One sub-geometry as one mesh shows it.
class SubMesh : public Asset {
public:
    explicit SubMesh(Ref<SubGeometry> subGeometry) : _subGeometry(std::move(subGeometry)) {}

    QString kind() const override { return "SubMesh"; }

    const Ref<SubGeometry>& subGeometry() const { return _subGeometry; }
    /// With none of its own it shows the mesh's material.
    const Ref<Material>& material() const { return _material; }
    void setMaterial(Ref<Material> material) { _material = std::move(material); }

private:
    Ref<SubGeometry> _subGeometry;
    Ref<Material> _material;
};

/// A geometry with a material, at a place. Both may be shared, so disposing the mesh only lets go of them.
class Mesh : public Entity {
public:
    explicit Mesh(Ref<Geometry> geometry = {}, Ref<Material> material = {})
        : _geometry(std::move(geometry)), _material(std::move(material)) {}

    QString kind() const override { return "Mesh"; }
    Box bounds() const override { return _geometry ? _geometry->bounds() : Box(); }

    const Ref<Geometry>& geometry() const { return _geometry; }
    void setGeometry(Ref<Geometry> geometry) { _geometry = std::move(geometry); }
    /// With none the mesh is plain grey.
    const Ref<Material>& material() const { return _material; }
    void setMaterial(Ref<Material> material) { _material = std::move(material); }
    const Ref<VertexBlend>& vertexBlend() const { return _vertexBlend; }
    void setVertexBlend(Ref<VertexBlend> blend) { _vertexBlend = std::move(blend); }

    /// One for each of the geometry's sub-geometries, in their order.
    const std::vector<Ref<SubMesh>>& subMeshes() const;

    /// On at first; kept for scene files, as the renderer draws no shadows.
    bool castsShadows() const { return _castsShadows; }
    void setCastsShadows(bool enabled) { _castsShadows = enabled; }
    /// The skeleton or vertex animation that plays on this mesh; the mesh only keeps it.
    const Ref<Animator>& animator() const { return _animator; }
    void setAnimator(Ref<Animator> animator) { _animator = std::move(animator); }

    /// Off at first. On, every picker tests this mesh's triangles and not just its bounds.
    bool picksByTriangle() const { return _picksByTriangle; }
    void setPicksByTriangle(bool enabled) { _picksByTriangle = enabled; }

protected:
    void onDispose() override;

private:
    Ref<Geometry> _geometry;
    Ref<Material> _material;
    Ref<VertexBlend> _vertexBlend;
    Ref<Animator> _animator;
    mutable std::vector<Ref<SubMesh>> _subMeshes;
    bool _picksByTriangle = false;
    bool _castsShadows = true;
};

} // namespace lm::engine
