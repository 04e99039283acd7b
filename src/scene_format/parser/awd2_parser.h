#pragma once

/// Reads a scene file into engine objects, a slice of blocks at a time, for the engine's asset loading.
///
/// Every reference names an earlier block; what it cannot find stands in as a default (the default texture,
/// cube texture or material) or as nothing, and the block's record keeps a note of the problem. A bad block never
/// stops the parse. What does: a header whose body length is wrong, a block longer than the bytes left, a body or block
/// that cannot be decompressed, blocks whose bytes pass what a scene may build (`SceneBounds`), scene objects or shadow
/// methods nested deeper than the settings allow, and a compression the reader does not know. Each ends the load with
/// its error. An object for which the budget has no room is not made, and its block's record says so.

#include "scene_format/parser/value_readers.h"

#include "platform/codec/stream_decompressor.h"
#include "platform/engine/asset_loading.h"
#include "platform/engine/vertex_data.h"

#include <unordered_map>

namespace lm::engine {
class CubeTexture;
class Geometry;
class Material;
class Node;
class Texture;
} // namespace lm::engine

namespace lm::scene {

/// What the parser keeps of one block.
struct AWDBlock {
    std::uint32_t id = 0;
    /// Set by texture, cube-texture, effect-method and shadow-method blocks.
    QString name;
    /// What the block made, if anything.
    Ref<engine::Asset> data;
    /// The content length, after decompression.
    std::uint32_t len = 0;
    /// For a mesh block, the geometry it named.
    std::uint32_t geoID = 0;
    std::optional<ValueMap> extras;
    std::vector<QString> errorMessages;
    /// The texture coordinates of each part of a geometry block, shared by the vertex animations over it.
    std::optional<std::vector<engine::Floats>> uvsForVertexAnimation;
    /// Frame details, for the dump tool.
    std::uint8_t nameSpace = 0, type = 0, flags = 0;

    void addError(const QString& text) { errorMessages.push_back(text); }
};

class LM_AWD2Parser : public engine::Parser {
public:
    static constexpr const char* COMPRESSIONMODE_LZMA = "lzma";

    /// "AWD" in the first three bytes.
    static bool supportsData(const QByteArray& data);
    /// "awd" in any case.
    static bool supportsType(const QString& extension);
    static Ref<engine::Parser> create();

    /// The share of the current parse's body read so far, 0 when there is none.
    static double LM_getCurrentProgress();

    double progress() const override;

    /// What the header said, once it is read.
    struct Header {
        std::uint8_t major = 0, minor = 0;
        std::uint16_t flags = 0;
        std::uint8_t compression = 0;
        std::uint32_t bodyLength = 0;
    };
    const std::optional<Header>& header() const { return _header; }
    /// The records of the blocks read so far, in file order.
    const std::vector<std::shared_ptr<AWDBlock>>& blocksInOrder() const { return _order; }
    /// Whether an object was left out as the whole would have passed the scene's budget.
    bool leftOutForMemory() const { return _leftOut; }

    /// 0 builds materials as the file says, 1 single-pass and 2 multi-pass.
    int materialMode = 0;

protected:
    Step proceed() override;
    void dependencyResolved(const engine::Dependency& dependency, const Ref<engine::Asset>& asset) override;
    void dependencyFailed(const engine::Dependency& dependency) override;

private:
    enum class Kind {
        SceneObject,
        Geometry,
        Material,
        Texture,
        CubeTexture,
        Light,
        LightPicker,
        EffectMethod,
        ShadowMethod,
        Mesh,
        Skeleton,
        SkeletonPose,
        AnimationNode,
        AnimationSet,
        TextureProjector,
    };

    bool readHeader();
    void parseNextBlock();
    /// The block's object when it is of one of the kinds; else the default of the first kind (or none).
    std::pair<bool, Ref<engine::Asset>> getAssetByID(std::uint32_t id, std::initializer_list<Kind> kinds);
    AWDBlock& block() { return *_blocks[_cur_block_id]; }
    bool isVersion21() const { return _version21; }
    /// Counts what the objects of the file will take in memory, against one budget with its blocks (`SceneBounds`): a
    /// few bytes can ask for a large primitive, a large picture or many objects. False, with a note in the block's
    /// record, once the whole would pass the budget of the settings; the block then makes nothing, or a smaller
    /// object where it says so.
    bool spend(double bytes);
    double budget() const;
    /// Puts the node under the parent. False, with the load ended, when scene objects would then nest deeper than the
    /// settings allow; false as well, without an error, when the parent lies below the node.
    bool nest(engine::Node& parent, const Ref<engine::Node>& node);
    /// False, with the load ended, when a shadow method over this base would wrap others deeper than the settings
    /// allow.
    bool mayWrap(const engine::Asset* base);
    /// Gives the object the name, and hands it out.
    void finalize(const Ref<engine::Asset>& asset, const QString& name);

    const Ref<engine::Texture>& defaultTexture();
    const Ref<engine::CubeTexture>& defaultCubeTexture();
    const Ref<engine::Material>& defaultMaterial();

    // Shared pieces of scene objects.
    void placeUnder(std::uint32_t parent, const Ref<engine::Asset>& object, const QString& what);
    void readPivot(engine::Node& node, BlockReader& reader);
    void setExtras(engine::Asset& asset, std::optional<ValueMap> attributes);

    // Geometry and scene objects.
    void parseTriangleGeometrieBlock(BlockReader& reader);
    void parsePrimitves(BlockReader& reader);
    void parseContainer(BlockReader& reader);
    void parseMeshInstance(BlockReader& reader);
    void parseSkyBoxInstance(BlockReader& reader);
    void parseLight(BlockReader& reader);
    void parseCamera(BlockReader& reader);
    void parseTextureProjector(BlockReader& reader);
    void parseLightPicker(BlockReader& reader);
    void parseMaterial(BlockReader& reader);

    // Surfaces and animation.
    void parseMaterial_v1(BlockReader& reader);
    void parseTexture(BlockReader& reader);
    void parseCubeTexture(BlockReader& reader);
    void parseSharedMethodBlock(BlockReader& reader);
    void parseShadowMethodBlock(BlockReader& reader);
    void parseSkeleton(BlockReader& reader);
    void parseSkeletonPose(BlockReader& reader);
    void parseSkeletonAnimation(BlockReader& reader);
    void parseMeshPoseAnimation(BlockReader& reader, bool poseOnly);
    void parseVertexAnimationSet(BlockReader& reader);
    void parseUVAnimation(BlockReader& reader);
    void parseAnimatorSet(BlockReader& reader);
    const std::vector<engine::Floats>& getUVForVertexAnimation(std::uint32_t meshID);

    // Commands, namespaces, metadata and the own blocks.
    void parseCommand(BlockReader& reader);
    void parseNameSpace(BlockReader& reader);
    void parseMetaData(BlockReader& reader);
    void LM_parseSegmentSet(BlockReader& reader);
    void LM_parseWireframe(BlockReader& reader);
    std::uint32_t LM_parseContainerData(engine::Node& node, BlockReader& reader);

    bool _startedParsing = false;
    std::optional<Header> _header;
    bool _version21 = false;
    bool _streaming = false;
    bool _accuracyMatrix = false, _accuracyGeo = false, _accuracyProps = false;
    /// The next bytes of the body, which are the file's own or decompressed a piece at a time: a view that lasts
    /// until the next call, shorter only at the body's end.
    QByteArrayView nextBodyBytes(qsizetype count);

    /// An uncompressed body is read where it stands in the file.
    const char* _body = nullptr;
    qsizetype _bodyLength = 0;
    qsizetype _position = 0;
    /// A compressed one is decompressed block by block, so that it is never held whole.
    std::unique_ptr<codec::StreamDecompressor> _stream;
    QByteArray _streamed;
    bool _ended = false;
    /// The file position at which the body starts, for the progress of an uncompressed file.
    qsizetype _bodyOffset = 0;
    std::uint32_t _cur_block_id = 0;
    std::unordered_map<std::uint32_t, std::shared_ptr<AWDBlock>> _blocks;
    std::vector<std::shared_ptr<AWDBlock>> _order;
    Ref<engine::Texture> _defaultTexture;
    Ref<engine::CubeTexture> _defaultCubeTexture;
    Ref<engine::Material> _defaultMaterial;
    std::array<QImage, 6> _cubeTextures;
    std::unordered_map<QString, int> _texture_users;
    /// The memory that the blocks and objects are counted to take so far.
    double _built = 0;
    bool _leftOut = false;
    /// How many levels lie below each node that has children; never less than there are, as a node that is moved
    /// away keeps the count it had.
    std::unordered_map<const engine::Node*, int> _heights;
};

} // namespace lm::scene
