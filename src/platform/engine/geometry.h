#pragma once

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/engine/vertex_data.h"

namespace lm::engine {

/// A list of triangles that one material covers. For a front face (a, b, c), (b − a) × (c − a) points outward.
///
/// Positions and normals hold three numbers a vertex and texture coordinates two, with (0, 0) at the
/// picture's top left. Without normals a surface is not lit, and without coordinates it shows the top left
/// pixel. Arrays that do not fit the positions count as missing, and wrong indices draw nothing.
class SubGeometry : public Asset {
public:
    SubGeometry() = default;
    SubGeometry(Floats positions, Floats normals, Floats uvs, Indices indices);

    QString kind() const override { return "SubGeometry"; }

    const Floats& positions() const { return _positions; }
    const Floats& normals() const { return _normals; }
    const Floats& uvs() const { return _uvs; }
    const Floats& tangents() const { return _tangents; }
    const Indices& indices() const { return _indices; }
    void setPositions(Floats positions);
    void setNormals(Floats normals) { _normals = std::move(normals); }
    void setUvs(Floats uvs) { _uvs = std::move(uvs); }
    /// Kept for whoever inspects the geometry; no material reads them.
    void setTangents(Floats tangents) { _tangents = std::move(tangents); }
    void setIndices(Indices indices);

    /// Multiplies the texture coordinates when they are drawn.
    Vector2 uvScale() const { return _uvScale; }
    void scaleUV(double u, double v) { _uvScale = {u, v}; }

    std::size_t vertexCount() const { return _positions ? _positions->size() / 3 : 0; }
    /// 0 while an index names a vertex that is not there.
    std::size_t triangleCount() const;
    Vector3 vertex(std::size_t index) const;
    const Box& bounds() const { return _bounds; }

    /// Reverses every triangle and every normal. Others that share the former arrays are not affected.
    void turnInsideOut();

protected:
    void onDispose() override;

private:
    Floats _positions;
    Floats _normals;
    Floats _uvs;
    Floats _tangents;
    Indices _indices;
    std::uint32_t _highestIndex = 0;
    Vector2 _uvScale{1};
    Box _bounds;
};

/// A shape that any number of meshes can show. It owns its sub-geometries.
class Geometry : public Asset {
public:
    QString kind() const override { return "Geometry"; }

    const std::vector<Ref<SubGeometry>>& subGeometries() const { return _subGeometries; }
    void addSubGeometry(Ref<SubGeometry> subGeometry) { _subGeometries.push_back(std::move(subGeometry)); }
    void removeSubGeometry(const Ref<SubGeometry>& subGeometry);

    Box bounds() const;
    void scaleUV(double u, double v);
    void turnInsideOut();

protected:
    void onDispose() override;

private:
    std::vector<Ref<SubGeometry>> _subGeometries;
};

} // namespace lm::engine
