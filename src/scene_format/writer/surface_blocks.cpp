/*
 * Turns materials, textures, cube textures, effect methods and shadow methods into blocks of the
 * scene file. The material, effect and shadow encoders first collect method entries and the ids of
 * the blocks they refer to, and only then call `beginBlock`, fill the shared `_blockBody` and
 * return what `finishBlock` gives. That order matters because encoding a material's effects opens
 * and finishes blocks of its own. Method entries are held as typed keys with an optional absent
 * value, and `writeMethodKeys` decides at writing time which of them reach the file.
 */
#include "scene_format/writer/scene_bytes.h"

#include "platform/codec/images.h"

namespace lm::scene {

using namespace awd;

namespace {

// Has no absent value, so the key is written even when the id is 0. A double holds every 32-bit id
// exactly, so nothing is lost before `typed` turns it back.
MethodKey reference(std::uint16_t key, std::uint32_t id) {
    return {key, BADDR, {double(id)}, std::nullopt};
}
// FLOAT32 has no case of its own in `typed`, so it takes the default branch: 8 bytes when the
// property precision is on, otherwise 4.
MethodKey real(std::uint16_t key, double value, double absent) {
    return {key, FLOAT32, {value}, std::vector<double>{absent}};
}
// The absent value is compared with the number as given; clamping to 0 to 255 comes later, in
// `typed`. A value of 300 is therefore written as 255.
MethodKey byte(std::uint16_t key, double value, double absent) {
    return {key, UINT8, {value}, std::vector<double>{absent}};
}
MethodKey color(std::uint16_t key, Rgb value, Rgb absent) {
    return {key, COLOR, {double(value)}, std::vector<double>{double(absent)}};
}
// The flag is held as 1 or 0 so that it can be compared with its absent value in the same way as
// the numbers.
MethodKey flag(std::uint16_t key, bool value, bool absent) {
    return {key, BOOL, {value ? 1.0 : 0.0}, std::vector<double>{absent ? 1.0 : 0.0}};
}

/// A key is left out at its absent value; a list is written whole when any of its numbers differs.
void writeMethodKeys(SceneBytes& bytes, const Method& method, bool propertyPrecision, bool matrixPrecision) {
    // The constructor reserves the list's length and the destructor fills it in, so the list
    // closes when this function returns. When every key is left out, a list of length 0 remains.
    Properties properties(bytes, propertyPrecision, matrixPrecision);
    for (const MethodKey& key : method.keys) {
        // The comparison is exact, with no tolerance. NaN equals nothing, so such a value is
        // written.
        if (key.absentMeans && std::ranges::equal(key.value, *key.absentMeans))
            continue;
        properties.typed(key, propertyPrecision);
    }
}

// False for a null method, so a caller may dereference the method once this has returned true.
bool isKind(const Ref<ShadingMethodVO>& method, const char* kind) {
    return method && method->type == QLatin1String(kind);
}

/// The code of a light-map blend mode: only "add" and "multiply" are drawn, so every other mode is written as
/// "multiply".
std::uint8_t lightMapBlend(const QString& mode) {
    // A mode without a code becomes 0 and so ends as 10. The caller gives 10 as the absent value,
    // so the key is then left out altogether.
    const std::uint8_t code = blendCode(mode).value_or(0);
    return code == 1 || code == 10 ? code : 10;
}

} // namespace

// Works in two stages: method entries, ids and the count check come first, then the block is
// written in one run. The property list tells defaults from set values key by key, while the
// methods leave that to `writeMethodKeys`.
std::uint32_t LM_AWDEncoder::encodeMaterial(const MaterialVO& material) {
    std::vector<Method> methods;
    // Walks a chain of wrapped methods. A lambda can't name itself, so it is handed itself as
    // `self`. The base is visited before the wrapper's entry is pushed, which puts the innermost
    // first: a CelDiffuseMethod over a LightMapDiffuseMethod gives kinds 54, 55. The chain has to
    // end in a method without a base. A type with no branch adds no entry, and its base is not
    // followed.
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
            // The entry has no keys but still counts as a method: its kind is written, followed by
            // an empty property list.
            methods.push_back({101, {}});
        } else if (m.type == "PhongSpecularMethod") {
            methods.push_back({102, {}});
        }
    };
    // Entries stand in the file in the order they are pushed: diffuse chain, specular chain,
    // ambient, normal, shadow, then effects.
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
    // Each effect's block is encoded here, before the material's own block begins. An effect of an
    // unsupported type returns 0 and still gets its entry, with a reference of 0. The list and its
    // elements must not be null.
    for (const Ref<SharedEffectVO>& effect : *material.effectMethods)
        methods.push_back({999, {reference(1, encodeEffectMethod(*effect))}});

    // Gives 0 for a missing asset; the property list below leaves out the keys whose id is 0.
    const auto idOf = [&](const auto& texture) { return texture ? blockIdOf(texture) : 0u; };
    const std::uint32_t diffuse = idOf(material.diffuseTexture), ambient = idOf(material.ambientTexture),
                        normal = idOf(material.normalTexture), specular = idOf(material.specularTexture),
                        picker = idOf(material.lightPicker);
    const bool textured = material.diffuseTexture || material.ambientTexture;
    const bool singlePass = material.type == MaterialVO::SINGLEPASS;
    // The count is written as a single byte, so 256 methods would be stored as 0. Checking before
    // `beginBlock` means the error leaves no half-written material block.
    if (methods.size() > 0xFF)
        throw Error("A material of more than 255 methods does not fit a scene file");

    beginBlock(MATERIAL);
    _blockBody->shortString(material.name);
    _blockBody->u8(textured ? 2 : 1);
    _blockBody->u8(static_cast<unsigned>(methods.size()));
    {
        // The braces are needed: the list's length is filled in when `keys` is destroyed, and that
        // must happen before the methods are written, or their bytes would be counted as
        // properties.
        Properties keys(*_blockBody, _propertyPrecision, _matrixPrecision);
        // A textured material never writes its plain colour, and an untextured one leaves it out
        // at 0xCCCCCC.
        if (!textured && material.diffuseColor != 0xCCCCCC)
            keys.color(1, material.diffuseColor);
        if (diffuse > 0)
            keys.u32(2, diffuse);
        if (normal > 0)
            keys.u32(3, normal);
        if (!singlePass)
            keys.u8(4, 1);
        // Smoothing and mipmaps are written only when off, while the flags for both sides,
        // premultiplied alpha and repeat are written only when on.
        if (!material.smooth)
            keys.flag(5, false);
        if (!material.mipmap)
            keys.flag(6, false);
        if (material.bothSides)
            keys.flag(7, true);
        if (material.alphaPremultiplied)
            keys.flag(8, true);
        // Only the codes 1, 2, 8 and 10 are written. For any other mode, or one without a code,
        // the key is left out rather than replaced.
        if (const auto code = blendCode(material.blendMode);
            code && (*code == 1 || *code == 2 || *code == 8 || *code == 10))
            keys.u8(9, *code);
        // Alpha and alpha blending are written for single-pass materials only; other types drop
        // them silently.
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
        // The ambient colour and the specular level, gloss and colour are written whatever they
        // hold, with no absent value.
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
    // The number of entries must match the count byte written before the property list. Each entry
    // is its kind, its keys and an empty list.
    for (const Method& method : methods) {
        _blockBody->u16(method.kind);
        writeMethodKeys(*_blockBody, method, _propertyPrecision, _matrixPrecision);
        _blockBody->emptyList();
    }
    _blockBody->emptyList();
    return finishBlock();
}

// Returns the encoded bytes and whether the picture has an alpha channel. Alpha calls for PNG
// because JPEG can't store it; other pictures become JPEG at quality 80. A null picture gives no
// bytes, which the callers write as a string of length 0.
std::pair<QByteArray, bool> LM_AWDEncoder::_encodeBitmap(const QImage& bitmap) {
    const bool transparent = bitmap.hasAlphaChannel();
    if (bitmap.isNull())
        return {{}, transparent};
    return {transparent ? codec::encodePng(bitmap) : codec::encodeJpeg(bitmap, 80), transparent};
}

// Builds the path written in place of the picture's bytes. With an empty suffix, an opaque picture
// named "maps/stone wall" becomes "textures/stone%20wall.jpg".
QString LM_AWDEncoder::externalPath(const QString& name, const QImage& bitmap, const QString& faceSuffix) {
    // Takes what follows the last slash of either kind. With no slash both searches give -1, so
    // the cut starts at 0 and the whole name stays.
    QString file = name.mid(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    // A face's suffix ends in a point of its own, which stays before the extension's: "sky_posX..jpg".
    const QString extension = bitmap.hasAlphaChannel() ? ".png" : ".jpg";
    // The test ignores case, so an opaque "Wall.JPG" keeps its name. An opaque "wall.png" becomes
    // "wall.png.jpg", since the extension follows the alpha channel.
    if (!file.toLower().endsWith(extension))
        file += faceSuffix + extension;
    if (const qsizetype space = file.indexOf(' '); space >= 0)
        file.replace(space, 1, "%20");
    return "textures/" + file;
}

std::uint32_t LM_AWDEncoder::encodeTexture(const TextureVO& texture) {
    beginBlock(TEXTURE);
    countPicture(texture.bitmapData);
    _blockBody->shortString(texture.name);
    _blockBody->u8(_embedTextures ? 1 : 0);
    // The same field holds either the picture's bytes or its path in UTF-8; the byte before it
    // tells which.
    _blockBody->longString(_embedTextures ? _encodeBitmap(texture.bitmapData).first
                                          : externalPath(texture.name, texture.bitmapData).toUtf8());
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeCubeTexture(const CubeTextureVO& texture) {
    // Matched to the faces by index, so this order must agree with that of `faces()`, which may
    // give no more than six.
    static const std::array<const char*, 6> suffixes{"_posX.", "_negX.", "_posY.", "_negY.", "_posZ.", "_negZ."};
    beginBlock(CUBE_TEXTURE);
    _blockBody->u8(_embedTextures ? 1 : 0);
    _blockBody->shortString(texture.name);
    const auto faces = texture.faces();
    for (const auto& face : faces)
        countPicture(*face);
    for (std::size_t face = 0; face < faces.size(); ++face) {
        _blockBody->longString(_embedTextures ? _encodeBitmap(*faces[face]).first
                                              : externalPath(texture.name, *faces[face], suffixes[face]).toUtf8());
    }
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

// Chooses the kind and keys from the effect's type, resolving the ids of referenced assets on the
// way, and opens the block only once the type is known.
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
        // The four offsets share one key, packed as alpha, red, green, blue from the top byte.
        // Offsets of 0, 300, -5 and 16 give 0x00FF0010. The key is left out only when all four
        // bytes are 0.
        method = {402,
                  {real(101, effect.a, 1),
                   real(102, effect.r, 1),
                   real(103, effect.g, 1),
                   real(104, effect.b, 1),
                   {601, COLOR, {double(offsets)}, std::vector<double>{0}}}};
    } else if (type == "EnvMapMethod") {
        const std::uint32_t cube = idOf(effect.cubeTexture), mask = idOf(effect.texture);
        // A missing cube texture is still written as a reference of 0, whereas the mask's key is
        // left out when its id is 0.
        method = {403,
                  {reference(1, cube), real(101, effect.alpha, 1), {2, BADDR, {double(mask)}, std::vector<double>{0}}}};
    } else if (type == "LightMapMethod") {
        const std::uint32_t texture = idOf(effect.texture);
        // Unlike the light map of a diffuse method, the code is not narrowed to two modes. A mode
        // without a code is written as 0, because only 10 is left out.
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
        // No block has been opened yet, so an unsupported type leaves nothing in the file and the
        // caller gets 0 as the id.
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
    // Looked up by the object's address, so the map must hold this very shadow method and not an
    // equal copy.
    const auto mapped = _shadowMethodsToLights.find(shadow.get());
    const std::uint32_t light = mapped != _shadowMethodsToLights.end() ? blockIdOf(mapped->second) : 0;
    // A missing light is only reported; the block is still written, with 0 as its light.
    if (mapped == _shadowMethodsToLights.end())
        trace("unexpected error, could not find light for Shadowmethod", true);
    Method method{0, {}};
    const QString& type = shadow->type;
    if (type == ShadowMethodVO::FILTERED_SHADOW_MAP_METHOD || type == ShadowMethodVO::HARD_SHADOW_MAP_METHOD) {
        // Filtered and hard shadows differ only in their kind, 1101 or 1104, and share the same
        // keys and absent values.
        method = {std::uint16_t(type == ShadowMethodVO::FILTERED_SHADOW_MAP_METHOD ? 1101 : 1104),
                  {real(101, shadow->alpha, 1), real(102, shadow->epsilon, 0.002)}};
    } else if (type == ShadowMethodVO::DITHERED_SHADOW_MAP_METHOD || type == ShadowMethodVO::SOFT_SHADOW_MAP_METHOD) {
        method = {std::uint16_t(type == ShadowMethodVO::DITHERED_SHADOW_MAP_METHOD ? 1102 : 1103),
                  {real(101, shadow->alpha, 1),
                   real(102, shadow->epsilon, 0.002),
                   {201, UINT32, {shadow->samples}, std::vector<double>{5}},
                   real(103, shadow->range, 1)}};
    } else if (type == ShadowMethodVO::CASCADE_SHADOW_MAP_METHOD || type == ShadowMethodVO::NEAR_SHADOW_MAP_METHOD) {
        // The base method's id is resolved before this block begins. These two kinds carry just
        // that reference, 0 when there is no base; their own alpha and epsilon are not written.
        const std::uint32_t base = shadow->baseMethod ? blockIdOf(shadow->baseMethod) : 0;
        method = {std::uint16_t(type == ShadowMethodVO::CASCADE_SHADOW_MAP_METHOD ? 1001 : 1002), {reference(1, base)}};
    } else {
        return 0;
    }
    beginBlock(SHADOW_METHOD);
    _blockBody->shortString(shadow->name);
    // The light is a plain field ahead of the kind, not a key, so it is present even when it is 0.
    _blockBody->u32(light);
    _blockBody->u16(method.kind);
    writeMethodKeys(*_blockBody, method, _propertyPrecision, _matrixPrecision);
    _blockBody->emptyList();
    _blockBody->emptyList();
    return finishBlock();
}

} // namespace lm::scene
