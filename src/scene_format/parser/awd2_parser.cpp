/*
 * Reads an AWD2 file block by block, in time slices, and builds engine objects from it. proceed()
 * reads the file header once, then calls parseNextBlock() until the body ends, an error is set,
 * the parser pauses or the time runs out. Each block is recorded under its id before its content
 * is parsed, and that is how later blocks find earlier objects through getAssetByID(). Bytes come
 * through nextBodyBytes(), either in place from an uncompressed file or from a decompressor. A
 * running total, _built, is held against one memory budget, while nest() and mayWrap() bound
 * depth.
 */
#include "scene_format/parser/awd2_parser.h"

#include "scene_format/file_format.h"
#include "scene_format/settings.h"

#include "platform/codec/compression.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/defaults.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"

#include <QtEndian>

namespace lm::scene {

using namespace awd;

namespace {

// Held weakly, so this entry does not keep a parser alive. When several parsers start, the one
// that started last is the one seen here.
Global<Weak<LM_AWD2Parser>> currentParser;

// The limit caps the decompressed size. A format error becomes an Error, and parseNextBlock()
// calls this outside its try block, so bad compressed data leaves that method instead of being
// noted on the block.
QByteArray decompressed(QByteArrayView bytes, bool lzma, qsizetype limit) {
    try {
        return codec::decompress(bytes.toByteArray(), lzma ? codec::Compression::Lzma : codec::Compression::Zlib,
                                 limit);
    } catch (const codec::FormatError& error) {
        throw Error(QString("AWD2 data cannot be decompressed: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace

bool LM_AWD2Parser::supportsData(const QByteArray& data) {
    return data.startsWith(MAGIC);
}

// Compares without regard to case, so "AWD" matches; the extension is expected without a dot.
bool LM_AWD2Parser::supportsType(const QString& extension) {
    return extension.toLower() == "awd";
}

Ref<engine::Parser> LM_AWD2Parser::create() {
    return make<LM_AWD2Parser>();
}

// Gives 0 when no parser has started or the registered one is gone.
double LM_AWD2Parser::LM_getCurrentProgress() {
    const LM_AWD2Parser* parser = currentParser.get().get();
    return parser ? parser->progress() : 0;
}

// With a decompressor the fraction is the stream's own. Otherwise it reaches exactly 1 when
// _position equals _bodyLength, because the body is everything behind the header. It is 0 until
// readHeader() has set up a body.
double LM_AWD2Parser::progress() const {
    if (_stream)
        return _stream->progress();
    if (!_body || data().isEmpty())
        return 0;
    // For an uncompressed file the position counts the whole file, header included.
    return double(_bodyOffset + _position) / double(data().size());
}

// Returns fewer bytes than asked for, down to none, when the body runs out; callers must compare
// sizes. For a compressed file the view points into _streamed and holds only until the next call,
// which clears that buffer. For an uncompressed file it points straight into data().
QByteArrayView LM_AWD2Parser::nextBodyBytes(qsizetype count) {
    if (_stream) {
        _streamed.clear();
        try {
            _stream->read(_streamed, count);
        } catch (const codec::FormatError& error) {
            throw Error(QString("AWD2 data cannot be decompressed: %1").arg(QString::fromUtf8(error.what())));
        }
        return _streamed;
    }
    const qsizetype taken = std::min(count, _bodyLength - _position);
    const QByteArrayView bytes(_body + _position, taken);
    _position += taken;
    return bytes;
}

// Returns MoreToDo while blocks remain or the parser is paused, so a pause that falls on the last
// block still gets another call. Done means the body has ended or an error is set.
engine::Parser::Step LM_AWD2Parser::proceed() {
    if (!std::exchange(_startedParsing, true))
        currentParser = Weak<LM_AWD2Parser>(this);
    if (!_header && !readHeader())
        return Step::Done;
    // The clock is checked after a block, not before, so each call that enters the loop handles at
    // least one block and parsing advances even with very little time.
    while (!_ended && !isPaused() && error().isNull()) {
        parseNextBlock();
        if (!hasTime())
            break;
    }
    if ((!_ended || isPaused()) && error().isNull())
        return Step::MoreToDo;
    // Another parser may have registered itself since this one started; its entry must stay.
    if (currentParser.get().get() == this)
        currentParser = Weak<LM_AWD2Parser>();
    return Step::Done;
}

// Takes the version, flags, compression and body length from fixed little-endian positions, then
// sets up either _body or _stream, the two sources nextBodyBytes() chooses between.
bool LM_AWD2Parser::readHeader() {
    const QByteArray& file = data();
    if (file.size() < HEADER_SIZE) {
        reportError("AWD2 header is incomplete");
        return false;
    }
    Header header;
    header.major = std::uint8_t(file[3]);
    header.minor = std::uint8_t(file[4]);
    header.flags = qFromLittleEndian<std::uint16_t>(file.constData() + 5);
    header.compression = std::uint8_t(file[7]);
    header.bodyLength = qFromLittleEndian<std::uint32_t>(file.constData() + 8);
    _header = header;
    _version21 = header.major == 2 && header.minor == 1;
    _streaming = testFlags(header.flags, STREAMING);
    // The precision flags are read for version 2.1 alone; for other versions the three accuracy
    // members keep the values they had.
    if (_version21) {
        _accuracyMatrix = testFlags(header.flags, MATRIX_PRECISION);
        _accuracyGeo = testFlags(header.flags, GEOMETRY_PRECISION);
        _accuracyProps = testFlags(header.flags, PROPERTY_PRECISION);
    }
    const qsizetype behind = file.size() - HEADER_SIZE;
    // The length field must equal the bytes behind the header exactly, so both a cut-off file and
    // one with trailing bytes are refused. A streaming file is exempt from this check.
    if (!_streaming && header.bodyLength != static_cast<std::uint64_t>(behind)) {
        reportError("AWD2 body length does not match header integrity field");
        return false;
    }
    _bodyOffset = HEADER_SIZE;
    const QByteArrayView rest(file.constData() + HEADER_SIZE, behind);
    switch (header.compression) {
    case UNCOMPRESSED:
        _body = rest.data();
        _bodyLength = rest.size();
        break;
    case DEFLATE:
    case LZMA:
        // The stream is given the whole budget as its limit, separately from what _built charges
        // for each block.
        _stream = std::make_unique<codec::StreamDecompressor>(
            rest.toByteArray(), header.compression == LZMA ? codec::Compression::Lzma : codec::Compression::Zlib,
            qsizetype(budget()));
        break;
    default: reportError(QString("AWD2 compression %1 is not known").arg(header.compression)); return false;
    }
    return true;
}

// Reads one block: its record, the budget check, its bytes, optional decompression, then the parse
// method for its type. The length in the record decides where the next block starts, so a parse
// method that reads too little or skips its content does not shift the blocks behind it.
void LM_AWD2Parser::parseNextBlock() {
    const QByteArrayView head = nextBodyBytes(BLOCK_HEADER_SIZE);
    // No bytes at all is the normal end of the body; a partial record is an error.
    if (head.isEmpty()) {
        _ended = true;
        return;
    }
    if (head.size() < BLOCK_HEADER_SIZE) {
        reportError("AWD2 block length is bigger than the bytes that are available!");
        _ended = true;
        return;
    }
    const char* at = head.data();
    // These values are copied out before the content is read, since with a stream that read
    // overwrites the buffer head points into.
    const auto id = qFromLittleEndian<std::uint32_t>(at);
    const auto nameSpace = std::uint8_t(at[4]), type = std::uint8_t(at[5]), flags = std::uint8_t(at[6]);
    const auto length = qFromLittleEndian<std::uint32_t>(at + 7);
    // The remaining length is known only for an uncompressed body. With a stream, a block that is
    // too long shows up after the read, as fewer bytes than requested.
    if (!_stream && length > static_cast<std::uint64_t>(_bodyLength - _position)) {
        reportError("AWD2 block length is bigger than the bytes that are available!");
        _ended = true;
        return;
    }
    // Every block counts for its record and its bytes, even an empty one, so that the count of blocks is bounded as
    // what they hold is. A compressed block's bytes are counted once they are decompressed, within what is left.
    const bool compressed = testFlags(flags, BLOCK_COMPRESSED);
    const double cost = SceneBounds::BlockCost + (compressed ? 0 : double(length));
    // The stored size of a compressed block is not charged, but it is still compared with the
    // whole budget before the read, so a huge length field cannot make the stream buffer grow
    // without bound.
    if (_built + cost > budget() || (compressed && double(length) > budget())) {
        reportError("AWD2 file holds more blocks and objects than its size allows");
        _ended = true;
        return;
    }
    _built += cost;
    const QByteArrayView stored = nextBodyBytes(length);
    if (stored.size() < qsizetype(length)) {
        reportError("AWD2 block length is bigger than the bytes that are available!");
        _ended = true;
        return;
    }
    // Uncompressed content is read where it stands; a compressed block gets a buffer of its own.
    QByteArray content;
    const char* contentData = stored.data();
    qsizetype contentLength = stored.size();
    if (compressed) {
        content = decompressed(stored, testFlags(flags, BLOCK_LZMA), qsizetype(budget() - _built));
        _built += double(content.size());
        contentData = content.constData();
        contentLength = content.size();
    }
    auto record = std::make_shared<AWDBlock>();
    record->id = id;
    // The length kept is that of the decompressed content, not the stored length from the file.
    record->len = static_cast<std::uint32_t>(contentLength);
    record->nameSpace = nameSpace, record->type = type, record->flags = flags;
    // A repeated id replaces the earlier block for lookups, while _order keeps both in file order.
    _blocks[id] = record;
    _order.push_back(record);
    _cur_block_id = id;

    BlockReader reader(contentData, contentLength);
    const bool v21 = _version21;
    try {
        // The outer cases apply to every version; those in the inner switch are parsed for 2.1
        // only. A block of any other type stays recorded but builds nothing here.
        switch (type) {
        case TRIANGLE_GEOMETRY: parseTriangleGeometrieBlock(reader); break;
        case CONTAINER: parseContainer(reader); break;
        case MESH: parseMeshInstance(reader); break;
        case MATERIAL: v21 ? parseMaterial_v1(reader) : parseMaterial(reader); break;
        case TEXTURE: parseTexture(reader); break;
        case SKELETON: parseSkeleton(reader); break;
        case SKELETON_POSE: parseSkeletonPose(reader); break;
        case SKELETON_ANIMATION: parseSkeletonAnimation(reader); break;
        case UV_ANIMATION: parseUVAnimation(reader); break;
        case SEGMENT_SET: LM_parseSegmentSet(reader); break;
        case WIREFRAME: LM_parseWireframe(reader); break;
        case NAMESPACE: parseNameSpace(reader); break;
        case METADATA: parseMetaData(reader); break;
        default:
            if (!v21)
                break;
            switch (type) {
            case PRIMITIVE_GEOMETRY: parsePrimitves(reader); break;
            case SKYBOX: parseSkyBoxInstance(reader); break;
            case LIGHT: parseLight(reader); break;
            case CAMERA: parseCamera(reader); break;
            case TEXTURE_PROJECTOR: parseTextureProjector(reader); break;
            case LIGHT_PICKER: parseLightPicker(reader); break;
            case CUBE_TEXTURE: parseCubeTexture(reader); break;
            case EFFECT_METHOD: parseSharedMethodBlock(reader); break;
            case SHADOW_METHOD: parseShadowMethodBlock(reader); break;
            case VERTEX_POSE_ANIMATION: parseMeshPoseAnimation(reader, true); break;
            case VERTEX_ANIMATION: parseMeshPoseAnimation(reader, false); break;
            case ANIMATION_SET: parseVertexAnimationSet(reader); break;
            case ANIMATOR: parseAnimatorSet(reader); break;
            case COMMAND: parseCommand(reader); break;
            default: break;
            }
        }
    } catch (const BlockEnded& ended) {
        // Content that ends too early costs only this block: the message is kept on its record,
        // and parsing goes on with the next one.
        record->addError(QString::fromUtf8(ended.what()));
    }
}

// Looks up the object built by a block and returns it if it fits one of the kinds, tried in the
// order given. The flag tells a real match from a fallback. The list must not be empty, because
// its first kind selects the fallback.
std::pair<bool, Ref<engine::Asset>> LM_AWD2Parser::getAssetByID(std::uint32_t id, std::initializer_list<Kind> kinds) {
    using namespace engine;
    // Id 0 means no reference, so it is never looked up, even if a block carries that id.
    const auto found = id > 0 ? _blocks.find(id) : _blocks.end();
    const Ref<Asset> object = found != _blocks.end() ? found->second->data : nullptr;
    if (object) {
        for (const Kind kind : kinds) {
            const auto matches = [&]() -> Ref<Asset> {
                switch (kind) {
                case Kind::SceneObject:
                    return as<Node>(object) && !as<Camera>(object) && !as<SkyBox>(object) ? object : nullptr;
                case Kind::Geometry:
                    // A reference to a mesh is accepted where geometry is wanted and yields the
                    // mesh's geometry.
                    if (const auto mesh = as<Mesh>(object))
                        return mesh->geometry();
                    return as<engine::Geometry>(object);
                case Kind::Material: return as<engine::Material>(object);
                case Kind::Texture: return as<engine::Texture>(object);
                case Kind::CubeTexture: return as<engine::CubeTexture>(object);
                case Kind::Light: return as<engine::Light>(object);
                case Kind::LightPicker: return as<engine::LightPicker>(object);
                case Kind::EffectMethod: return as<EffectMethod>(object);
                case Kind::ShadowMethod: return as<ShadowMapMethod>(object);
                case Kind::Mesh: return as<engine::Mesh>(object);
                case Kind::Skeleton: return as<engine::Skeleton>(object);
                case Kind::SkeletonPose: return as<engine::SkeletonPose>(object);
                case Kind::AnimationNode: return as<AnimationNode>(object);
                case Kind::AnimationSet: return as<engine::AnimationSet>(object);
                case Kind::TextureProjector: return as<engine::TextureProjector>(object);
                }
                return nullptr;
            }();
            if (matches)
                return {true, matches};
        }
    }
    // Textures, cube textures and materials get a shared default, so callers can use the result
    // directly; for other kinds they must handle null.
    switch (*kinds.begin()) {
    case Kind::Texture: return {false, defaultTexture()};
    case Kind::CubeTexture: return {false, defaultCubeTexture()};
    case Kind::Material: return {false, defaultMaterial()};
    default: return {false, nullptr};
    }
}

double LM_AWD2Parser::budget() const {
    return double(sceneFormatSettings->maxSceneMemory);
}

// Charges memory before an object is built. With a budget of 100 and 90 used, a request for 20 is
// refused and leaves the total at 90, so a later request for 10 still fits.
bool LM_AWD2Parser::spend(double bytes) {
    // What is refused is not built, so the blocks that follow still have their share.
    if (_built + bytes <= budget()) {
        _built += bytes;
        return true;
    }
    block().addError("The objects of this file would take more memory than a scene may");
    _leftOut = true;
    return false;
}

// Adds node under parent unless that would form a cycle or exceed the depth limit. Both checks
// come before addChild(), so a refusal leaves the scene unchanged. A cycle is refused without an
// error, too much depth with one.
bool LM_AWD2Parser::nest(engine::Node& parent, const Ref<engine::Node>& node) {
    const int limit = sceneFormatSettings->maxNestingDepth;
    // Height is the number of levels below a node; a node without an entry is a leaf with height
    // 0.
    const auto heightOf = [&](const engine::Node* each) {
        const auto found = _heights.find(each);
        return found == _heights.end() ? 0 : found->second;
    };
    // The parent's level, counted up to the top, which the limit keeps short.
    int depth = 1;
    for (const engine::Node* above = &parent; above; above = above->parent(), ++depth) {
        if (above == node.get())
            return false;
        // Counts levels from the top through parent to the deepest node below the new one. With a
        // limit of 3 and a parent directly under the root, a leaf gives 2 + 1 + 0 = 3 and fits; a
        // node with one child gives 4 and is refused.
        if (depth + 1 + heightOf(node.get()) > limit) {
            reportError(QString("AWD2 scene objects nest deeper than %1 levels").arg(limit));
            return false;
        }
    }
    parent.addChild(node);
    int height = heightOf(node.get()) + 1;
    for (const engine::Node* above = &parent; above; above = above->parent(), ++height) {
        int& known = _heights[above];
        // An ancestor already this tall has ancestors that are taller still, so the climb can
        // stop.
        if (known >= height)
            break;
        known = height;
    }
    return true;
}

// Tells whether a new shadow method may wrap base. With a limit of 2, a base that wraps nothing
// gives depth 2 and passes; a base that wraps another gives 3 and is refused. A null base passes.
bool LM_AWD2Parser::mayWrap(const engine::Asset* base) {
    const int limit = sceneFormatSettings->maxNestingDepth;
    // The new method, then each below it down to the one that wraps none.
    int depth = 1;
    for (const engine::Asset* each = base; each;) {
        if (++depth > limit) {
            reportError(QString("AWD2 shadow methods wrap one another deeper than %1 levels").arg(limit));
            return false;
        }
        const auto* wrapping = dynamic_cast<const engine::WrappingShadowMapMethod*>(each);
        each = wrapping ? wrapping->baseMethod.get() : nullptr;
    }
    return true;
}

// Stores the asset in the current block's record, which is what lets later blocks refer to it by
// id.
void LM_AWD2Parser::finalize(const Ref<engine::Asset>& asset, const QString& name) {
    block().data = asset;
    finalizeAsset(asset, name);
}

const Ref<engine::Texture>& LM_AWD2Parser::defaultTexture() {
    if (!_defaultTexture)
        _defaultTexture = engine::defaultTexture();
    return _defaultTexture;
}

// Made on first use from the default texture's image on all six faces, then shared by later
// lookups.
const Ref<engine::CubeTexture>& LM_AWD2Parser::defaultCubeTexture() {
    if (!_defaultCubeTexture) {
        const QImage face = defaultTexture()->image();
        _defaultCubeTexture = make<engine::CubeTexture>(std::array<QImage, 6>{face, face, face, face, face, face});
        _defaultCubeTexture->setName("defaultTexture");
    }
    return _defaultCubeTexture;
}

const Ref<engine::Material>& LM_AWD2Parser::defaultMaterial() {
    if (!_defaultMaterial)
        _defaultMaterial = engine::defaultMaterial();
    return _defaultMaterial;
}

// Receives an image loaded for a block. The dependency id is the block id, with "#" and a face
// index added for a cube texture: "17" is the texture of block 17, "17#3" is face 3 of its cube.
// Assets that are not textures and ids without a block are ignored.
void LM_AWD2Parser::dependencyResolved(const engine::Dependency& dependency, const Ref<engine::Asset>& asset) {
    const auto texture = as<engine::Texture>(asset);
    if (!texture)
        return;
    const qsizetype hash = dependency.id.indexOf('#');
    const std::uint32_t id = dependency.id.left(hash).toUInt();
    const auto record = _blocks.find(id);
    if (record == _blocks.end())
        return;
    if (hash < 0) {
        record->second->data = texture;
        finalizeAsset(texture, record->second->name);
        return;
    }
    const int face = dependency.id.mid(hash + 1).toInt();
    if (face < 0 || face >= 6)
        return;
    _cubeTextures[std::size_t(face)] = texture->image();
    // Faces are counted per block id, and the sixth delivery builds the cube. The exchange empties
    // the face array for the next cube.
    if (++_texture_users[dependency.id.left(hash)] == 6) {
        auto cube = make<engine::CubeTexture>(std::exchange(_cubeTextures, {}));
        record->second->data = cube;
        finalizeAsset(cube, record->second->name);
    }
}

// A failure leaves the block's record as it is. While its data is null, getAssetByID() answers
// texture requests with the defaults.
void LM_AWD2Parser::dependencyFailed(const engine::Dependency&) {}

} // namespace lm::scene
