/*
 * Turns a document of value objects into the bytes of a scene file, a header followed by numbered
 * blocks. `encode` registers the assets, writes the metadata and namespaces, walks the scene and
 * then writes the assets that the walk did not reach. Assets refer to each other by block id:
 * `blockIdOf` answers from `_blockCache` or writes the asset on the spot. Each block goes through
 * `beginBlock` and `finishBlock`, one at a time, and `finishBlock` adds its cost to a running
 * total, so a scene beyond the budget ends in `codec::SizeError`.
 */
#include "scene_format/encoder.h"

#include "scene_format/settings.h"
#include "scene_format/writer/scene_bytes.h"

#include "platform/codec/compression.h"
#include "platform/core/clock.h"

#include "foundation/util/log.h"

namespace lm::scene {

using namespace awd;

const QString LM_AWDEncoder::LM_NAMESPACE_STRING = QString::fromLatin1(OWN_NAMESPACE_TEXT);

namespace {

// Serves both the whole body and single blocks; any code other than the two known ones returns the
// bytes unchanged.
QByteArray compressed(const QByteArray& bytes, std::uint8_t code) {
    if (code == DEFLATE)
        return codec::compress(bytes, codec::Compression::Zlib);
    if (code == LZMA)
        return codec::compress(bytes, codec::Compression::Lzma);
    return bytes;
}

} // namespace

// Defined here, where `SceneBytes` is complete, as `std::unique_ptr` needs for deleting one.
LM_AWDEncoder::LM_AWDEncoder() = default;
LM_AWDEncoder::~LM_AWDEncoder() = default;

// Failure shows as an exception, not as a false result: `codec::SizeError` for the budget or a
// picture, `Error` for nesting. `output` is appended to only at the end, so it is untouched when
// one is thrown.
bool LM_AWDEncoder::encode(const DocumentModel& document, QByteArray& output, bool useWebRestriction) {
    const GlobalOptionsVO& options = *document.globalOptions();
    _body = std::make_unique<SceneBytes>();
    _blockId = 0;
    _counted = 0;
    _nameSpaceString = options.nameSpace;
    _embedTextures = options.embedTextures || useWebRestriction;
    const std::uint8_t code = options.compression == "DEFLATE" ? DEFLATE : options.compression == "LZMA" ? LZMA : 0;
    // Compression applies either to the body as a whole or to each block, never both. "LZMA" with
    // streaming gives `_compression` 0 and `_blockCompress` LZMA; without streaming it is the
    // other way round. An unknown name compresses nothing.
    _compression = options.streaming ? 0 : code;
    _blockCompress = options.streaming ? code : 0;
    _matrixPrecision = options.matrixStorage == "Precision";
    _geometryPrecision = options.geometryStorage == "Precision";
    _propertyPrecision = options.propertyStorage == "Precision";
    _attributePrecision = options.attributesStorage == "Precision";
    const std::uint16_t flags =
        (options.streaming ? STREAMING : 0) | (_matrixPrecision ? MATRIX_PRECISION : 0) |
        (_geometryPrecision ? GEOMETRY_PRECISION : 0) | (_propertyPrecision ? PROPERTY_PRECISION : 0) |
        (_attributePrecision ? ATTRIBUTE_PRECISION : 0) | (options.includeNormal ? NORMALS_OPTION : 0) |
        (options.includeTangent ? TANGENTS_OPTION : 0) | (_embedTextures ? EMBEDDED_TEXTURES : 0);
    trace(QString("encode: compression %1, block compression %2, flags 0x%3, textures %4")
              .arg(_compression)
              .arg(_blockCompress)
              .arg(flags, 4, 16, QChar('0'))
              .arg(_embedTextures ? "embedded" : "external"));

    const std::array assetLists{document.textures(), document.lights(), document.materials(), document.geometry(),
                                document.animations()};
    // Registering comes before any writing, so that the lights of all shadow methods are known by
    // the time a block asks for them.
    for (const Collection<AssetVO>& list : assetLists) {
        for (const Ref<AssetVO>& asset : *list)
            registerAsset(asset);
    }

    // The ids start at 1, so the metadata is block 1, the two namespaces are 2 and 3, and the
    // first asset or scene object gets 4.
    beginBlock(METADATA);
    {
        Properties metadata(*_blockBody, _propertyPrecision, _matrixPrecision);
        // The property holds 32 bits, so the milliseconds are kept modulo 2^32, a span of about
        // 49.7 days.
        metadata.u32(1, static_cast<std::uint32_t>(static_cast<std::uint64_t>(Clock::date().toMSecsSinceEpoch())));
        metadata.text(2, ENCODER_NAME);
        metadata.text(3, ENCODER_VERSION);
        metadata.text(4, GENERATOR_NAME);
        metadata.text(5, GENERATOR_VERSION);
    }
    finishBlock();
    for (const auto& [id, text] :
         {std::pair{DOCUMENT_NAMESPACE_ID, _nameSpaceString}, std::pair{LM_NAMESPACE_ID, LM_NAMESPACE_STRING}}) {
        beginBlock(NAMESPACE);
        _blockBody->u8(id);
        _blockBody->shortString(text);
        finishBlock();
    }

    trace("scene walk");
    // The walk comes before the lists, so what the lists add is written after `encodeChild` has
    // noted which meshes use which animator.
    encodeScene(*document.scene());

    trace("completion of the asset lists");
    for (const Collection<AssetVO>& list : assetLists) {
        for (const Ref<AssetVO>& asset : *list) {
            if (const auto set = as<AnimationSetVO>(asset)) {
                // The animators are in no list of their own, so they are reached through their
                // set. Whatever the walk has written already just returns its id here.
                for (const Ref<AnimatorVO>& animator : set->animatorList())
                    blockIdOf(animator);
            }
            blockIdOf(asset);
        }
    }

    const QByteArray body = compressed(_body->bytes, _compression);
    SceneBytes file;
    // The order and widths are fixed by the format: 3 + 1 + 1 + 2 bytes put the compression code
    // at offset 7, where `BodyReader` looks for it. The length that follows is that of the body as
    // stored, after compression.
    file.bytes.append(MAGIC, 3);
    file.u8(MAJOR_VERSION);
    file.u8(MINOR_VERSION);
    file.u16(flags);
    file.u8(_compression);
    file.u32(static_cast<std::uint32_t>(body.size()));
    file.bytes.append(body);
    trace(QString("encode: %1 blocks, body %2 bytes, file %3 bytes")
              .arg(_blockId)
              .arg(body.size())
              .arg(file.bytes.size()));
    output.append(file.bytes);
    _body.reset();
    _blockBody.reset();
    return true;
}

void LM_AWDEncoder::dispose() {
    // The cache is keyed by address, and `_held` keeps those objects alive so that no address can
    // pass to another object. The two therefore have to be emptied together.
    _blockCache.clear();
    _held.clear();
    _parts.clear();
}

void LM_AWDEncoder::registerAsset(const Ref<AssetVO>& given) {
    Ref<AssetVO> asset = given;
    // A shared light stands for the light it links to, so every share leads to one record. Null
    // and default assets are left out, matching the 0 that `blockIdOf` gives them.
    if (const auto shared = as<SharedLightVO>(asset))
        asset = shared->linkedAsset();
    if (!asset || asset->isDefault())
        return;
    trace("register " + asset->toString());
    if (const auto light = as<LightVO>(asset)) {
        for (const Ref<ShadowMethodVO>& method : *light->shadowMethods)
            _shadowMethodsToLights[method.get()] = light;
    }
    _held.push_back(asset);
    // -1 marks an asset as known but not written. An asset listed twice keeps its first record.
    _blockCache.try_emplace(asset.get(), -1);
    if (const auto set = as<AnimationSetVO>(asset)) {
        for (const Ref<AnimatorVO>& animator : set->animatorList()) {
            _held.push_back(animator);
            _blockCache.try_emplace(animator.get(), -1);
        }
    }
}

// Returns the id of the asset's block, writing it at the first request. 0 means no block: for
// null, for a default asset and for a kind that `writeAsset` does not know.
std::uint32_t LM_AWDEncoder::blockIdOf(const Ref<AssetVO>& given) {
    Ref<AssetVO> asset = given;
    if (const auto shared = as<SharedLightVO>(asset))
        asset = shared->linkedAsset();
    // A shared animation node without a linked asset is kept as it is, whereas a shared light
    // without one ends as null and gives 0.
    if (const auto shared = as<SharedAnimationNodeVO>(asset); shared && shared->linkedAsset())
        asset = shared->linkedAsset();
    if (!asset || asset->isDefault())
        return 0;
    auto [record, added] = _blockCache.try_emplace(asset.get(), -1);
    if (added)
        _held.push_back(asset);
    if (record->second >= 0)
        return static_cast<std::uint32_t>(record->second);
    trace("write " + asset->toString());
    const std::uint32_t id = writeAsset(asset);
    // Looked up anew instead of through `record`, because writing can add other assets to the
    // cache and may move its entries. A 0 is stored as well, so an asset that cannot be written is
    // tried only once.
    _blockCache[asset.get()] = id;
    if (id == 0)
        trace("no block for " + asset->toString());
    return id;
}

// The first matching kind decides, so a kind derived from another has to be tested before it.
// Lights and projectors reached this way get parent 0, the same as the roots of the scene. Meshes
// and cameras have no test here: they get their id when `encodeChild` writes them.
std::uint32_t LM_AWDEncoder::writeAsset(const Ref<AssetVO>& asset) {
    if (const auto texture = as<TextureVO>(asset))
        return encodeTexture(*texture);
    if (const auto cube = as<CubeTextureVO>(asset))
        return encodeCubeTexture(*cube);
    if (const auto shadow = as<ShadowMethodVO>(asset))
        return encodeShadowMethod(shadow);
    if (const auto effect = as<EffectVO>(asset))
        return encodeEffectMethod(*effect);
    if (const auto light = as<LightVO>(asset))
        return encodeLight(light, 0);
    if (const auto picker = as<LightPickerVO>(asset))
        return encodeLightPicker(*picker);
    if (const auto material = as<MaterialVO>(asset))
        return encodeMaterial(*material);
    if (const auto geometry = as<GeometryVO>(asset))
        return encodeGeometry(*geometry);
    if (const auto node = as<AnimationNodeVO>(asset))
        return encodeAnimation(*node);
    if (const auto set = as<AnimationSetVO>(asset))
        return encodeAnimationSet(*set);
    if (const auto pose = as<SkeletonPoseVO>(asset))
        return encodeSkeletonPose(*pose);
    if (const auto skeleton = as<SkeletonVO>(asset))
        return encodeSkeleton(*skeleton);
    if (const auto animator = as<AnimatorVO>(asset))
        return encodeAnimator(*animator);
    if (const auto projector = as<TextureProjectorVO>(asset))
        return encodeTextureProjector(projector, 0);
    return 0;
}

void LM_AWDEncoder::encodeScene(const std::vector<Ref<AssetVO>>& roots) {
    // Depth first, each parent before its children, on a stack of its own rather than one call for each level.
    struct Pending {
        const std::vector<Ref<AssetVO>>* children;
        std::size_t next;
        std::uint32_t parent;
    };
    const int limit = sceneFormatSettings->maxNestingDepth;
    std::vector<Pending> path{{&roots, 0, 0}};
    while (!path.empty()) {
        Pending& level = path.back();
        if (level.next == level.children->size()) {
            path.pop_back();
            continue;
        }
        // `level` points into `path` and is invalid after the `push_back` below, so the object is
        // copied and the parent used before that.
        const Ref<AssetVO> object = (*level.children)[level.next++];
        const std::uint32_t written = encodeChild(object, level.parent);
        // An object that got no block takes its children out of the file with it, as they would
        // have no parent to name.
        if (const auto container = as<ContainerVO>(object);
            written && container && container->children && !container->children->empty()) {
            // `path` holds one entry for each open level. With a limit of 3, roots, children and
            // grandchildren are written, and a grandchild that has children itself throws.
            if (int(path.size()) >= limit)
                throw Error(QString("The scene nests deeper than %1 levels, which a scene file may not").arg(limit));
            path.push_back({container->children.get(), 0, written});
        }
    }
}

std::uint32_t LM_AWDEncoder::encodeChild(const Ref<AssetVO>& object, std::uint32_t parent) {
    if (object)
        trace(QString("scene object %1 under %2").arg(object->toString()).arg(parent));
    std::uint32_t written = 0;
    if (const auto light = as<LightVO>(object)) {
        // A light whose id is already in `_exportedObjects` is not encoded again: a command
        // carries the earlier entry and the new parent. Projectors below are treated the same way.
        const auto earlier = _exportedObjects.find(light->id);
        written = earlier == _exportedObjects.end() ? encodeLight(light, parent)
                                                    : encodeCommand(*light, earlier->second, parent);
        // Its shadow methods name the block just written, so the light must not be written again for them.
        _held.push_back(light);
        _blockCache[light.get()] = written;
        for (const Ref<ShadowMethodVO>& method : *light->shadowMethods)
            blockIdOf(method);
    } else if (const auto projector = as<TextureProjectorVO>(object)) {
        const auto earlier = _exportedObjects.find(projector->id);
        written = earlier == _exportedObjects.end() ? encodeTextureProjector(projector, parent)
                                                    : encodeCommand(*projector, earlier->second, parent);
    } else if (const auto camera = as<CameraVO>(object)) {
        written = encodeCamera(*camera, parent);
    } else if (const auto sky = as<SkyBoxVO>(object)) {
        written = encodeSkyBox(*sky);
    } else if (const auto mesh = as<MeshVO>(object)) {
        if (const Ref<AnimatorVO>& animator = mesh->animator) {
            trace(QString("mesh %1 has the animator %2").arg(mesh->toString(), animator->id), true);
            // These notes are made before `encodeMesh`, so they are in place if the mesh causes
            // its animator to be written. An animator collects all its meshes, while a set or a
            // node remembers only the latest: when two meshes share a set, the second replaces the
            // first.
            _animatorToMeshes[animator->id].push_back(mesh);
            if (const Ref<AnimationSetVO>& set = animator->animationSet) {
                _animationSetToMesh[set->id] = mesh;
                for (const Ref<SharedAnimationNodeVO>& node : *set->animations)
                    _animationNodeToMesh[node->id] = mesh;
            }
        }
        written = encodeMesh(*mesh, parent);
    } else if (const auto wireframe = as<WireframeVO>(object)) {
        written = encodeWireframe(*wireframe, parent);
    } else if (const auto set = as<SegmentSetVO>(object)) {
        written = encodeSegmentSet(*set, parent);
    } else if (const auto container = as<ContainerVO>(object)) {
        written = encodeContainer(*container, parent);
    } else {
        if (object)
            trace("no block for the scene object " + object->toString());
        return 0;
    }
    _held.push_back(object);
    // Later references to the object find this block through `blockIdOf`.
    _blockCache[object.get()] = written;
    return written;
}

void LM_AWDEncoder::trace(const QString& line, bool always) const {
    if (always || _debug)
        Log::print("LM_AWDEncoder: " + line);
}

// Writes the head of a block straight into `_body` and opens an empty `_blockBody` for its
// content. The length is missing until `finishBlock` adds it, so no other block may begin in
// between: ids of referenced assets that may still need writing have to be fetched before this
// call.
void LM_AWDEncoder::beginBlock(std::uint8_t type, std::uint8_t nameSpace) {
    ++_blockId;
    _blockType = type;
    _body->u32(_blockId);
    _body->u8(nameSpace);
    _body->u8(type);
    // An LZMA block carries both compression bits, a DEFLATE block only one. The comparison with 1
    // relies on DEFLATE being 1 and LZMA being greater.
    _body->u8((_blockCompress > 1 ? BLOCK_LZMA : 0) | (_blockCompress > 0 ? BLOCK_COMPRESSED : 0) |
              (_propertyPrecision ? BLOCK_PROPERTY_PRECISION : 0) |
              (_geometryPrecision ? BLOCK_GEOMETRY_PRECISION : 0) | (_matrixPrecision ? BLOCK_MATRIX_PRECISION : 0));
    _blockBody = std::make_unique<SceneBytes>();
}

void LM_AWDEncoder::count(double bytes) {
    _counted += bytes;
    const auto budget = double(sceneFormatSettings->maxSceneMemory);
    // A total equal to the budget still passes. The budget is the setting that also limits how far
    // `BodyReader` inflates a body. The shift turns bytes into MiB for the message: 268435456
    // becomes 256.
    if (_counted > budget)
        throw codec::SizeError(QString("The scene would take more than the %1 MiB that a scene file may build")
                                   .arg(std::int64_t(budget) >> 20));
}

void LM_AWDEncoder::countPicture(const QImage& picture) {
    // The sides are tested apart from the cost, since a long, thin picture can be cheap and still
    // exceed the permitted side.
    if (picture.width() > SceneBounds::MaxPictureSide || picture.height() > SceneBounds::MaxPictureSide)
        throw codec::SizeError(QString("A picture of %1 × %2 pixels is larger than a scene may show, %3 a side")
                                   .arg(picture.width())
                                   .arg(picture.height())
                                   .arg(SceneBounds::MaxPictureSide));
    count(SceneBounds::pictureCost(picture.size()));
}

std::uint32_t LM_AWDEncoder::finishBlock() {
    // The reader counts every block with its bytes as they are before compression.
    count(SceneBounds::BlockCost + double(_blockBody->bytes.size()));
    const QByteArray data = compressed(_blockBody->bytes, _blockCompress);
    _body->u32(static_cast<std::uint32_t>(data.size()));
    _body->bytes.append(data);
    _blockBody.reset();
    trace(QString("block %1: type %2, %3 bytes").arg(_blockId).arg(_blockType).arg(data.size()));
    // Still the id of this block, as no other has begun since `beginBlock`.
    return _blockId;
}

} // namespace lm::scene
