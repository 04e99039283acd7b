/*
 * Runs one load through the engine's asset library and sorts what arrives into the lists of a
 * document. Assets are paired with value objects by the assets model; many are listed at once,
 * while nodes, projectors and animation clips wait until the end, when the tree of parents is
 * complete. On completion the file's options are read, the waiting objects are listed and the
 * success event goes out. An error, or a scene that needs too much memory, ends in the failure
 * event instead. One flag limits the loader to a single start, another to a single end.
 */
#include "scene_format/scene_loader.h"

#include "scene_format/body_reader.h"
#include "scene_format/file_format.h"
#include "scene_format/settings.h"

#include "platform/codec/compression.h"
#include "platform/core/clock.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/animation_state.h"
#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"

#include <QtEndian>

namespace lm::scene {

using namespace engine;

namespace {

// Raised for each new loader and put at the end of its namespace name, so that loaders working
// with the same library do not mix their objects.
Global<std::uint64_t> loaderCount;

/// The text of the first namespace block of a scene file, found by walking its body again by the block headers
/// alone; none when the body holds none or cannot be read that far.
std::optional<QString> firstNamespace(const QByteArray& file) {
    using namespace awd;
    // Must come before the look at byte 7, which a shorter file may not have.
    if (file.size() < HEADER_SIZE)
        return std::nullopt;
    if (std::uint8_t(file[7]) > LZMA)
        return std::nullopt;
    try {
        BodyReader body(file);
        while (true) {
            const QByteArray head = body.next(BLOCK_HEADER_SIZE, true).first;
            if (head.size() < BLOCK_HEADER_SIZE)
                return std::nullopt;
            const auto flags = std::uint8_t(head[6]);
            // The length is a little-endian 32-bit number after the type and flag bytes: 2C 01 00
            // 00 means that 300 bytes follow the block header.
            const qsizetype length = qFromLittleEndian<std::uint32_t>(head.constData() + 7);
            if (std::uint8_t(head[5]) != NAMESPACE) {
                // The content of other blocks is passed over without being kept. Fewer bytes than
                // announced mean that the body ends inside this block, so no further header can
                // follow.
                if (body.next(length, false).second < length)
                    return std::nullopt;
                continue;
            }
            // The namespace id, then a short string; the text ends with the block at the latest. A streamed file
            // compresses its blocks one by one, this one too.
            constexpr qsizetype Longest = 3 + 0xFFFF;
            QByteArray data;
            if (testFlags(flags, BLOCK_COMPRESSED)) {
                // The longest useful content is 3 + 65535 = 65538 bytes. A compressed block of
                // more than twice that, 131076 bytes, is not kept, and the empty result ends the
                // search.
                const auto [stored, taken] = body.next(length, length <= Longest * 2);
                if (taken < length || stored.isEmpty())
                    return std::nullopt;
                data = codec::decompress(
                    stored, testFlags(flags, BLOCK_LZMA) ? codec::Compression::Lzma : codec::Compression::Zlib,
                    Longest);
            } else {
                // Reads at most 65538 bytes, however long the block claims to be.
                data = body.next(std::min(length, Longest), true).first;
            }
            // An empty text is not the same as none: it replaces the namespace option, while none
            // leaves the default in place.
            if (data.size() < 3)
                return QString("");
            // The announced length is cut to the bytes at hand. With 13 bytes of data and an
            // announced length of 20, the text gets min(20, 13 - 3) = 10 bytes.
            const qsizetype size =
                std::min<qsizetype>(qFromLittleEndian<std::uint16_t>(data.constData() + 1), data.size() - 3);
            return QString::fromUtf8(data.sliced(3, size));
        }
    } catch (const codec::FormatError&) {
        // The namespace is only one option of the file, so a body that cannot be unpacked counts
        // as having none and does not fail the load.
        return std::nullopt;
    }
}

} // namespace

AWDLoader::AWDLoader()
    : _library(AssetLibrary::instance("AWDLOADER_NAMESPACE")),
      _namespace("AWDLOADER_NAMESPACE#" + QString::number(++*loaderCount)) {}

double AWDLoader::progress() const {
    return _loaderToken && _loaderToken->parser() ? _loaderToken->parser()->progress() : 0;
}

void AWDLoader::loadData(const QByteArray& bytes) {
    // A loader cannot be used again: a second call is ignored, even after a failure.
    if (std::exchange(_started, true))
        return;
    _library->enableParser(&LM_AWD2Parser::supportsData, &LM_AWD2Parser::create);
    _library->picturesFolder = sceneFormatSettings->texturesFolder;
    // The parser counts each picture against the scene's budget before it asks for it.
    _library->maxPictureBytes =
        qsizetype(SceneBounds::BytesPerPixel) * SceneBounds::MaxPictureSide * SceneBounds::MaxPictureSide;
    // Kept for the second walk through the body once the parser is done. `QByteArray` shares its
    // data, so this does not double the file in memory.
    _bytes = bytes;
    _loaderToken = _library->load(bytes, _namespace);
    if (!_loaderToken) {
        // Delayed so that the failure is not reported inside `loadData`. If the loader is
        // destroyed before the timer fires, `_ended` is set and `failed` sends nothing.
        after(1ms, [this] { failed("The data is not a scene file"); });
        return;
    }
    _loaderToken->on(LoaderToken::ASSET_COMPLETE, this, &AWDLoader::onAssetLoaded);
    _loaderToken->on(LoaderToken::MESH_COMPLETE, this,
                     [this](const Ref<Mesh>& mesh) { dispatch(MESH_COMPLETE, mesh); });
    _loaderToken->on(LoaderToken::RESOURCE_COMPLETE, this, &AWDLoader::resourceCompleteHandler);
    _loaderToken->on(LoaderToken::LOAD_ERROR, this, &AWDLoader::failed);
}

// The order of the cases matters: meshes and lights are nodes too, so they must be tested before
// the general `Node` case, which only puts an object aside. An asset that fits no case is still
// passed on to the listeners.
void AWDLoader::onAssetLoaded(const Ref<Asset>& asset) {
    const auto defaultMaterial = [&] { return as<Material>(_assets->GetObject(_assets->defaultMaterial())); };
    const auto listed = [&](const Collection<AssetVO>& list, const Ref<Asset>& object) {
        if (const Ref<AssetVO> vo = _assets->GetAsset(object))
            addToList(list, vo, true);
    };
    if (const auto mesh = as<Mesh>(asset)) {
        // True for a missing material and for a textured one that the assets model recognises as a
        // default, so that all of these end up as the model's one default material.
        const auto replaced = [&](const Ref<Material>& material) {
            const auto textured = as<TextureMaterial>(material);
            return !material || (textured && _assets->checkIfMaterialIsDefault(*textured));
        };
        if (replaced(mesh->material()))
            mesh->setMaterial(defaultMaterial());
        for (const Ref<SubMesh>& subMesh : mesh->subMeshes()) {
            // Unlike the mesh itself, a sub-mesh without a material is left without one.
            if (subMesh->material() && replaced(subMesh->material()))
                subMesh->setMaterial(defaultMaterial());
        }
        // The geometry may also arrive as an asset of its own; the check by id then keeps it from
        // being listed twice.
        listed(_document->geometry, mesh->geometry());
        // Listed only at the end, because a parent may still be set while the load goes on.
        _delayedObjects.push_back(mesh);
    } else if (const auto projector = as<TextureProjector>(asset)) {
        if (AssetsModel::isPlaceholder(projector->texture().get()))
            projector->setTexture(as<Texture>(_assets->GetObject(_assets->defaultTexture())));
        _delayedObjects.push_back(asset);
    } else if (const auto light = as<Light>(asset)) {
        _delayedObjects.push_back(asset);
        listed(_document->lights, asset);
    } else if (as<Node>(asset)) {
        _delayedObjects.push_back(asset);
    } else if (const auto effect = as<EffectMethod>(asset)) {
        _assets->checkEffectMethodForDefaulttexture(*effect);
        listed(_document->materials, asset);
    } else if (as<ShadowMapMethod>(asset)) {
        // Called for the pairing alone; shadow methods go into none of the lists here.
        _assets->GetAsset(asset);
    } else if (as<LightPicker>(asset)) {
        listed(_document->lights, asset);
    } else if (const auto material = as<Material>(asset)) {
        const auto textured = as<TextureMaterial>(material);
        if (!textured || !_assets->checkIfMaterialIsDefault(*textured))
            listed(_document->materials, asset);
    } else if (as<Texture>(asset) || as<CubeTexture>(asset)) {
        if (!AssetsModel::isPlaceholder(asset.get()))
            listed(_document->textures, asset);
    } else if (as<Geometry>(asset)) {
        listed(_document->geometry, asset);
    } else if (as<AnimationNode>(asset)) {
        _delayedAnimations.push_back(asset);
    } else if (as<Animator>(asset) || as<AnimationSet>(asset) || as<AnimationState>(asset) || as<Skeleton>(asset) ||
               as<SkeletonPose>(asset)) {
        listed(_document->animations, asset);
    }
    // Sent after the sorting, so a listener already finds materials, textures, lights and geometry
    // in the document.
    dispatch(ASSET_COMPLETE, asset);
}

void AWDLoader::resourceCompleteHandler() {
    // The token is gone after `destroy`, and `_ended` is set after a failure; in both cases a late
    // completion is ignored.
    if (!_loaderToken || std::exchange(_ended, true))
        return;
    _loaderToken->offAll(this);
    const auto parser = std::dynamic_pointer_cast<LM_AWD2Parser>(_loaderToken->parser());
    // A scene without what did not fit is not the scene of the file: it is refused rather than shown as if whole.
    if (parser && parser->leftOutForMemory()) {
        dispatch(LOAD_FAILED, QString("The objects of this file would take more memory than a scene may"));
        return;
    }
    if (parser)
        parseGlobalSettings(*parser);
    for (const Ref<Asset>& object : _delayedObjects) {
        // The value object is asked for before the parent is tested, so nested nodes are paired as
        // well. For a group with two meshes, three objects are paired but only the group enters
        // the scene list.
        const Ref<AssetVO> vo = _assets->GetAsset(object);
        if (const auto node = as<Node>(object); vo && node && !node->parent())
            addToList(_document->scene, vo, false);
    }
    for (const Ref<Asset>& clip : _delayedAnimations) {
        if (const Ref<AssetVO> vo = _assets->GetAsset(clip))
            addToList(_document->animations, vo, false);
    }
    _listed.clear();
    // Comes last, because a listener may take over the document and the assets model during this
    // very call.
    dispatch(LOAD_COMPLETE);
}

// Both sets are updated whichever of them is tested, so the two kinds of check can be mixed on one
// list. Given two different objects with the same id, the second is dropped when `byId` is true
// and appended when it is false.
void AWDLoader::addToList(const Collection<AssetVO>& list, const Ref<AssetVO>& asset, bool byId) {
    Listed& listed = _listed[list.get()];
    if (byId ? listed.ids.contains(asset->id) : listed.assets.contains(asset.get()))
        return;
    listed.ids.insert(asset->id);
    listed.assets.insert(asset.get());
    list->push_back(asset);
}

void AWDLoader::failed(const QString& reason) {
    if (std::exchange(_ended, true))
        return;
    // There is no token when the library refused the data at once.
    if (_loaderToken)
        _loaderToken->offAll(this);
    dispatch(LOAD_FAILED, reason);
}

void AWDLoader::parseGlobalSettings(const LM_AWD2Parser& parser) {
    // The parser has read the header; the namespace it reads past, so the body is walked once more for it.
    const QByteArray bytes = std::exchange(_bytes, {});
    const auto& header = parser.header();
    if (!header)
        return;
    GlobalOptionsVO& options = *_globalOptions;
    // The flags are read for version 2.1 alone; files of other versions keep the default options.
    if (header->major == 2 && header->minor == 1) {
        const std::uint16_t flags = header->flags;
        if (testFlags(flags, awd::MATRIX_PRECISION))
            options.matrixStorage = "Precision";
        if (testFlags(flags, awd::GEOMETRY_PRECISION))
            options.geometryStorage = "Precision";
        if (testFlags(flags, awd::PROPERTY_PRECISION))
            options.propertyStorage = "Precision";
        if (testFlags(flags, awd::ATTRIBUTE_PRECISION))
            options.attributesStorage = "Precision";
        // From here on the test is reversed: a missing flag switches the option off. If only the
        // normals flag is set, `includeTangent` and `embedTextures` become false and
        // `includeNormal` stays as it was.
        if (!testFlags(flags, awd::NORMALS_OPTION))
            options.includeNormal = false;
        if (!testFlags(flags, awd::TANGENTS_OPTION))
            options.includeTangent = false;
        if (!testFlags(flags, awd::EMBEDDED_TEXTURES))
            options.embedTextures = false;
    }
    static const std::array<const char*, 3> compressions{"UNCOMPRESSED", "DEFLATE", "LZMA"};
    // Guards the array: 2 gives "LZMA", while 3 or more leaves the default.
    if (header->compression < compressions.size())
        options.compression = compressions[header->compression];
    if (const auto text = firstNamespace(bytes))
        options.nameSpace = *text;
}

void AWDLoader::clearLoadedAssets() {
    _library->removeNamespace(_namespace, false);
}

void AWDLoader::disposeLoadedAssets() {
    _library->removeNamespace(_namespace, true);
}

void AWDLoader::destroy() {
    if (!_started)
        return;
    if (_loaderToken) {
        // The handlers go first, so that nothing the token sends while it is disposed reaches this
        // loader.
        _loaderToken->offAll(this);
        _loaderToken->dispose();
        _loaderToken.reset();
    }
    _ended = true;
    _bytes.clear();
    // Affects only what the namespace still holds; objects released earlier by `clearLoadedAssets`
    // are not disposed.
    disposeLoadedAssets();
    _assets->Clear();
    _delayedObjects.clear();
    _delayedAnimations.clear();
    _listed.clear();
}

} // namespace lm::scene
