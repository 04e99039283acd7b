#pragma once

/// Value objects of scene objects: containers, meshes, cameras and lenses, lights, segment sets, wireframes,
/// texture projectors and sky boxes.

#include "scene_format/value_objects/asset_vo.h"

#include "platform/engine/math.h"

namespace lm::engine {
class LineSet;
}

namespace lm::scene {

class AnimatorVO;
class CubeTextureVO;
class GeometryVO;
class MaterialVO;
class ShadowMapperVO;
class ShadowMethodVO;
class SubGeometryVO;
class TextureVO;

/// An object container, and any other scene entity without a class of its own.
class ContainerVO : public ObjectVO {
public:
    /// The value objects of the engine children that have one, in child order.
    Collection<AssetVO> children;

    QString voClass() const override { return "ContainerVO"; }
    void fillFromContainer(const ContainerVO& source);
    Ref<ObjectVO> clone() const override;
};

/// A camera lens. `type` is the engine lens's kind tag.
class LensVO : public AssetVO {
public:
    QString type;
    /// Field of view of a perspective lens; projection height of an orthographic one.
    double value = NaN;
    /// Bounds of an off-centre orthographic lens.
    double minX = NaN, maxX = NaN, minY = NaN, maxY = NaN;
    double near = NaN, far = NaN;

    QString voClass() const override { return "LensVO"; }
    void fillFromLens(const LensVO& source);
    Ref<LensVO> clone() const;
};

class CameraVO : public ObjectVO {
public:
    Ref<LensVO> lens;

    QString voClass() const override { return "CameraVO"; }
    void fillFromCamera(const CameraVO& source);
    Ref<ObjectVO> clone() const override;
};

/// A directional or a point light.
class LightVO : public ObjectVO {
public:
    static constexpr const char* DIRECTIONAL = "directionalType";
    static constexpr const char* POINT = "pointType";

    QString type;
    Rgb color = 0xFFFFFF;
    Rgb ambientColor = 0xFFFFFF;
    double ambient = 0;
    double specular = 1;
    double diffuse = 1;
    double radius = 1;
    double fallOff = 1;
    bool castsShadows = false;
    Ref<ShadowMapperVO> shadowMapper;
    /// Directional lights, in whole degrees: about the vertical axis from +Z towards +X (0 to 360), and the
    /// elevation, positive for a light that points down.
    double azimuthAngle = 0;
    double elevationAngle = 0;
    /// The shadow methods that this light casts, each once.
    Collection<ShadowMethodVO> shadowMethods = newCollection<ShadowMethodVO>();

    QString voClass() const override { return "LightVO"; }
    /// Copies the name even when it is empty, then everything else but the id.
    void fillFromLight(const LightVO& source);
    Ref<ObjectVO> clone() const override;
};

/// A light as a light picker lists it: a copy that keeps the source's id and links to it.
class SharedLightVO : public LightVO {
public:
    explicit SharedLightVO(const Ref<LightVO>& light);
    QString voClass() const override { return "SharedLightVO"; }
};

class SubMeshVO : public AssetVO {
public:
    Ref<MaterialVO> material;
    Ref<SubGeometryVO> subGeometry;
    Ref<class MeshVO> parentMesh() const { return _parentMesh.lock(); }
    void setParentMesh(const Ref<MeshVO>& mesh);

    QString voClass() const override { return "SubMeshVO"; }
    Ref<SubMeshVO> clone() const;

private:
    Weak<MeshVO> _parentMesh;
};

class MeshVO : public ContainerVO {
public:
    bool castsShadows = false;
    Collection<SubMeshVO> subMeshes;
    Ref<GeometryVO> geometry;
    Ref<AnimatorVO> animator;
    /// Joint weights per vertex of a skinned mesh.
    std::uint32_t jointsPerVertex = 0;

    QString voClass() const override { return "MeshVO"; }
    void fillFromMesh(const MeshVO& source);
    Ref<ObjectVO> clone() const override;
};

class LineSegmentVO : public AssetVO {
public:
    std::optional<engine::Vector3> start;
    std::optional<engine::Vector3> end;
    Rgb startColor = 0x333333;
    Rgb endColor = 0x333333;
    double thickness = 1;

    QString voClass() const override { return "LineSegmentVO"; }
    Ref<LineSegmentVO> clone() const;
};

/// A set of line segments.
class SegmentSetVO : public ContainerVO {
public:
    SegmentSetVO() { _isAnimable = true; }

    Collection<LineSegmentVO> lineSegments;

    QString voClass() const override { return "SegmentSetVO"; }
    void fillFromSegmentSet(const SegmentSetVO& source);
    Ref<ObjectVO> clone() const override;
};

/// A wireframe primitive. Its segments are not listed: a reader builds them again from the numbers.
class WireframeVO : public SegmentSetVO {
public:
    static constexpr std::uint32_t TYPE_CUBE = 1;
    static constexpr std::uint32_t TYPE_CYLINDER = 2;
    static constexpr std::uint32_t TYPE_PLANE = 3;
    static constexpr std::uint32_t TYPE_POLYGON = 4;
    static constexpr std::uint32_t TYPE_SPHERE = 5;
    static constexpr std::uint32_t TYPE_TETRAHEDRON = 6;

    /// One of the six constants; 0 until filled.
    std::uint32_t type = 0;
    double width = NaN;
    double height = NaN;
    Rgb color = 0;
    double thickness = NaN;
    QString orientation;
    std::uint32_t segmentsH = 0;
    std::uint32_t segmentsW = 0;
    double depth = NaN;
    double topRadius = NaN;
    double bottomRadius = NaN;
    double radius = NaN;
    int sides = 0;

    QString voClass() const override { return "WireframeVO"; }
    /// Takes the kind and numbers of an engine wireframe primitive; another kind of line set changes nothing.
    void fillFromWireframe(const engine::LineSet& wireframe);
};

class TextureProjectorVO : public ContainerVO {
public:
    double aspectRatio = NaN;
    /// Field of view.
    double fov = NaN;
    Ref<TextureVO> texture;

    QString voClass() const override { return "TextureProjectorVO"; }
    void fillFromTextureProjector(const TextureProjectorVO& source);
    Ref<ObjectVO> clone() const override;
};

/// A sky box. It has no place in the document: only its cube map.
class SkyBoxVO : public AssetVO {
public:
    Ref<CubeTextureVO> cubeMap;

    QString voClass() const override { return "SkyBoxVO"; }
    void fillFromSkyBox(const SkyBoxVO& source);
    Ref<SkyBoxVO> clone() const;
};

} // namespace lm::scene
