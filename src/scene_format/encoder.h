#pragma once

/// Writes a scene document as a scene file (see file_format.h).

#include "scene_format/value_objects/animation_vos.h"
#include "scene_format/value_objects/document_vo.h"
#include "scene_format/value_objects/geometry_vos.h"
#include "scene_format/value_objects/material_vos.h"

#include <unordered_map>

namespace lm::scene {

class SceneBytes;

/// What the lesson payload needs of a scene writer.
class ISceneGraphEncoder {
public:
    virtual ~ISceneGraphEncoder() = default;
    /// Appends the whole file to `output` and answers true. Throws when a name or text does not fit its field, and
    /// `codec::SizeError` for a scene that reading the file would not build whole (see `SceneBounds`); either way
    /// before anything is appended.
    virtual bool encode(const DocumentModel& document, QByteArray& output, bool useWebRestriction = false) = 0;
    virtual void dispose() = 0;
};

/// Writes each asset once, at its first reference, and every block after the blocks it refers to; the scene is
/// walked depth first, parents before children. One encoder serves one call of `encode`: it remembers the block ids
/// of what it wrote.
class LM_AWDEncoder : public Object, public ISceneGraphEncoder {
public:
    static constexpr std::uint8_t LM_NAMESPACE_ID = 28;
    static const QString LM_NAMESPACE_STRING;
    static constexpr std::uint8_t LM_SEGMENTSET_TYPEID = 124;
    static constexpr std::uint8_t LM_WIREFRAME_TYPEID = 125;
    static constexpr std::uint8_t AWDSTRING = 31;
    /// The most vertices that one sub-geometry of a file can address with its 16-bit indices. Larger ones are
    /// written as several, each sub-mesh keeping its material.
    static constexpr std::size_t MAX_VERTICES_PER_PART = 65536;

    LM_AWDEncoder();
    ~LM_AWDEncoder() override;

    bool encode(const DocumentModel& document, QByteArray& output, bool useWebRestriction = false) override;
    void dispose() override;
    /// What the scene of the last `encode` counts against a file's budget (see `SceneBounds`): the least
    /// `maxSceneMemory` under which it is written, and read again whole.
    double counted() const { return _counted; }

    /// When set, every step of the writing prints a line to the diagnostic console. The file is the same either way;
    /// the few lines about assets that cannot be written as they stand are printed always.
    void setDebug(bool on) { _debug = on; }
    bool debug() const { return _debug; }

    /// The picture's bytes, PNG when it has an alpha channel and JPEG at quality 80 otherwise, and that flag.
    static std::pair<QByteArray, bool> _encodeBitmap(const QImage& bitmap);

    /// The texture's file name below "textures/" when pictures are not embedded: its name after the last slash,
    /// then the face's suffix (as "_posX.") and the extension, and the first space as "%20".
    static QString externalPath(const QString& name, const QImage& bitmap, const QString& faceSuffix = {});

private:
    struct Part;

    // Order of writing.
    void registerAsset(const Ref<AssetVO>& asset);
    std::uint32_t blockIdOf(const Ref<AssetVO>& asset);
    std::uint32_t writeAsset(const Ref<AssetVO>& asset);
    /// Writes the scene objects and all below them; throws when they nest deeper than the settings allow, as
    /// the reader would refuse the file.
    void encodeScene(const std::vector<Ref<AssetVO>>& roots);
    /// Writes one scene object under the parent's block and answers its block id; 0 for a kind without a block.
    std::uint32_t encodeChild(const Ref<AssetVO>& object, std::uint32_t parent);

    /// A line for the diagnostic console, printed only in debug mode unless `always`.
    void trace(const QString& line, bool always = false) const;

    // Frame.
    void beginBlock(std::uint8_t type, std::uint8_t nameSpace = 0);
    std::uint32_t finishBlock();
    /// Counts what reading the file will build, as its reader counts it or more; throws `codec::SizeError` once the
    /// count passes the budget of the settings.
    void count(double bytes);
    /// The picture's share of the count; throws `codec::SizeError` for one larger than the engine takes.
    void countPicture(const QImage& picture);

    // Scene objects.
    void writeSceneHead(std::uint32_t parent, const ObjectVO& object);
    void writeMatrix(const ObjectVO& object);
    void writePivotProperties(const ObjectVO& object, std::uint16_t firstKey = 1, bool endList = true);
    void writeExtras(const ObjectVO& object);
    std::uint32_t encodeContainer(const ContainerVO& container, std::uint32_t parent);
    std::uint32_t encodeMesh(const MeshVO& mesh, std::uint32_t parent);
    std::uint32_t encodeLight(const Ref<LightVO>& light, std::uint32_t parent);
    std::uint32_t encodeCommand(const ObjectVO& object, std::uint32_t target, std::uint32_t parent);
    std::uint32_t encodeCamera(const CameraVO& camera, std::uint32_t parent);
    std::uint32_t encodeTextureProjector(const Ref<TextureProjectorVO>& projector, std::uint32_t parent);
    std::uint32_t encodeSkyBox(const SkyBoxVO& sky);
    std::uint32_t encodeSegmentSet(const SegmentSetVO& set, std::uint32_t parent);
    std::uint32_t encodeWireframe(const WireframeVO& wireframe, std::uint32_t parent);
    void writeOwnTail(const ObjectVO& object, std::uint32_t parent);
    std::uint32_t encodeLightPicker(const LightPickerVO& picker);

    // Geometry.
    std::uint32_t encodeGeometry(const GeometryVO& geometry);
    std::uint32_t encodeTriangleGeometry(const GeometryVO& geometry);
    std::uint32_t encodePrimitive(const GeometryVO& geometry);
    const std::vector<Part>& partsOf(const SubGeometryVO& subGeometry);

    // Surfaces.
    std::uint32_t encodeMaterial(const MaterialVO& material);
    std::uint32_t encodeTexture(const TextureVO& texture);
    std::uint32_t encodeCubeTexture(const CubeTextureVO& texture);
    std::uint32_t encodeEffectMethod(const EffectVO& effect);
    std::uint32_t encodeShadowMethod(const Ref<ShadowMethodVO>& method);

    // Animation.
    std::uint32_t encodeSkeleton(const SkeletonVO& skeleton);
    std::uint32_t encodeSkeletonPose(const SkeletonPoseVO& pose);
    std::uint32_t encodeAnimation(const AnimationNodeVO& node);
    std::uint32_t encodeAnimationSet(const AnimationSetVO& set);
    std::uint32_t encodeAnimator(const AnimatorVO& animator);

    bool _debug = false;
    double _counted = 0;
    std::unique_ptr<SceneBytes> _body;
    std::unique_ptr<SceneBytes> _blockBody;
    std::unordered_map<const AssetVO*, std::int64_t> _blockCache;
    std::uint32_t _blockId = 0;
    std::uint8_t _blockType = 0;
    std::uint8_t _compression = 0;
    std::uint8_t _blockCompress = 0;
    bool _matrixPrecision = false, _geometryPrecision = false, _propertyPrecision = false, _attributePrecision = false;
    bool _embedTextures = true;
    QString _nameSpaceString;
    std::unordered_map<const AssetVO*, Ref<LightVO>> _shadowMethodsToLights;
    std::unordered_map<QString, std::vector<Ref<MeshVO>>> _animatorToMeshes;
    std::unordered_map<QString, Ref<MeshVO>> _animationSetToMesh;
    std::unordered_map<QString, Ref<MeshVO>> _animationNodeToMesh;
    std::unordered_map<QString, std::uint32_t> _exportedObjects;
    std::unordered_map<const SubGeometryVO*, std::vector<Part>> _parts;
    /// Keeps what the caches point at alive for the call.
    std::vector<Ref<AssetVO>> _held;
};

} // namespace lm::scene
