#pragma once

/// Value objects of geometry. The vertex, index and joint lists are the engine sub-geometry's own, shared.

#include "scene_format/value_objects/asset_vo.h"

#include "platform/engine/vertex_data.h"

namespace lm::scene {

class SubGeometryVO : public AssetVO {
public:
    /// The engine sub-geometry's kind tag; the skinned kind carries joint data.
    QString type;
    engine::Floats vertexData;
    int vertexOffset = 0;
    std::uint32_t vertexStride = 0;
    /// The encoder writes no normals for a sub-geometry whose normals are derived.
    bool autoDerivedNormals = false;
    bool autoDerivedTangents = false;
    double numVerts = NaN;
    double numTris = NaN;
    double scaleU = NaN, scaleV = NaN;
    engine::Floats UVData;
    std::uint32_t UVStride = 0;
    int UVOffset = 0;
    engine::Floats vertexNormalData;
    int vertexNormalOffset = 0;
    std::uint32_t vertexNormalStride = 0;
    engine::Floats vertexTangentData;
    int vertexTangentOffset = 0;
    std::uint32_t vertexTangentStride = 0;
    engine::Floats jointWeightsData;
    engine::Floats jointIndexData;
    engine::Indices indexData;

    QString voClass() const override { return "SubGeometryVO"; }
    void fillFromSubGeometryVO(const SubGeometryVO& source);
    Ref<SubGeometryVO> clone() const;
};

/// A geometry: one of the seven primitives, or "Geometry" for any triangle geometry.
class GeometryVO : public AssetVO {
public:
    static constexpr const char* PLAIN = "Geometry";

    QString type;
    double radius = NaN;
    double bottomRadius = NaN;
    double topRadius = NaN;
    double tubeRadius = NaN;
    bool yUp = false;
    bool doubleSided = false;
    bool topClosed = false;
    bool bottomClosed = false;
    bool surfaceClosed = false;
    double width = NaN;
    double height = NaN;
    double depth = NaN;
    bool tile6 = false;
    std::uint32_t segmentsW = 0;
    std::uint32_t segmentsSW = 0;
    std::uint32_t segmentsH = 0;
    std::uint32_t segmentsSH = 0;
    double segmentsD = NaN;
    double segmentsC = NaN;
    std::uint32_t segmentsR = 0;
    double segmentsT = NaN;
    double scaleU = NaN, scaleV = NaN;
    Collection<SubGeometryVO> subGeometries;
    double filletRadius = NaN;
    std::uint32_t filletSegments = 0;
    double xPivot = NaN, yPivot = NaN, zPivot = NaN;

    QString voClass() const override { return "GeometryVO"; }
    void fillFromGeometry(const GeometryVO& source);
    Ref<GeometryVO> clone() const;
};

} // namespace lm::scene
