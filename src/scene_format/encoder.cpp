#include "scene_format/encoder.h"

#include "scene_format/file_format.h"

#include "platform/codec/compression.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/engine/animation_data.h"

#include "foundation/util/log.h"

#include <QBuffer>
#include <QtEndian>

namespace lm::scene {

using namespace awd;

const QString LM_AWDEncoder::LM_NAMESPACE_STRING = QString::fromLatin1(OWN_NAMESPACE_TEXT);

namespace {

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

QByteArray compressed(const QByteArray& bytes, std::uint8_t code) {
    if (code == DEFLATE)
        return codec::compress(bytes, codec::Compression::Zlib);
    if (code == LZMA)
        return codec::compress(bytes, codec::Compression::Lzma);
    return bytes;
}

double orOne(double scale) {
    return isSet(scale) && scale != 0 ? scale : 1;
}

/// The entry `index * stride + offset` of a stream, 0 past its end.
double entry(const engine::Floats& values, std::size_t at) {
    return values && at < values->size() ? (*values)[at] : 0;
}

std::size_t strideOr(std::uint32_t stride, std::size_t dense) {
    return stride > 0 ? stride : dense;
}

std::size_t offsetOf(int offset) {
    return static_cast<std::size_t>(std::max(offset, 0));
}

std::size_t vertexCountOf(const SubGeometryVO& part) {
    if (!part.vertexData)
        return 0;
    const std::size_t offset = offsetOf(part.vertexOffset), stride = strideOr(part.vertexStride, 3);
    return part.vertexData->size() > offset ? (part.vertexData->size() - offset + stride - 3) / stride : 0;
}

/// The same text back when it is read as a real of the attribute width, so that a value such as "007" or "0.1" stays
/// a text; zero stays a text as well.
std::optional<double> numberThatReadsBack(const QString& text, bool precise) {
    const double number = parseNumber(text);
    if (std::isnan(number) || number == 0)
        return std::nullopt;
    const double stored = precise ? number : static_cast<double>(static_cast<float>(number));
    if (numberText(stored) != text)
        return std::nullopt;
    return stored;
}

/// One method entry of a material or method block: keys with their types, values and the values at which a key is
/// left out.
struct MethodKey {
    std::uint16_t key;
    std::uint8_t type;
    std::vector<double> value;
    std::optional<std::vector<double>> absentMeans;
};
struct Method {
    std::uint16_t kind;
    std::vector<MethodKey> keys;
};

std::uint8_t clampedByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(toInt(value), 0, 255));
}

} // namespace

/// A sub-geometry of the file: the original vertices it takes (all, in order, when `vertices` is empty) and its
/// indices in its own numbering.
struct LM_AWDEncoder::Part {
    std::vector<std::uint32_t> vertices;
    std::vector<std::uint32_t> indices;
    bool whole = true;
};

/// Builds little-endian bytes, with nested elements whose lengths are filled in when they close.
class SceneBytes {
public:
    template <class T>
    void put(T value) {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        bytes.append(buffer, sizeof(T));
    }
    void u8(unsigned value) { put<std::uint8_t>(static_cast<std::uint8_t>(value)); }
    void u16(unsigned value) { put<std::uint16_t>(static_cast<std::uint16_t>(value)); }
    void u32(std::uint32_t value) { put<std::uint32_t>(value); }
    void number(bool precise, double value) {
        if (precise)
            put<double>(value);
        else
            put<float>(static_cast<float>(value));
    }
    void shortString(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        if (utf8.size() > 0xFFFF)
            throw Error("A name of more than 65535 bytes does not fit a scene file");
        u16(static_cast<unsigned>(utf8.size()));
        bytes.append(utf8);
    }
    void longString(const QByteArray& utf8) {
        u32(static_cast<std::uint32_t>(utf8.size()));
        bytes.append(utf8);
    }

    void begin() {
        _elements.push_back(bytes.size());
        u32(0);
    }
    void end() {
        const qsizetype start = _elements.back();
        _elements.pop_back();
        qToLittleEndian(static_cast<std::uint32_t>(bytes.size() - start - 4), bytes.data() + start);
    }
    void emptyList() { u32(0); }

    QByteArray bytes;

private:
    std::vector<qsizetype> _elements;
};

namespace {

/// The typed entries of one property list, written between `begin` and `end` of the writer.
class Properties {
public:
    Properties(SceneBytes& writer, bool propertyPrecision, bool matrixPrecision)
        : _writer(writer), _property(propertyPrecision), _matrix(matrixPrecision) {
        _writer.begin();
    }
    ~Properties() noexcept(false) { _writer.end(); }

    void real(std::uint16_t key, double value) { reals(key, {value}, _property); }
    void matrixReal(std::uint16_t key, double value) { reals(key, {value}, _matrix); }
    void reals(std::uint16_t key, const std::vector<double>& values, bool precise) {
        head(key, values.size() * (precise ? 8 : 4));
        for (const double value : values)
            _writer.number(precise, value);
    }
    void float32(std::uint16_t key, double value) { reals(key, {value}, false); }
    void u8(std::uint16_t key, unsigned value) {
        head(key, 1);
        _writer.u8(value);
    }
    void u16(std::uint16_t key, unsigned value) {
        head(key, 2);
        _writer.u16(value);
    }
    void u32(std::uint16_t key, std::uint32_t value) {
        head(key, 4);
        _writer.u32(value);
    }
    void i32(std::uint16_t key, int value) {
        head(key, 4);
        _writer.put<std::int32_t>(value);
    }
    void flag(std::uint16_t key, bool value) { u8(key, value ? 1 : 0); }
    void color(std::uint16_t key, std::uint32_t value) { u32(key, value); }
    void text(std::uint16_t key, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        _writer.u16(key);
        _writer.longString(utf8);
    }
    /// A method key by its type code.
    void typed(const MethodKey& entry, bool propertyPrecision) {
        switch (entry.type) {
        case BADDR:
        case COLOR:
        case UINT32: return u32(entry.key, toUint32(entry.value.front()));
        case UINT16: return u16(entry.key, static_cast<unsigned>(std::clamp(toInt(entry.value.front()), 0, 0xFFFF)));
        case UINT8: return u8(entry.key, clampedByte(entry.value.front()));
        case BOOL: return flag(entry.key, entry.value.front() != 0);
        default: return reals(entry.key, entry.value, propertyPrecision);
        }
    }

private:
    void head(std::uint16_t key, std::size_t length) {
        _writer.u16(key);
        _writer.u32(static_cast<std::uint32_t>(length));
    }

    SceneBytes& _writer;
    bool _property;
    bool _matrix;
};

} // namespace

LM_AWDEncoder::LM_AWDEncoder() = default;
LM_AWDEncoder::~LM_AWDEncoder() = default;

bool LM_AWDEncoder::encode(const DocumentModel& document, QByteArray& output, bool useWebRestriction) {
    const GlobalOptionsVO& options = *document.globalOptions();
    _body = std::make_unique<SceneBytes>();
    _blockId = 0;
    _nameSpaceString = options.nameSpace;
    _embedTextures = options.embedTextures || useWebRestriction;
    const std::uint8_t code = options.compression == "DEFLATE" ? DEFLATE : options.compression == "LZMA" ? LZMA : 0;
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
    for (const Collection<AssetVO>& list : assetLists) {
        for (const Ref<AssetVO>& asset : *list)
            registerAsset(asset);
    }

    beginBlock(METADATA);
    {
        Properties metadata(*_blockBody, _propertyPrecision, _matrixPrecision);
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
    for (const Ref<AssetVO>& object : *document.scene())
        encodeChild(object, 0);

    trace("completion of the asset lists");
    for (const Collection<AssetVO>& list : assetLists) {
        for (const Ref<AssetVO>& asset : *list) {
            if (const auto set = as<AnimationSetVO>(asset)) {
                for (const Ref<AnimatorVO>& animator : set->animatorList())
                    blockIdOf(animator);
            }
            blockIdOf(asset);
        }
    }

    const QByteArray body = compressed(_body->bytes, _compression);
    SceneBytes file;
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
    _blockCache.clear();
    _held.clear();
    _parts.clear();
}

void LM_AWDEncoder::registerAsset(const Ref<AssetVO>& given) {
    Ref<AssetVO> asset = given;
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
    _blockCache.try_emplace(asset.get(), -1);
    if (const auto set = as<AnimationSetVO>(asset)) {
        for (const Ref<AnimatorVO>& animator : set->animatorList()) {
            _held.push_back(animator);
            _blockCache.try_emplace(animator.get(), -1);
        }
    }
}

std::uint32_t LM_AWDEncoder::blockIdOf(const Ref<AssetVO>& given) {
    Ref<AssetVO> asset = given;
    if (const auto shared = as<SharedLightVO>(asset))
        asset = shared->linkedAsset();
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
    _blockCache[asset.get()] = id;
    if (id == 0)
        trace("no block for " + asset->toString());
    return id;
}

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

void LM_AWDEncoder::encodeChild(const Ref<AssetVO>& object, std::uint32_t parent) {
    if (object)
        trace(QString("scene object %1 under %2").arg(object->toString()).arg(parent));
    std::uint32_t written = 0;
    bool walked = false;
    if (const auto light = as<LightVO>(object)) {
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
        walked = true;
    } else if (const auto camera = as<CameraVO>(object)) {
        written = encodeCamera(*camera, parent);
    } else if (const auto sky = as<SkyBoxVO>(object)) {
        written = encodeSkyBox(*sky);
    } else if (const auto mesh = as<MeshVO>(object)) {
        if (const Ref<AnimatorVO>& animator = mesh->animator) {
            trace(QString("mesh %1 has the animator %2").arg(mesh->toString(), animator->id), true);
            _animatorToMeshes[animator->id].push_back(mesh);
            if (const Ref<AnimationSetVO>& set = animator->animationSet) {
                _animationSetToMesh[set->id] = mesh;
                for (const Ref<SharedAnimationNodeVO>& node : *set->animations)
                    _animationNodeToMesh[node->id] = mesh;
            }
        }
        written = encodeMesh(*mesh, parent);
        walked = true;
    } else if (const auto wireframe = as<WireframeVO>(object)) {
        written = encodeWireframe(*wireframe, parent);
        walked = true;
    } else if (const auto set = as<SegmentSetVO>(object)) {
        written = encodeSegmentSet(*set, parent);
        walked = true;
    } else if (const auto container = as<ContainerVO>(object)) {
        written = encodeContainer(*container, parent);
        walked = true;
    } else {
        if (object)
            trace("no block for the scene object " + object->toString());
        return;
    }
    _held.push_back(object);
    _blockCache[object.get()] = written;
    if (const auto container = as<ContainerVO>(object); walked && container->children) {
        for (const Ref<AssetVO>& child : *container->children)
            encodeChild(child, written);
    }
}

void LM_AWDEncoder::trace(const QString& line, bool always) const {
    if (always || _debug)
        Log::print("LM_AWDEncoder: " + line);
}

void LM_AWDEncoder::beginBlock(std::uint8_t type, std::uint8_t nameSpace) {
    ++_blockId;
    _blockType = type;
    _body->u32(_blockId);
    _body->u8(nameSpace);
    _body->u8(type);
    _body->u8((_blockCompress > 1 ? BLOCK_LZMA : 0) | (_blockCompress > 0 ? BLOCK_COMPRESSED : 0) |
              (_propertyPrecision ? BLOCK_PROPERTY_PRECISION : 0) |
              (_geometryPrecision ? BLOCK_GEOMETRY_PRECISION : 0) | (_matrixPrecision ? BLOCK_MATRIX_PRECISION : 0));
    _blockBody = std::make_unique<SceneBytes>();
}

std::uint32_t LM_AWDEncoder::finishBlock() {
    const QByteArray data = compressed(_blockBody->bytes, _blockCompress);
    _body->u32(static_cast<std::uint32_t>(data.size()));
    _body->bytes.append(data);
    _blockBody.reset();
    trace(QString("block %1: type %2, %3 bytes").arg(_blockId).arg(_blockType).arg(data.size()));
    return _blockId;
}

void LM_AWDEncoder::writeMatrix(const ObjectVO& object) {
    const engine::Placement placement{
        {valueOr(object.x, 0), valueOr(object.y, 0), valueOr(object.z, 0)},
        {valueOr(object.rotationX, 0), valueOr(object.rotationY, 0), valueOr(object.rotationZ, 0)},
        {valueOr(object.scaleX, 1), valueOr(object.scaleY, 1), valueOr(object.scaleZ, 1)}};
    const engine::Matrix4 matrix = engine::compose(placement);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row)
            _blockBody->number(_matrixPrecision, matrix[column][row]);
    }
}

void LM_AWDEncoder::writeSceneHead(std::uint32_t parent, const ObjectVO& object) {
    _blockBody->u32(parent);
    writeMatrix(object);
    _blockBody->shortString(object.name);
}

void LM_AWDEncoder::writePivotProperties(const ObjectVO& object, std::uint16_t firstKey, bool) {
    Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
    for (const auto& [offset, value] : {std::pair{0, object.pivotX}, {1, object.pivotY}, {2, object.pivotZ}}) {
        if (isSet(value) && value != 0)
            properties.matrixReal(static_cast<std::uint16_t>(firstKey + offset), value);
    }
}

void LM_AWDEncoder::writeExtras(const ObjectVO& object) {
    _blockBody->begin();
    if (object.extras) {
        for (const Ref<ExtraItemVO>& extra : *object.extras) {
            const QString text = extra->value.isNull() ? QString("") : extra->value;
            _blockBody->u8(DOCUMENT_NAMESPACE_ID);
            _blockBody->shortString(extra->name);
            if (const auto number = numberThatReadsBack(text, _attributePrecision)) {
                _blockBody->u8(_attributePrecision ? FLOAT64 : FLOAT32);
                _blockBody->u32(_attributePrecision ? 8 : 4);
                _blockBody->number(_attributePrecision, *number);
            } else if (text == "true" || text == "false") {
                // Read back as a truth value, which gives the same text again; "TRUE" and "False" stay texts.
                _blockBody->u8(BOOL);
                _blockBody->u32(1);
                _blockBody->u8(text == "true" ? 1 : 0);
            } else {
                _blockBody->u8(AWDSTRING);
                _blockBody->longString(text.toUtf8());
            }
        }
    }
    _blockBody->end();
}

std::uint32_t LM_AWDEncoder::encodeContainer(const ContainerVO& container, std::uint32_t parent) {
    beginBlock(CONTAINER);
    writeSceneHead(parent, container);
    writePivotProperties(container);
    writeExtras(container);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeMesh(const MeshVO& mesh, std::uint32_t parent) {
    const std::uint32_t geometry = mesh.geometry ? blockIdOf(mesh.geometry) : 0;
    // One material per sub-geometry of the file: a part that had to be split repeats its material.
    std::vector<std::uint32_t> materials;
    if (mesh.subMeshes) {
        for (const Ref<SubMeshVO>& subMesh : *mesh.subMeshes) {
            const std::uint32_t material = subMesh->material ? blockIdOf(subMesh->material) : 0;
            const std::size_t copies = subMesh->subGeometry && mesh.geometry && mesh.geometry->type == GeometryVO::PLAIN
                                           ? std::max<std::size_t>(partsOf(*subMesh->subGeometry).size(), 1)
                                           : 1;
            materials.insert(materials.end(), copies, material);
        }
    }
    if (materials.size() > 0xFFFF)
        throw Error("A mesh of more than 65535 parts does not fit a scene file");
    beginBlock(MESH);
    writeSceneHead(parent, mesh);
    _blockBody->u32(geometry);
    _blockBody->u16(static_cast<unsigned>(materials.size()));
    for (const std::uint32_t material : materials)
        _blockBody->u32(material);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        for (const auto& [key, value] : {std::pair{1, mesh.pivotX}, {2, mesh.pivotY}, {3, mesh.pivotZ}}) {
            if (isSet(value) && value != 0)
                properties.matrixReal(static_cast<std::uint16_t>(key), value);
        }
        if (!mesh.castsShadows)
            properties.flag(5, false);
    }
    writeExtras(mesh);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeLight(const Ref<LightVO>& light, std::uint32_t parent) {
    const bool directional = light->type == LightVO::DIRECTIONAL;
    beginBlock(LIGHT);
    writeSceneHead(parent, *light);
    _blockBody->u8(directional ? 2 : 1);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        if (light->type == LightVO::POINT) {
            if (light->radius != 90000)
                properties.real(1, light->radius);
            if (light->fallOff != 100000)
                properties.real(2, light->fallOff);
        }
        properties.color(3, light->color);
        properties.real(4, light->specular);
        properties.real(5, light->diffuse);
        properties.color(7, light->ambientColor);
        properties.real(8, light->ambient);
        if (directional) {
            const double elevation = light->elevationAngle * DEGREES_TO_RADIANS,
                         azimuth = light->azimuthAngle * DEGREES_TO_RADIANS;
            properties.matrixReal(21, std::cos(elevation) * std::sin(azimuth));
            properties.matrixReal(22, -std::sin(elevation));
            properties.matrixReal(23, std::cos(elevation) * std::cos(azimuth));
        }
        for (const auto& [key, value] : {std::pair{24, light->pivotX}, {25, light->pivotY}, {26, light->pivotZ}}) {
            if (isSet(value) && value != 0)
                properties.matrixReal(static_cast<std::uint16_t>(key), value);
        }
        if (const ShadowMapperVO* mapper = light->shadowMapper.get(); light->castsShadows && mapper) {
            const auto code = [](double size) { return depthCode(size).value_or(0); };
            if (mapper->type == "NearDirectionalShadowMapper") {
                properties.u8(9, 2);
                if (mapper->depthMapSize != 2048)
                    properties.u8(10, code(mapper->depthMapSize));
                if (mapper->coverage != 0.5)
                    properties.real(11, mapper->coverage);
            } else if (mapper->type == "DirectionalShadowMapper") {
                properties.u8(9, 1);
                if (mapper->depthMapSize != 2048)
                    properties.u8(10, code(mapper->depthMapSize));
            } else if (mapper->type == "CascadeShadowMapper") {
                properties.u8(9, 3);
                if (mapper->depthMapSize != 2048)
                    properties.u8(10, code(mapper->depthMapSize));
                if (mapper->numCascades != 3)
                    properties.u16(12, static_cast<unsigned>(std::clamp(toInt(mapper->numCascades), 0, 0xFFFF)));
            } else if (mapper->type == "CubeMapShadowMapper") {
                properties.u8(9, 4);
                if (mapper->depthMapSizeCube != 512)
                    properties.u8(10, code(mapper->depthMapSizeCube));
            }
        }
    }
    writeExtras(*light);
    const std::uint32_t id = finishBlock();
    _exportedObjects[light->id] = id;
    return id;
}

std::uint32_t LM_AWDEncoder::encodeCommand(const ObjectVO& object, std::uint32_t target, std::uint32_t parent) {
    beginBlock(COMMAND);
    _blockBody->u8(1);
    writeSceneHead(parent, object);
    _blockBody->u16(1);
    _blockBody->u16(1);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        properties.u32(1, target);
    }
    writePivotProperties(object);
    writeExtras(object);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeCamera(const CameraVO& camera, std::uint32_t parent) {
    if (!camera.lens)
        throw Error("A camera without a lens cannot be written");
    const LensVO& lens = *camera.lens;
    beginBlock(CAMERA);
    writeSceneHead(parent, camera);
    _blockBody->u8(0);
    _blockBody->u16(1);
    // A lens of another kind is written as the default perspective lens, so that the block stays readable.
    const std::uint16_t kind = lens.type == "OrthographicLens"            ? ORTHOGRAPHIC
                               : lens.type == "OrthographicOffCenterLens" ? ORTHOGRAPHIC_OFF_CENTER
                                                                          : PERSPECTIVE;
    _blockBody->u16(kind);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        if (kind == ORTHOGRAPHIC_OFF_CENTER) {
            for (const auto& [key, value] :
                 {std::pair{101, lens.minX}, {102, lens.maxX}, {103, lens.minY}, {104, lens.maxY}}) {
                if (isSet(value) && value != 0)
                    properties.real(static_cast<std::uint16_t>(key), value);
            }
        } else if (lens.type == "PerspectiveLens" || kind == ORTHOGRAPHIC) {
            properties.real(101, lens.value);
        }
    }
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        for (const auto& [key, value] : {std::pair{1, camera.pivotX}, {2, camera.pivotY}, {3, camera.pivotZ}}) {
            if (isSet(value) && value != 0)
                properties.matrixReal(static_cast<std::uint16_t>(key), value);
        }
        properties.real(101, lens.near);
        properties.real(102, lens.far);
    }
    writeExtras(camera);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeTextureProjector(const Ref<TextureProjectorVO>& projector, std::uint32_t parent) {
    const std::uint32_t texture = projector->texture ? blockIdOf(projector->texture) : 0;
    beginBlock(TEXTURE_PROJECTOR);
    writeSceneHead(parent, *projector);
    _blockBody->u32(texture);
    _blockBody->number(false, projector->aspectRatio);
    _blockBody->number(false, projector->fov);
    writePivotProperties(*projector);
    writeExtras(*projector);
    const std::uint32_t id = finishBlock();
    _exportedObjects[projector->id] = id;
    return id;
}

std::uint32_t LM_AWDEncoder::encodeSkyBox(const SkyBoxVO& sky) {
    const std::uint32_t cubeMap = sky.cubeMap ? blockIdOf(sky.cubeMap) : 0;
    beginBlock(SKYBOX);
    _blockBody->shortString(sky.name);
    _blockBody->u32(cubeMap);
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

void LM_AWDEncoder::writeOwnTail(const ObjectVO& object, std::uint32_t parent) {
    writeMatrix(object);
    _blockBody->shortString(object.name);
    _blockBody->u32(parent);
    writePivotProperties(object);
    writeExtras(object);
}

std::uint32_t LM_AWDEncoder::encodeSegmentSet(const SegmentSetVO& set, std::uint32_t parent) {
    if (!set.lineSegments)
        throw Error("A segment set without its segment list cannot be written");
    beginBlock(SEGMENT_SET, LM_NAMESPACE_ID);
    _blockBody->u32(static_cast<std::uint32_t>(set.lineSegments->size()));
    for (const Ref<LineSegmentVO>& segment : *set.lineSegments) {
        Properties properties(*_blockBody, false, false);
        const engine::Vector3 start = segment->start.value_or(engine::Vector3()),
                              end = segment->end.value_or(engine::Vector3());
        for (int axis = 0; axis < 3; ++axis)
            properties.float32(static_cast<std::uint16_t>(1 + axis), start[axis]);
        for (int axis = 0; axis < 3; ++axis)
            properties.float32(static_cast<std::uint16_t>(4 + axis), end[axis]);
        properties.color(7, segment->startColor);
        properties.color(8, segment->endColor);
        properties.float32(9, segment->thickness);
    }
    writeOwnTail(set, parent);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeWireframe(const WireframeVO& wireframe, std::uint32_t parent) {
    beginBlock(WIREFRAME, LM_NAMESPACE_ID);
    _blockBody->u16(wireframe.type);
    {
        Properties keys(*_blockBody, false, false);
        const auto count = [](std::uint32_t value) { return std::min<std::uint32_t>(value, 0xFFFF); };
        switch (wireframe.type) {
        case WireframeVO::TYPE_CUBE:
            keys.float32(1, wireframe.width), keys.float32(2, wireframe.height), keys.float32(3, wireframe.depth);
            keys.color(4, wireframe.color), keys.float32(5, wireframe.thickness);
            break;
        case WireframeVO::TYPE_CYLINDER:
            keys.float32(1, wireframe.topRadius), keys.float32(2, wireframe.bottomRadius);
            keys.float32(3, wireframe.height), keys.u16(4, count(wireframe.segmentsW));
            keys.u16(5, count(wireframe.segmentsH)), keys.color(6, wireframe.color);
            keys.float32(7, wireframe.thickness);
            break;
        case WireframeVO::TYPE_PLANE:
            keys.float32(1, wireframe.width), keys.float32(2, wireframe.height);
            keys.u16(3, count(wireframe.segmentsW)), keys.u16(4, count(wireframe.segmentsH));
            keys.color(5, wireframe.color), keys.float32(6, wireframe.thickness);
            keys.text(7, wireframe.orientation);
            break;
        case WireframeVO::TYPE_POLYGON:
            keys.float32(1, wireframe.radius), keys.i32(2, wireframe.sides), keys.color(3, wireframe.color);
            keys.float32(4, wireframe.thickness), keys.text(5, wireframe.orientation);
            break;
        case WireframeVO::TYPE_SPHERE:
            keys.float32(1, wireframe.radius), keys.u16(2, count(wireframe.segmentsW));
            keys.u16(3, count(wireframe.segmentsH)), keys.color(4, wireframe.color);
            keys.float32(5, wireframe.thickness);
            break;
        case WireframeVO::TYPE_TETRAHEDRON:
            keys.float32(1, wireframe.width), keys.float32(2, wireframe.height), keys.color(3, wireframe.color);
            keys.float32(4, wireframe.thickness), keys.text(5, wireframe.orientation);
            break;
        default: break;
        }
    }
    writeOwnTail(wireframe, parent);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeLightPicker(const LightPickerVO& picker) {
    if (!picker.lights)
        throw Error("A light picker without its light list cannot be written");
    std::vector<std::uint32_t> lights;
    for (const Ref<SharedLightVO>& light : *picker.lights)
        lights.push_back(blockIdOf(light));
    beginBlock(LIGHT_PICKER);
    _blockBody->shortString(picker.name);
    _blockBody->u16(static_cast<unsigned>(std::min<std::size_t>(lights.size(), 0xFFFF)));
    for (std::size_t index = 0; index < lights.size() && index < 0xFFFF; ++index)
        _blockBody->u32(lights[index]);
    _blockBody->emptyList();
    return finishBlock();
}

const std::vector<LM_AWDEncoder::Part>& LM_AWDEncoder::partsOf(const SubGeometryVO& subGeometry) {
    if (const auto known = _parts.find(&subGeometry); known != _parts.end())
        return known->second;
    std::vector<Part>& parts = _parts[&subGeometry];
    const std::size_t vertices = vertexCountOf(subGeometry);
    if (vertices <= MAX_VERTICES_PER_PART) {
        parts.push_back({});
        return parts;
    }
    // Too many vertices for 16-bit indices: cut the triangles into runs that use at most that many vertices each.
    static constexpr std::uint32_t UNUSED = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> local(vertices, UNUSED);
    const std::vector<std::uint32_t> noIndices;
    const std::vector<std::uint32_t>& indices = subGeometry.indexData ? *subGeometry.indexData : noIndices;
    Part current{.whole = false};
    const auto close = [&] {
        for (const std::uint32_t vertex : current.vertices)
            local[vertex] = UNUSED;
        parts.push_back(std::exchange(current, Part{.whole = false}));
    };
    for (std::size_t triangle = 0; triangle + 2 < indices.size(); triangle += 3) {
        const std::array<std::uint32_t, 3> corners{indices[triangle], indices[triangle + 1], indices[triangle + 2]};
        if (std::ranges::any_of(corners, [&](std::uint32_t vertex) { return vertex >= vertices; }))
            continue;
        const auto fresh =
            std::ranges::count_if(corners, [&](std::uint32_t vertex) { return local[vertex] == UNUSED; });
        if (current.vertices.size() + std::size_t(fresh) > MAX_VERTICES_PER_PART)
            close();
        for (const std::uint32_t vertex : corners) {
            if (local[vertex] == UNUSED) {
                local[vertex] = static_cast<std::uint32_t>(current.vertices.size());
                current.vertices.push_back(vertex);
            }
            current.indices.push_back(local[vertex]);
        }
    }
    if (!current.indices.empty() || parts.empty())
        close();
    return parts;
}

std::uint32_t LM_AWDEncoder::encodeGeometry(const GeometryVO& geometry) {
    return geometry.type == GeometryVO::PLAIN ? encodeTriangleGeometry(geometry) : encodePrimitive(geometry);
}

std::uint32_t LM_AWDEncoder::encodeTriangleGeometry(const GeometryVO& geometry) {
    std::vector<std::pair<const SubGeometryVO*, const Part*>> parts;
    if (geometry.subGeometries) {
        for (const Ref<SubGeometryVO>& subGeometry : *geometry.subGeometries) {
            for (const Part& part : partsOf(*subGeometry))
                parts.emplace_back(subGeometry.get(), &part);
        }
    }
    if (parts.size() > 0xFFFF)
        throw Error("A geometry of more than 65535 parts does not fit a scene file");
    beginBlock(TRIANGLE_GEOMETRY);
    _blockBody->shortString(geometry.name);
    _blockBody->u16(static_cast<unsigned>(parts.size()));
    {
        Properties properties(*_blockBody, _geometryPrecision, _matrixPrecision);
        if (geometry.scaleU != 1)
            properties.reals(1, {geometry.scaleU}, _geometryPrecision);
        if (geometry.scaleV != 1)
            properties.reals(2, {geometry.scaleV}, _geometryPrecision);
    }
    const std::uint8_t numberType = _geometryPrecision ? FLOAT64 : FLOAT32;
    for (const auto& [source, part] : parts) {
        const SubGeometryVO& sub = *source;
        const std::size_t vertexCount = part->whole ? vertexCountOf(sub) : part->vertices.size();
        const auto original = [&](std::size_t vertex) { return part->whole ? vertex : part->vertices[vertex]; };
        const auto stream = [&](std::uint8_t type, std::uint8_t dataType, auto writeValues) {
            _blockBody->u8(type);
            _blockBody->u8(dataType);
            _blockBody->begin();
            writeValues();
            _blockBody->end();
        };
        const auto perVertex = [&](const engine::Floats& data, int offset, std::uint32_t stride, std::size_t dense,
                                   std::size_t count, auto transform) {
            const std::size_t first = offsetOf(offset), step = strideOr(stride, dense);
            for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
                const std::size_t at = first + original(vertex) * step;
                for (std::size_t value = 0; value < count; ++value)
                    _blockBody->number(_geometryPrecision, transform(value, entry(data, at + value)));
            }
        };
        const auto same = [](std::size_t, double value) { return value; };

        _blockBody->begin();
        {
            Properties properties(*_blockBody, _geometryPrecision, _matrixPrecision);
            if (sub.scaleU != 1)
                properties.reals(1, {sub.scaleU}, _geometryPrecision);
            if (sub.scaleV != 1)
                properties.reals(2, {sub.scaleV}, _geometryPrecision);
        }
        if (sub.vertexData)
            stream(1, numberType, [&] { perVertex(sub.vertexData, sub.vertexOffset, sub.vertexStride, 3, 3, same); });
        if (sub.indexData) {
            stream(2, UINT16, [&] {
                const std::vector<std::uint32_t>& indices = part->whole ? *sub.indexData : part->indices;
                for (const std::uint32_t index : indices)
                    _blockBody->u16(index);
            });
        }
        if (sub.UVData) {
            const double u = 1 / orOne(sub.scaleU), v = 1 / orOne(sub.scaleV);
            stream(3, numberType, [&] {
                perVertex(sub.UVData, sub.UVOffset, sub.UVStride, 2, 2,
                          [&](std::size_t axis, double value) { return value * (axis == 0 ? u : v); });
            });
        }
        if (sub.vertexNormalData && !sub.autoDerivedNormals) {
            stream(4, numberType, [&] {
                perVertex(sub.vertexNormalData, sub.vertexNormalOffset, sub.vertexNormalStride, 3, 3, same);
            });
        }
        const std::size_t joints =
            sub.jointWeightsData && vertexCountOf(sub) > 0 ? sub.jointWeightsData->size() / vertexCountOf(sub) : 0;
        if (sub.jointIndexData && joints > 0) {
            stream(6, numberType, [&] {
                for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
                    for (std::size_t joint = 0; joint < joints; ++joint)
                        _blockBody->u16(static_cast<unsigned>(std::clamp(
                            toInt(entry(sub.jointIndexData, original(vertex) * joints + joint) / 3), 0, 0xFFFF)));
                }
            });
        }
        if (sub.jointWeightsData && joints > 0) {
            stream(7, numberType, [&] {
                for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
                    for (std::size_t joint = 0; joint < joints; ++joint)
                        _blockBody->number(_geometryPrecision,
                                           entry(sub.jointWeightsData, original(vertex) * joints + joint));
                }
            });
        }
        _blockBody->end();
        _blockBody->emptyList();
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodePrimitive(const GeometryVO& geometry) {
    static const std::array<std::pair<const char*, PrimitiveKind>, 7> kinds{{{"PlaneGeometry", PLANE},
                                                                             {"CubeGeometry", BOX},
                                                                             {"SphereGeometry", SPHERE},
                                                                             {"CylinderGeometry", CYLINDER},
                                                                             {"ConeGeometry", CONE},
                                                                             {"CapsuleGeometry", CAPSULE},
                                                                             {"TorusGeometry", TORUS}}};
    const auto kind = std::ranges::find_if(kinds, [&](const auto& each) { return geometry.type == each.first; });
    if (kind == kinds.end())
        return 0; // an unknown primitive would leave the block unreadable; no block refers to nothing
    beginBlock(PRIMITIVE_GEOMETRY);
    _blockBody->shortString(geometry.name);
    _blockBody->u8(kind->second);
    {
        Properties keys(*_blockBody, _geometryPrecision, _matrixPrecision);
        const auto real = [&](std::uint16_t key, double value, double absent) {
            if (isSet(value) && value != absent)
                keys.reals(key, {value}, _geometryPrecision);
        };
        const auto count = [&](std::uint16_t key, double value, double absent) {
            if (isSet(value) && value != absent)
                keys.u16(key, static_cast<unsigned>(std::clamp(toInt(value), 0, 0xFFFF)));
        };
        const auto onlyFalse = [&](std::uint16_t key, bool value) {
            if (!value)
                keys.flag(key, false);
        };
        switch (kind->second) {
        case PLANE:
            real(101, geometry.width, 100), real(102, geometry.height, 100);
            count(301, geometry.segmentsW, 1), count(302, geometry.segmentsH, 1);
            onlyFalse(701, geometry.yUp), onlyFalse(702, geometry.doubleSided);
            break;
        case BOX:
            real(101, geometry.width, 100), real(102, geometry.height, 100), real(103, geometry.depth, 100);
            count(301, geometry.segmentsW, 1), count(302, geometry.segmentsH, 1), count(303, geometry.segmentsD, 1);
            onlyFalse(701, geometry.tile6);
            break;
        case SPHERE:
            real(101, geometry.radius, 50), count(301, geometry.segmentsSW, 16), count(302, geometry.segmentsSH, 12);
            onlyFalse(701, geometry.yUp);
            break;
        case CYLINDER:
            real(101, geometry.topRadius, 50), real(102, geometry.bottomRadius, 50), real(103, geometry.height, 100);
            count(301, geometry.segmentsR, 16), count(302, geometry.segmentsH, 1);
            onlyFalse(701, geometry.topClosed), onlyFalse(702, geometry.bottomClosed), onlyFalse(703, geometry.yUp);
            break;
        case CONE:
            real(101, geometry.radius, 50), real(102, geometry.height, 100);
            count(301, geometry.segmentsR, 16), count(302, geometry.segmentsH, 1);
            onlyFalse(701, geometry.bottomClosed), onlyFalse(702, geometry.yUp);
            break;
        case CAPSULE:
            real(101, geometry.radius, 50), real(102, geometry.height, 100);
            count(301, geometry.segmentsR, 16), count(302, geometry.segmentsC, 12), onlyFalse(701, geometry.yUp);
            break;
        case TORUS:
            real(101, geometry.radius, 50), real(102, geometry.tubeRadius, 50);
            count(301, geometry.segmentsR, 16), count(302, geometry.segmentsT, 8), onlyFalse(701, geometry.yUp);
            break;
        }
        real(110, geometry.scaleU, 1);
        real(111, geometry.scaleV, 1);
    }
    _blockBody->emptyList();
    return finishBlock();
}

namespace {

MethodKey reference(std::uint16_t key, std::uint32_t id) {
    return {key, BADDR, {double(id)}, std::nullopt};
}
MethodKey real(std::uint16_t key, double value, double absent) {
    return {key, FLOAT32, {value}, std::vector<double>{absent}};
}
MethodKey byte(std::uint16_t key, double value, double absent) {
    return {key, UINT8, {value}, std::vector<double>{absent}};
}
MethodKey color(std::uint16_t key, Rgb value, Rgb absent) {
    return {key, COLOR, {double(value)}, std::vector<double>{double(absent)}};
}
MethodKey flag(std::uint16_t key, bool value, bool absent) {
    return {key, BOOL, {value ? 1.0 : 0.0}, std::vector<double>{absent ? 1.0 : 0.0}};
}

/// A key is left out at its absent value; a list is written whole when any of its numbers differs.
void writeMethodKeys(SceneBytes& bytes, const Method& method, bool propertyPrecision, bool matrixPrecision) {
    Properties properties(bytes, propertyPrecision, matrixPrecision);
    for (const MethodKey& key : method.keys) {
        if (key.absentMeans && std::ranges::equal(key.value, *key.absentMeans))
            continue;
        properties.typed(key, propertyPrecision);
    }
}

bool isKind(const Ref<ShadingMethodVO>& method, const char* kind) {
    return method && method->type == QLatin1String(kind);
}

/// The code of a light-map blend mode: only "add" and "multiply" are drawn, so every other mode is written as
/// "multiply".
std::uint8_t lightMapBlend(const QString& mode) {
    const std::uint8_t code = blendCode(mode).value_or(0);
    return code == 1 || code == 10 ? code : 10;
}

} // namespace

std::uint32_t LM_AWDEncoder::encodeMaterial(const MaterialVO& material) {
    std::vector<Method> methods;
    const auto wrapped = [&](const Ref<ShadingMethodVO>& method, auto& self) -> void {
        if (!method)
            return;
        const ShadingMethodVO& m = *method;
        const auto base = [&] {
            if (m.baseMethod)
                self(m.baseMethod, self);
        };
        if (m.type == "LightMapDiffuseMethod") {
            base();
            const std::uint32_t texture = m.texture ? blockIdOf(m.texture) : 0;
            methods.push_back({54, {byte(401, lightMapBlend(m.blendMode), 10), reference(1, texture)}});
        } else if (m.type == "CelDiffuseMethod") {
            base();
            methods.push_back({55, {byte(401, m.value, 3), real(101, m.smoothness, 0.1)}});
        } else if (m.type == "SubsurfaceScatteringDiffuseMethod") {
            base();
            methods.push_back(
                {56,
                 {real(101, m.scattering, 0.2), real(102, m.translucency, 1), color(601, m.scatterColor, 0xFFFFFF)}});
        } else if (m.type == "WrapDiffuseMethod") {
            methods.push_back({53, {real(101, m.value, 0.5)}});
        } else if (m.type == "GradientDiffuseMethod") {
            methods.push_back({52, {reference(1, m.texture ? blockIdOf(m.texture) : 0)}});
        } else if (m.type == "CelSpecularMethod") {
            base();
            methods.push_back({103, {real(101, m.value, 0.5), real(102, m.smoothness, 0.1)}});
        } else if (m.type == "FresnelSpecularMethod") {
            base();
            methods.push_back(
                {104, {flag(701, m.basedOnSurface, true), real(101, m.fresnelPower, 0.5), real(102, m.value, 0.1)}});
        } else if (m.type == "AnisotropicSpecularMethod") {
            methods.push_back({101, {}});
        } else if (m.type == "PhongSpecularMethod") {
            methods.push_back({102, {}});
        }
    };
    wrapped(material.diffuseMethod, wrapped);
    wrapped(material.specularMethod, wrapped);
    if (isKind(material.ambientMethod, "EnvMapAmbientMethod"))
        methods.push_back(
            {1, {reference(1, material.ambientMethod->envMap ? blockIdOf(material.ambientMethod->envMap) : 0)}});
    if (isKind(material.normalMethod, "SimpleWaterNormalMethod"))
        methods.push_back(
            {152, {reference(1, material.normalMethod->texture ? blockIdOf(material.normalMethod->texture) : 0)}});
    if (material.shadowMethod)
        methods.push_back({998, {reference(1, blockIdOf(material.shadowMethod))}});
    for (const Ref<SharedEffectVO>& effect : *material.effectMethods)
        methods.push_back({999, {reference(1, encodeEffectMethod(*effect))}});

    const auto idOf = [&](const auto& texture) { return texture ? blockIdOf(texture) : 0u; };
    const std::uint32_t diffuse = idOf(material.diffuseTexture), ambient = idOf(material.ambientTexture),
                        normal = idOf(material.normalTexture), specular = idOf(material.specularTexture),
                        picker = idOf(material.lightPicker);
    const bool textured = material.diffuseTexture || material.ambientTexture;
    const bool singlePass = material.type == MaterialVO::SINGLEPASS;
    if (methods.size() > 0xFF)
        throw Error("A material of more than 255 methods does not fit a scene file");

    beginBlock(MATERIAL);
    _blockBody->shortString(material.name);
    _blockBody->u8(textured ? 2 : 1);
    _blockBody->u8(static_cast<unsigned>(methods.size()));
    {
        Properties keys(*_blockBody, _propertyPrecision, _matrixPrecision);
        if (!textured && material.diffuseColor != 0xCCCCCC)
            keys.color(1, material.diffuseColor);
        if (diffuse > 0)
            keys.u32(2, diffuse);
        if (normal > 0)
            keys.u32(3, normal);
        if (!singlePass)
            keys.u8(4, 1);
        if (!material.smooth)
            keys.flag(5, false);
        if (!material.mipmap)
            keys.flag(6, false);
        if (material.bothSides)
            keys.flag(7, true);
        if (material.alphaPremultiplied)
            keys.flag(8, true);
        if (const auto code = blendCode(material.blendMode);
            code && (*code == 1 || *code == 2 || *code == 8 || *code == 10))
            keys.u8(9, *code);
        if (singlePass && isSet(material.alpha) && material.alpha != 1)
            keys.real(10, material.alpha);
        if (singlePass && material.alphaBlending)
            keys.flag(11, true);
        if (material.alphaThreshold > 0)
            keys.real(12, material.alphaThreshold);
        if (material.repeat)
            keys.flag(13, true);
        if (isSet(material.ambientLevel) && material.ambientLevel != 1)
            keys.real(15, material.ambientLevel);
        keys.color(16, material.ambientColor);
        if (ambient > 0)
            keys.u32(17, ambient);
        keys.real(18, material.specularLevel);
        keys.real(19, material.specularGloss);
        keys.color(20, material.specularColor);
        if (specular > 0)
            keys.u32(21, specular);
        if (picker > 0)
            keys.u32(22, picker);
    }
    for (const Method& method : methods) {
        _blockBody->u16(method.kind);
        writeMethodKeys(*_blockBody, method, _propertyPrecision, _matrixPrecision);
        _blockBody->emptyList();
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::pair<QByteArray, bool> LM_AWDEncoder::_encodeBitmap(const QImage& bitmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool transparent = bitmap.hasAlphaChannel();
    bitmap.save(&buffer, transparent ? "PNG" : "JPEG", transparent ? -1 : 80);
    return {bytes, transparent};
}

QString LM_AWDEncoder::externalPath(const QString& name, const QImage& bitmap, const QString& faceSuffix) {
    QString file = name.mid(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    const QString extension = bitmap.hasAlphaChannel() ? "png" : "jpg";
    if (!file.toLower().endsWith("." + extension))
        file += (faceSuffix.isEmpty() ? QString(".") : faceSuffix) + extension;
    if (const qsizetype space = file.indexOf(' '); space >= 0)
        file.replace(space, 1, "%20");
    return "textures/" + file;
}

std::uint32_t LM_AWDEncoder::encodeTexture(const TextureVO& texture) {
    beginBlock(TEXTURE);
    _blockBody->shortString(texture.name);
    _blockBody->u8(_embedTextures ? 1 : 0);
    _blockBody->longString(_embedTextures ? _encodeBitmap(texture.bitmapData).first
                                          : externalPath(texture.name, texture.bitmapData).toUtf8());
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeCubeTexture(const CubeTextureVO& texture) {
    static const std::array<const char*, 6> suffixes{"_posX.", "_negX.", "_posY.", "_negY.", "_posZ.", "_negZ."};
    beginBlock(CUBE_TEXTURE);
    _blockBody->u8(_embedTextures ? 1 : 0);
    _blockBody->shortString(texture.name);
    const auto faces = texture.faces();
    for (std::size_t face = 0; face < faces.size(); ++face) {
        _blockBody->longString(_embedTextures ? _encodeBitmap(*faces[face]).first
                                              : externalPath(texture.name, *faces[face], suffixes[face]).toUtf8());
    }
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeEffectMethod(const EffectVO& effect) {
    const auto idOf = [&](const auto& asset) { return asset ? blockIdOf(asset) : 0u; };
    Method method{0, {}};
    const QString& type = effect.type;
    if (type == "ColorMatrixMethod") {
        const auto matrix = effect.colorMatrix();
        method = {401,
                  {{101, FLOAT32, std::vector<double>(matrix.begin(), matrix.end()),
                    std::vector<double>{0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}};
    } else if (type == "ColorTransformMethod") {
        // Each offset has one byte: beyond 0 to 255 it is held at the nearer end, not spilled into its neighbour.
        const std::uint32_t offsets = std::uint32_t(clampedByte(effect.aO)) << 24 |
                                      std::uint32_t(clampedByte(effect.rO)) << 16 |
                                      std::uint32_t(clampedByte(effect.gO)) << 8 | clampedByte(effect.bO);
        method = {402,
                  {real(101, effect.a, 1),
                   real(102, effect.r, 1),
                   real(103, effect.g, 1),
                   real(104, effect.b, 1),
                   {601, COLOR, {double(offsets)}, std::vector<double>{0}}}};
    } else if (type == "EnvMapMethod") {
        const std::uint32_t cube = idOf(effect.cubeTexture), mask = idOf(effect.texture);
        method = {403,
                  {reference(1, cube), real(101, effect.alpha, 1), {2, BADDR, {double(mask)}, std::vector<double>{0}}}};
    } else if (type == "LightMapMethod") {
        const std::uint32_t texture = idOf(effect.texture);
        method = {404, {byte(401, blendCode(effect.mode).value_or(0), 10), reference(1, texture)}};
    } else if (type == "ProjectiveTextureMethod") {
        const std::uint32_t projector = idOf(effect.textureProjector);
        method = {405, {reference(1, projector), byte(401, blendCode(effect.mode).value_or(0), 10)}};
    } else if (type == "RimLightMethod") {
        method = {406,
                  {color(601, effect.color, 0xFFFFFF), real(101, effect.strength, 0.4), real(102, effect.power, 2)}};
    } else if (type == "AlphaMaskMethod") {
        const std::uint32_t texture = idOf(effect.texture);
        method = {407, {flag(701, effect.useSecondaryUV, false), reference(1, texture)}};
    } else if (type == "RefractionEnvMapMethod") {
        const std::uint32_t cube = idOf(effect.cubeTexture);
        idOf(effect.texture);
        method = {408,
                  {reference(1, cube), real(101, effect.refraction, 0.1), real(102, effect.r, 0.01),
                   real(103, effect.g, 0.01), real(104, effect.b, 0.01), real(105, effect.alpha, 1)}};
    } else if (type == "OutlineMethod") {
        method = {409,
                  {color(601, effect.color, 0), real(101, effect.size, 1), flag(701, effect.showInnerLines, true),
                   flag(702, effect.dedicatedMesh, false)}};
    } else if (type == "FresnelEnvMapMethod") {
        const std::uint32_t cube = idOf(effect.cubeTexture);
        method = {410, {reference(1, cube), real(101, effect.alpha, 1)}};
    } else if (type == "FogMethod") {
        method = {411,
                  {real(101, effect.minDistance, 0), real(102, effect.maxDistance, 1000),
                   color(601, effect.color, 0x808080)}};
    } else {
        return 0;
    }
    beginBlock(EFFECT_METHOD);
    _blockBody->shortString(effect.name);
    _blockBody->u16(method.kind);
    writeMethodKeys(*_blockBody, method, _propertyPrecision, _matrixPrecision);
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeShadowMethod(const Ref<ShadowMethodVO>& shadow) {
    const auto mapped = _shadowMethodsToLights.find(shadow.get());
    const std::uint32_t light = mapped != _shadowMethodsToLights.end() ? blockIdOf(mapped->second) : 0;
    if (mapped == _shadowMethodsToLights.end())
        trace("unexpected error, could not find light for Shadowmethod", true);
    Method method{0, {}};
    const QString& type = shadow->type;
    if (type == ShadowMethodVO::FILTERED_SHADOW_MAP_METHOD || type == ShadowMethodVO::HARD_SHADOW_MAP_METHOD) {
        method = {std::uint16_t(type == ShadowMethodVO::FILTERED_SHADOW_MAP_METHOD ? 1101 : 1104),
                  {real(101, shadow->alpha, 1), real(102, shadow->epsilon, 0.002)}};
    } else if (type == ShadowMethodVO::DITHERED_SHADOW_MAP_METHOD || type == ShadowMethodVO::SOFT_SHADOW_MAP_METHOD) {
        method = {std::uint16_t(type == ShadowMethodVO::DITHERED_SHADOW_MAP_METHOD ? 1102 : 1103),
                  {real(101, shadow->alpha, 1),
                   real(102, shadow->epsilon, 0.002),
                   {201, UINT32, {shadow->samples}, std::vector<double>{5}},
                   real(103, shadow->range, 1)}};
    } else if (type == ShadowMethodVO::CASCADE_SHADOW_MAP_METHOD || type == ShadowMethodVO::NEAR_SHADOW_MAP_METHOD) {
        const std::uint32_t base = shadow->baseMethod ? blockIdOf(shadow->baseMethod) : 0;
        method = {std::uint16_t(type == ShadowMethodVO::CASCADE_SHADOW_MAP_METHOD ? 1001 : 1002), {reference(1, base)}};
    } else {
        return 0;
    }
    beginBlock(SHADOW_METHOD);
    _blockBody->shortString(shadow->name);
    _blockBody->u32(light);
    _blockBody->u16(method.kind);
    writeMethodKeys(*_blockBody, method, _propertyPrecision, _matrixPrecision);
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeSkeleton(const SkeletonVO& skeleton) {
    const std::size_t count = skeleton.joints ? std::min<std::size_t>(skeleton.joints->size(), 0xFFFF) : 0;
    beginBlock(SKELETON);
    _blockBody->shortString(skeleton.name);
    _blockBody->u16(static_cast<unsigned>(count));
    _blockBody->emptyList();
    for (std::size_t index = 0; index < count; ++index) {
        const engine::SkeletonJoint& joint = *(*skeleton.joints)[index];
        _blockBody->u16(static_cast<unsigned>(index));
        _blockBody->u16(static_cast<unsigned>(std::clamp(joint.parentIndex + 1, 0, 0xFFFF)));
        _blockBody->shortString(joint.name);
        for (const int at : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14})
            _blockBody->number(_matrixPrecision, joint.inverseBindPose[std::size_t(at)]);
        _blockBody->emptyList();
        _blockBody->emptyList();
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeSkeletonPose(const SkeletonPoseVO& pose) {
    const std::size_t count = std::min<std::size_t>(pose.jointTransforms->size(), 0xFFFF);
    beginBlock(SKELETON_POSE);
    _blockBody->shortString(pose.name);
    _blockBody->u16(static_cast<unsigned>(count));
    _blockBody->emptyList();
    for (std::size_t index = 0; index < count; ++index) {
        _blockBody->u8(1);
        const engine::Matrix4& matrix = (*pose.jointTransforms)[index];
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row)
                _blockBody->number(_matrixPrecision, matrix[column][row]);
        }
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeAnimation(const AnimationNodeVO& node) {
    const std::size_t frames = std::min<std::size_t>(node.animationPoses->size(), 0xFFFF);
    const auto duration = [&](std::size_t frame) {
        const double value = frame < node.frameDurations->size() ? (*node.frameDurations)[frame] : 0;
        return static_cast<unsigned>(std::clamp(toInt(value), 0, 0xFFFF));
    };
    if (node.type == "SkeletonClipNode") {
        std::vector<std::uint32_t> poses;
        for (std::size_t frame = 0; frame < frames; ++frame)
            poses.push_back(blockIdOf(as<AssetVO>((*node.animationPoses)[frame])));
        beginBlock(SKELETON_ANIMATION);
        _blockBody->shortString(node.name);
        _blockBody->u16(static_cast<unsigned>(frames));
        _blockBody->emptyList();
        for (std::size_t frame = 0; frame < frames; ++frame) {
            _blockBody->u32(poses[frame]);
            _blockBody->u16(duration(frame));
        }
        _blockBody->emptyList();
        return finishBlock();
    }
    if (node.type != "VertexClipNode")
        return 0;
    if (frames == 0)
        throw Error("A vertex animation without frames cannot be written");
    std::uint32_t geometry = 0;
    if (const auto mesh = _animationNodeToMesh.find(node.id); mesh != _animationNodeToMesh.end()) {
        if (const auto known = _blockCache.find(mesh->second.get()); known != _blockCache.end() && known->second > 0)
            geometry = mesh->second->geometry ? blockIdOf(mesh->second->geometry) : 0;
    }
    const auto frameGeometry = [&](std::size_t frame) {
        return std::dynamic_pointer_cast<engine::Geometry>((*node.animationPoses)[frame]);
    };
    const Ref<engine::Geometry> first = frameGeometry(0);
    const std::size_t parts = first ? std::min<std::size_t>(first->subGeometries().size(), 0xFFFF) : 0;
    beginBlock(VERTEX_ANIMATION);
    _blockBody->shortString(node.name);
    _blockBody->u32(geometry);
    _blockBody->u16(static_cast<unsigned>(frames));
    _blockBody->u16(static_cast<unsigned>(parts));
    _blockBody->u16(1);
    _blockBody->u16(1);
    _blockBody->emptyList();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        _blockBody->u16(duration(frame));
        const Ref<engine::Geometry> pose = frameGeometry(frame);
        for (std::size_t part = 0; part < parts; ++part) {
            _blockBody->begin();
            if (pose && part < pose->subGeometries().size()) {
                if (const engine::Floats& positions = pose->subGeometries()[part]->positions()) {
                    for (const float value : *positions)
                        _blockBody->number(_geometryPrecision, value);
                }
            }
            _blockBody->end();
        }
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeAnimationSet(const AnimationSetVO& set) {
    std::vector<std::uint32_t> nodes;
    for (const Ref<SharedAnimationNodeVO>& node : *set.animations)
        nodes.push_back(blockIdOf(node));
    nodes.resize(std::min<std::size_t>(nodes.size(), 0xFFFF));
    beginBlock(ANIMATION_SET);
    _blockBody->shortString(set.name);
    _blockBody->u16(static_cast<unsigned>(nodes.size()));
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        const auto mesh = _animationSetToMesh.find(set.id);
        if (set.type == "SkeletonAnimationSet" && mesh != _animationSetToMesh.end())
            properties.u16(1, std::min<std::uint32_t>(mesh->second->jointsPerVertex, 0xFFFF));
    }
    for (const std::uint32_t node : nodes)
        _blockBody->u32(node);
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeAnimator(const AnimatorVO& animator) {
    const bool skeletal = animator.type == "SkeletonAnimator";
    if (!skeletal && animator.type != "VertexAnimator") {
        trace("can not export unsupported Animation-Type", true);
        return 0;
    }
    const std::uint32_t set = animator.animationSet ? blockIdOf(animator.animationSet) : 0;
    std::vector<std::uint32_t> meshes;
    if (const auto known = _animatorToMeshes.find(animator.id); known != _animatorToMeshes.end()) {
        for (const Ref<MeshVO>& mesh : known->second) {
            const auto record = _blockCache.find(mesh.get());
            meshes.push_back(record != _blockCache.end() && record->second > 0 ? std::uint32_t(record->second) : 0);
        }
    }
    meshes.resize(std::min<std::size_t>(meshes.size(), 0xFFFF));
    QStringList meshIds;
    for (const std::uint32_t mesh : meshes)
        meshIds << QString::number(mesh);
    trace(QString("animator %1 drives the mesh blocks [%2]").arg(animator.id, meshIds.join(", ")), true);
    const std::uint32_t skeleton = skeletal && animator.skeleton ? blockIdOf(animator.skeleton) : 0;
    beginBlock(ANIMATOR);
    _blockBody->shortString(animator.name);
    _blockBody->u16(skeletal ? 1 : 2);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        if (skeletal)
            properties.u32(1, skeleton);
    }
    _blockBody->u32(set);
    _blockBody->u16(static_cast<unsigned>(meshes.size()));
    for (const std::uint32_t mesh : meshes)
        _blockBody->u32(mesh);
    _blockBody->u16(0);
    _blockBody->u8(0);
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

} // namespace lm::scene
