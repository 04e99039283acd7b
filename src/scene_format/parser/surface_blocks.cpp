/*
 * Turns the material, texture, effect, shadow, skeleton and animation blocks of an AWD scene into
 * engine objects. The parse methods take their fields off a BlockReader strictly in stream order,
 * so even values nobody uses have to be read to reach the next one. Blocks refer to each other by
 * id through getAssetByID, which means a referenced block must already be registered when its user
 * is parsed. Finished objects go to finalize, while textures instead queue dependencies and pause
 * the parser. Work that grows with counts in the file is charged through spend, and a refused
 * charge ends the block without an asset.
 */
#include "scene_format/parser/awd2_parser.h"

#include "scene_format/file_format.h"
#include "scene_format/scene_bounds.h"

#include "platform/engine/animation_data.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"

#include <QUrl>
#include <glm/gtc/quaternion.hpp>

namespace lm::scene {

using namespace awd;
using namespace engine;

namespace {

// Expected value types by property key, shared by the method entries inside a material, the effect
// method blocks and the shadow method blocks. `real` is FLOAT32 or FLOAT64, as the file's property
// accuracy demands; a wrong choice would misread the numeric keys.
ExpectedTypes methodTypes(std::uint8_t real, bool withMatrix) {
    ExpectedTypes types{{1, BADDR},    {2, BADDR},    {3, BADDR},    {101, real},   {102, real},  {103, real},
                        {201, UINT32}, {202, UINT32}, {301, UINT16}, {302, UINT16}, {401, UINT8}, {402, UINT8},
                        {601, COLOR},  {602, COLOR},  {701, BOOL},   {702, BOOL}};
    if (withMatrix)
        types[801] = MTX4x4;
    else {
        // Effect blocks take four more numbers in place of the matrix; the colour transform reads
        // 104, and the refraction method reads 104 and 105.
        for (std::uint16_t key = 104; key <= 107; ++key)
            types[key] = real;
    }
    return types;
}

/// Vertex normals from the triangles around each vertex, so that a pose is lit by its own shape.
Floats normalsOf(const std::vector<float>& positions, const Indices& indices) {
    // Without an index list there are no triangles to take normals from, so the caller gets null
    // instead of an array of zeros.
    if (!indices)
        return nullptr;
    const std::size_t vertices = positions.size() / 3;
    std::vector<Vector3> sums(vertices);
    const auto at = [&](std::uint32_t index) {
        return Vector3(positions[index * 3], positions[index * 3 + 1], positions[index * 3 + 2]);
    };
    // The test on `corner + 2` leaves out an incomplete last triangle: 7 indices give two
    // triangles and the seventh is ignored.
    for (std::size_t corner = 0; corner + 2 < indices->size(); corner += 3) {
        const std::uint32_t a = (*indices)[corner], b = (*indices)[corner + 1], c = (*indices)[corner + 2];
        // The indices belong to the target geometry but the positions to the pose, so a pose with
        // fewer vertices can be indexed past its end. Such a triangle is left out before `at`
        // reads from it.
        if (a >= vertices || b >= vertices || c >= vertices)
            continue;
        // The cross product is deliberately not normalised here. Its length is twice the
        // triangle's area, so larger triangles weigh more in the sum: edges (2,0,0) and (0,2,0)
        // add (0,0,4) for an area of 2.
        const Vector3 face = glm::cross(at(b) - at(a), at(c) - at(a));
        sums[a] += face, sums[b] += face, sums[c] += face;
    }
    std::vector<float> normals;
    normals.reserve(vertices * 3);
    for (const Vector3& sum : sums) {
        // A vertex that no triangle uses, or whose faces cancel out, has a sum of length 0;
        // normalising that would divide by zero.
        const Vector3 unit = glm::length(sum) > 0 ? glm::normalize(sum) : Vector3();
        normals.insert(normals.end(), {float(unit.x), float(unit.y), float(unit.z)});
    }
    return share(std::move(normals));
}

// An absent key reads as 0, which the material's texture slots, the light picker and the
// environment mask treat as "nothing set".
std::uint32_t idAt(const AWDProperties& keys, std::uint16_t key) {
    return toUint32(keys.get(key, 0));
}

} // namespace

// Reads the header and properties, creates the material, fills its slots, then applies
// `methodCount` method entries and finally the user attributes. `kind` 1 makes a plain colour
// material and 2 a textured one; another kind, or a pass mode of 2 and above, ends the block with
// no material.
void LM_AWD2Parser::parseMaterial_v1(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint8_t kind = reader.u8();
    const std::uint8_t methodCount = reader.u8();
    const std::uint8_t real = _accuracyProps ? FLOAT64 : FLOAT32;
    const ExpectedTypes types{{1, UINT32},  {2, BADDR},  {3, BADDR},   {4, UINT8},  {5, BOOL},  {6, BOOL},
                              {7, BOOL},    {8, BOOL},   {9, UINT8},   {10, real},  {11, BOOL}, {12, real},
                              {13, BOOL},   {15, real},  {16, UINT32}, {17, BADDR}, {18, real}, {19, real},
                              {20, UINT32}, {21, BADDR}, {22, BADDR}};
    const AWDProperties keys = reader.parseProperties(&types);
    const auto passMode = static_cast<int>(keys.get(4, 0));
    if (passMode >= 2) {
        block().addError(QString("Material-spezialType '%1' is not supported, can only be 0:singlePass, 1:MultiPass !")
                             .arg(passMode));
        return;
    }
    // The parser's materialMode outranks the file: 1 forces single pass, 2 forces multi pass, and
    // with another value the file's key 4 decides, where 1 means multi pass.
    const bool multiPass = materialMode == 1 ? false : materialMode == 2 ? true : passMode == 1;
    // Resolves a texture property. An id of 0 raises no error, since the slot was simply not
    // filled. With `fallBack` the asset that came back from a failed lookup is still used, which
    // only the diffuse texture asks for; the other slots become null.
    const auto texture = [&](std::uint16_t key, const char* what, bool fallBack) -> Ref<Texture> {
        const std::uint32_t id = idAt(keys, key);
        const auto [found, asset] = getAssetByID(id, {Kind::Texture});
        if (!found && id > 0)
            block().addError(QString("Could not find the %1 (ID = %2) for this Material").arg(what).arg(id));
        return found || fallBack ? as<Texture>(asset) : nullptr;
    };

    Ref<Material> material;
    if (kind == 1) {
        // The mask drops the top byte, so a stored 0xFF336699 becomes 0x336699. The other colours
        // read below are cut down the same way.
        const auto color = static_cast<Rgb>(toUint32(keys.get(1, 0xCCCCCC))) & 0xFFFFFF;
        material = multiPass ? make<ColorMultiPassMaterial>(color) : make<ColorMaterial>(color);
    } else if (kind == 2) {
        const Ref<Texture> diffuse = texture(2, "DiffuseTexture", true);
        material = multiPass ? make<TextureMultiPassMaterial>(diffuse) : make<TextureMaterial>(diffuse);
        material->ambientTexture = texture(17, "AmbientTexture", false);
    } else {
        return;
    }
    // Only single-pass materials take the overall alpha and the blending flag; for multi-pass ones
    // keys 10 and 11 have no effect.
    if (!multiPass) {
        material->setAlpha(keys.get(10, 1));
        material->setAlphaBlending(keys.get(11, 0) != 0);
    }
    material->normalMap = texture(3, "NormalTexture", false);
    material->specularMap = texture(21, "SpecularTexture", false);
    // The lookup runs only for a nonzero id, so a material without a light picker is not reported
    // as having a missing one.
    if (const std::uint32_t pickerId = idAt(keys, 22); pickerId > 0) {
        const auto [found, picker] = getAssetByID(pickerId, {Kind::LightPicker});
        if (found)
            material->setLightPicker(as<LightPicker>(picker));
        else
            block().addError(QString("Could not find the LightPicker (ID = %1) for this Material").arg(pickerId));
    }
    material->setSmooth(keys.get(5, 1) != 0);
    material->setMipmap(keys.get(6, 1) != 0);
    material->setBothSides(keys.get(7, 0) != 0);
    material->alphaPremultiplied = keys.get(8, 0) != 0;
    // A negative value is raised to 0 before the cast, because -1 as unsigned would turn into
    // 4294967295.
    material->blendMode = blendModeName(static_cast<unsigned>(std::max(0, toInt(keys.get(9, 0)))));
    material->setRepeat(keys.get(13, 0) != 0);
    material->alphaThreshold = keys.get(12, 0);
    material->setAmbient(keys.get(15, 1));
    material->setAmbientColor(toUint32(keys.get(16, 0xFFFFFF)) & 0xFFFFFF);
    material->setSpecular(keys.get(18, 1));
    material->setGloss(keys.get(19, 50));
    material->setSpecularColor(toUint32(keys.get(20, 0xFFFFFF)) & 0xFFFFFF);

    const ExpectedTypes entryTypes = methodTypes(real, true);
    // Entries are applied in stream order, and the order matters: a method that wraps another
    // takes whatever its slot holds at that moment.
    for (std::uint8_t index = 0; index < methodCount; ++index) {
        const std::uint16_t methodKind = reader.u16();
        const AWDProperties entry = reader.parseProperties(&entryTypes);
        // These attributes are not kept, but they must be consumed so that the next entry starts
        // at its method kind.
        reader.parseUserAttributes();
        // Stricter than the texture lookup for the material itself: a method entry exists for the
        // sake of its texture, so a failed lookup is reported even when the id is 0.
        const auto textureAt = [&](const char* what) {
            const std::uint32_t id = idAt(entry, 1);
            const auto [found, asset] = getAssetByID(id, {Kind::Texture});
            if (!found)
                block().addError(QString("Could not find the %1 (ID = %2) for this Material").arg(what).arg(id));
            return as<Texture>(asset);
        };
        // Kind 1 fills the ambient slot, 51 to 56 the diffuse, 101 to 104 the specular, 152 the
        // normal and 998 the shadow slot, while 999 appends to a list. A later entry for the same
        // slot replaces the earlier one unless it wraps it: 53 followed by 55 gives a cel method
        // around the wrap method, but 55 followed by 53 leaves only the wrap method.
        switch (methodKind) {
        case 1: {
            auto method = make<EnvMapAmbientMethod>();
            const std::uint32_t id = idAt(entry, 1);
            const auto [found, cube] = getAssetByID(id, {Kind::CubeTexture});
            if (!found)
                block().addError(QString("Could not find the EnvMap (ID = %1) for this Material").arg(id));
            method->envMap = as<CubeTexture>(cube);
            material->ambientMethod = method;
            break;
        }
        case 51: material->diffuseMethod = make<DepthDiffuseMethod>(); break;
        case 52: {
            auto method = make<GradientDiffuseMethod>();
            method->gradient = textureAt("GradientDiffuseTexture");
            material->diffuseMethod = method;
            break;
        }
        case 53: {
            auto method = make<WrapDiffuseMethod>();
            method->wrapFactor = entry.get(101, 0.5);
            material->diffuseMethod = method;
            break;
        }
        case 54: {
            auto method = make<LightMapDiffuseMethod>();
            // Has to be read before the slot is overwritten at the end of this case, otherwise the
            // method would become its own base. The cel and Fresnel cases keep the same order.
            method->baseMethod = material->diffuseMethod;
            method->blendMode = blendModeName(static_cast<unsigned>(std::max(0, toInt(entry.get(401, 10)))));
            method->lightMap = textureAt("LightMap");
            material->diffuseMethod = method;
            break;
        }
        case 55: {
            auto method = make<CelDiffuseMethod>();
            method->baseMethod = material->diffuseMethod;
            method->levels = entry.get(401, 3);
            method->smoothness = entry.get(101, 0.1);
            material->diffuseMethod = method;
            break;
        }
        case 56: {
            auto method = make<SubsurfaceScatteringDiffuseMethod>();
            method->scattering = entry.get(101, 0.2);
            method->translucency = entry.get(102, 1);
            method->scatterColor = toUint32(entry.get(601, 0xFFFFFF)) & 0xFFFFFF;
            material->diffuseMethod = method;
            break;
        }
        case 101: material->specularMethod = make<AnisotropicSpecularMethod>(); break;
        case 102: material->specularMethod = make<PhongSpecularMethod>(); break;
        case 103: {
            auto method = make<CelSpecularMethod>();
            // Takes over the specular method set so far, for instance a Phong method from an
            // earlier entry of kind 102.
            method->baseMethod = material->specularMethod;
            method->specularCutOff = entry.get(101, 0.5);
            method->smoothness = entry.get(102, 0.1);
            material->specularMethod = method;
            break;
        }
        case 104: {
            auto method = make<FresnelSpecularMethod>();
            method->baseMethod = material->specularMethod;
            method->basedOnSurface = entry.get(701, 1) != 0;
            method->fresnelPower = entry.get(101, 0.5);
            method->normalReflectance = entry.get(102, 0.1);
            material->specularMethod = method;
            break;
        }
        case 152: {
            // The material's own normal map stays, and the method moves it against the second one.
            if (!material->normalMap)
                block().addError("This Material has no NormalMap for the SimpleWaterNormalMethod");
            auto method = make<SimpleWaterNormalMethod>();
            method->firstNormalMap = material->normalMap;
            method->secondaryNormalMap = textureAt("SecondaryNormalMap");
            material->normalMethod = method;
            break;
        }
        // Shadow methods are blocks of their own, built by parseShadowMethodBlock; the entry holds
        // just the id. A failed lookup leaves the slot as it was.
        case 998: {
            const std::uint32_t id = idAt(entry, 1);
            const auto [found, method] = getAssetByID(id, {Kind::ShadowMethod});
            if (found)
                material->shadowMethod = as<ShadowMapMethod>(method);
            else
                block().addError(QString("Could not find the ShadowMethod (ID = %1) for this Material").arg(id));
            break;
        }
        // Refers to a method built by parseSharedMethodBlock. Effects accumulate in entry order,
        // and one that is not found is left out of the list, so no null gets in.
        case 999: {
            const std::uint32_t id = idAt(entry, 1);
            const auto [found, method] = getAssetByID(id, {Kind::EffectMethod});
            if (found)
                material->effectMethods.push_back(as<EffectMethod>(method));
            else
                block().addError(QString("Could not find the EffectMethod (ID = %1) for this Material").arg(id));
            break;
        }
        // An unknown kind can be passed over because its properties and attributes were already
        // read above, leaving the reader at the next entry.
        default: break;
        }
    }
    setExtras(*material, reader.parseUserAttributes());
    finalize(material, name);
}

// Reads one picture, as a path or as embedded bytes, and queues it as a dependency under the
// block's id. No texture is finalized here; name and extras are therefore parked on the block
// until the picture has been loaded.
void LM_AWD2Parser::parseTexture(BlockReader& reader) {
    const QString key = QString::number(_cur_block_id);
    _texture_users.erase(key);
    block().name = reader.parseVarStr();
    const std::uint8_t storage = reader.u8();
    const std::uint32_t length = reader.u32();
    const QByteArray bytes = reader.bytes(length);
    engine::Dependency dependency{key, {}, {}};
    // Storage 0 means the bytes are a path to an outside file; with another value they are the
    // encoded picture itself.
    if (storage == 0)
        dependency.path = QUrl::fromPercentEncoding(bytes); // the writer stores a space as "%20"
    else
        dependency.data = bytes;
    reader.parseProperties(nullptr);
    block().extras = reader.parseUserAttributes();
    // What decoding makes of the picture counts before it is decoded; one the engine would not take fails anyway.
    const QSize size = pictureSize(dependency);
    // The size test comes first, so a picture that is refused for its dimensions is not charged to
    // the budget. Either refusal ends the block before anything is queued.
    if (!SceneBounds::takesPicture(size) || !spend(SceneBounds::pictureCost(size)))
        return;
    addDependency(std::move(dependency));
    // Pausing comes after queuing, so that the dependency is already known when the parser stops
    // to wait for it.
    pauseForDependencies();
}

// Works like parseTexture for six faces, but here the storage byte comes before the name, the
// reverse of the order there. The one storage byte applies to all six faces.
void LM_AWD2Parser::parseCubeTexture(BlockReader& reader) {
    const QString key = QString::number(_cur_block_id);
    // Starts from an empty _cubeTextures, so that nothing an earlier cube left there mixes with
    // this one.
    _cubeTextures = {};
    _texture_users.erase(key);
    const std::uint8_t storage = reader.u8();
    block().name = reader.parseVarStr();
    std::vector<engine::Dependency> faces;
    double cost = 0;
    bool taken = true;
    for (int face = 0; face < 6; ++face) {
        const std::uint32_t length = reader.u32();
        const QByteArray bytes = reader.bytes(length);
        // The face number is part of the key: block 12 queues "12#0" to "12#5", which keeps the
        // six results apart and in order.
        engine::Dependency dependency{key + "#" + QString::number(face), {}, {}};
        if (storage == 0)
            dependency.path = QUrl::fromPercentEncoding(bytes); // the writer stores a space as "%20"
        else
            dependency.data = bytes;
        const QSize size = pictureSize(dependency);
        // A refused face does not break the loop, since the remaining faces must still be read to
        // reach the properties that follow them.
        taken = taken && SceneBounds::takesPicture(size);
        cost += SceneBounds::pictureCost(size);
        faces.push_back(std::move(dependency));
    }
    reader.parseProperties(nullptr);
    block().extras = reader.parseUserAttributes();
    // A cube is made of all six faces or none, so all six count before any is decoded.
    if (!taken || !spend(cost))
        return;
    for (engine::Dependency& face : faces)
        addDependency(std::move(face));
    pauseForDependencies();
}

// Builds one effect method that several materials can share by id through their entries of kind
// 999. The kind selects the class, and the same property key means something different in each:
// 101 is an alpha for 403, a strength for 406 and a minimum distance for 411.
void LM_AWD2Parser::parseSharedMethodBlock(BlockReader& reader) {
    block().name = reader.parseVarStr();
    const std::uint16_t kind = reader.u16();
    const ExpectedTypes types = methodTypes(_accuracyProps ? FLOAT64 : FLOAT32, false);
    const AWDProperties keys = reader.parseProperties(&types);
    reader.parseUserAttributes();
    // Reports a failed lookup but still returns the asset, so the method is created even when its
    // texture is missing. Optional references must be tested for 0 before calling this.
    const auto lookUp = [&](std::uint16_t key, Kind kind, const char* what) {
        const std::uint32_t id = idAt(keys, key);
        auto [found, asset] = getAssetByID(id, {kind});
        if (!found)
            block().addError(QString("Could not find the %1 (ID = %2) for this EffectMethod").arg(what).arg(id));
        return asset;
    };
    Ref<EffectMethod> method;
    switch (kind) {
    case 401: {
        auto matrix = make<ColorMatrixMethod>();
        const std::vector<double> values =
            keys.numbers(101, {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        // Stops at the shorter of the two lengths: a list of 12 numbers sets the first 12 entries
        // and leaves the others as the method was constructed, and surplus numbers are ignored.
        for (std::size_t index = 0; index < matrix->matrix.size() && index < values.size(); ++index)
            matrix->matrix[index] = values[index];
        method = matrix;
        break;
    }
    case 402: {
        auto transform = make<ColorTransformMethod>();
        transform->redMultiplier = keys.get(102, 1);
        transform->greenMultiplier = keys.get(103, 1);
        transform->blueMultiplier = keys.get(104, 1);
        // The alpha multiplier has the lowest key, 101, with red, green and blue following at 102
        // to 104.
        transform->alphaMultiplier = keys.get(101, 1);
        // Four offsets are packed into one number with alpha in the top byte: 0x10203040 gives
        // alpha 16, red 32, green 48 and blue 64.
        const std::uint32_t offsets = toUint32(keys.get(601, 0));
        transform->redOffset = (offsets >> 16) & 0xFF;
        transform->greenOffset = (offsets >> 8) & 0xFF;
        transform->blueOffset = offsets & 0xFF;
        transform->alphaOffset = (offsets >> 24) & 0xFF;
        method = transform;
        break;
    }
    case 403: {
        auto envMap = make<EnvMapMethod>();
        envMap->envMap = as<CubeTexture>(lookUp(1, Kind::CubeTexture, "CubeTexture"));
        envMap->alpha = keys.get(101, 1);
        // The mask is optional, so it is looked up only when an id is given; otherwise an effect
        // without a mask could be reported as having lost one.
        if (idAt(keys, 2) != 0)
            envMap->mask = as<Texture>(lookUp(2, Kind::Texture, "MaskTexture"));
        method = envMap;
        break;
    }
    case 404: {
        auto lightMap = make<LightMapMethod>();
        lightMap->texture = as<Texture>(lookUp(1, Kind::Texture, "LightMap"));
        lightMap->blendMode = blendModeName(static_cast<unsigned>(std::max(0, toInt(keys.get(401, 10)))));
        method = lightMap;
        break;
    }
    case 405: {
        auto projective = make<ProjectiveTextureMethod>();
        projective->projector = as<TextureProjector>(lookUp(1, Kind::TextureProjector, "TextureProjector"));
        projective->mode = blendModeName(static_cast<unsigned>(std::max(0, toInt(keys.get(401, 10)))));
        method = projective;
        break;
    }
    case 406: {
        auto rim = make<RimLightMethod>();
        rim->color = toUint32(keys.get(601, 0xFFFFFF)) & 0xFFFFFF;
        rim->strength = keys.get(101, 0.4);
        rim->power = keys.get(102, 2);
        method = rim;
        break;
    }
    case 407: {
        auto mask = make<AlphaMaskMethod>();
        mask->texture = as<Texture>(lookUp(1, Kind::Texture, "Texture"));
        mask->useSecondaryUV = keys.get(701, 0) != 0;
        method = mask;
        break;
    }
    case 408: {
        auto refraction = make<RefractionEnvMapMethod>();
        refraction->envMap = as<CubeTexture>(lookUp(1, Kind::CubeTexture, "CubeTexture"));
        refraction->refractionIndex = keys.get(101, 0.1);
        refraction->dispersionR = keys.get(102, 0.01);
        refraction->dispersionG = keys.get(103, 0.01);
        refraction->dispersionB = keys.get(104, 0.01);
        refraction->alpha = keys.get(105, 1);
        method = refraction;
        break;
    }
    case 409: {
        auto outline = make<OutlineMethod>();
        outline->outlineColor = toUint32(keys.get(601, 0)) & 0xFFFFFF;
        outline->outlineSize = keys.get(101, 1);
        outline->showInnerLines = keys.get(701, 1) != 0;
        outline->dedicatedMesh = keys.get(702, 0) != 0;
        method = outline;
        break;
    }
    case 410: {
        auto fresnel = make<FresnelEnvMapMethod>();
        fresnel->envMap = as<CubeTexture>(lookUp(1, Kind::CubeTexture, "CubeTexture"));
        fresnel->alpha = keys.get(101, 1);
        method = fresnel;
        break;
    }
    case 411: {
        auto fog = make<FogMethod>();
        fog->minDistance = keys.get(101, 0);
        fog->maxDistance = keys.get(102, 1000);
        fog->fogColor = toUint32(keys.get(601, 0x808080)) & 0xFFFFFF;
        method = fog;
        break;
    }
    // An unknown kind ends the block without an asset, so materials that refer to it will report a
    // missing effect method.
    default: return;
    }
    reader.parseUserAttributes();
    finalize(method, block().name);
}

// Builds a shadow method bound to one light. The light is resolved before anything else is read,
// because a shadow method without its light is not created at all. Materials pick the result up
// through their entries of kind 998.
void LM_AWD2Parser::parseShadowMethodBlock(BlockReader& reader) {
    block().name = reader.parseVarStr();
    const std::uint32_t lightId = reader.u32();
    const auto [foundLight, lightAsset] = getAssetByID(lightId, {Kind::Light});
    if (!foundLight) {
        block().addError(QString("Could not find the TargetLight (ID = %1) for this ShadowMethod - ShadowMethod not "
                                 "created")
                             .arg(lightId));
        return;
    }
    const auto light = as<Light>(lightAsset);
    const std::uint16_t kind = reader.u16();
    const ExpectedTypes types = methodTypes(_accuracyProps ? FLOAT64 : FLOAT32, true);
    const AWDProperties keys = reader.parseProperties(&types);
    reader.parseUserAttributes();
    Ref<ShadowMapMethod> method;
    // Completes a method that works on top of another shadow method, whose id is in key 1. The
    // result is null when the base is not found or mayWrap turns it down, and the null check after
    // the switch then drops the block. The base must therefore come earlier in the file than its
    // wrapper.
    const auto wrapping = [&](Ref<WrappingShadowMapMethod> wrapper) -> Ref<ShadowMapMethod> {
        const std::uint32_t baseId = idAt(keys, 1);
        const auto [found, base] = getAssetByID(baseId, {Kind::ShadowMethod});
        if (!found) {
            block().addError(QString("Could not find the ShadowBaseMethod (ID = %1) for this ShadowMethod - "
                                     "ShadowMethod not created")
                                 .arg(baseId));
            return nullptr;
        }
        if (!mayWrap(base.get()))
            return nullptr;
        wrapper->baseMethod = as<ShadowMapMethod>(base);
        return wrapper;
    };
    switch (kind) {
    case 1001: method = wrapping(make<CascadeShadowMapMethod>()); break;
    case 1002: method = wrapping(make<NearShadowMapMethod>()); break;
    case 1101: method = make<FilteredShadowMapMethod>(); break;
    case 1102:
    case 1103: {
        // The sample count is held between 0 and 64, so a file asking for 200 gets 64; an absent
        // key gives 5.
        const double samples = std::clamp(keys.get(201, 5), 0.0, 64.0), range = keys.get(103, 1);
        if (kind == 1102) {
            auto dithered = make<DitheredShadowMapMethod>();
            dithered->samples = samples, dithered->range = range;
            method = dithered;
        } else {
            auto soft = make<SoftShadowMapMethod>();
            soft->samples = samples, soft->range = range;
            method = soft;
        }
        break;
    }
    case 1104: method = make<HardShadowMapMethod>(); break;
    default: break;
    }
    // Covers both an unknown kind and a wrapper that could not get its base.
    if (!method)
        return;
    method->setCastingLight(light);
    // Only the kinds from 1101 up take alpha and epsilon from the file; the wrappers 1001 and 1002
    // keep the values they were constructed with.
    if (kind >= 1101) {
        method->alpha = keys.get(101, 1);
        method->epsilon = keys.get(102, 0.002);
    }
    reader.parseUserAttributes();
    finalize(method, block().name);
}

// Reads the joints in stream order, and that order is their index: parent links here and the
// entries of a SkeletonPose both count on it.
void LM_AWD2Parser::parseSkeleton(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t count = reader.u16();
    reader.parseProperties(nullptr);
    auto skeleton = make<Skeleton>();
    // Charged from the declared count, which can be as high as 65535, before the first joint is
    // allocated.
    if (!spend(SceneBounds::JointCost * count))
        return;
    for (std::uint16_t index = 0; index < count; ++index) {
        auto joint = std::make_shared<SkeletonJoint>();
        // The joint's stored number is read and dropped; its position in the list identifies it.
        reader.u16();
        // Parents are stored counting from 1, with 0 for none: 0 becomes -1, and 1 becomes 0, the
        // first joint.
        joint->parentIndex = int(reader.u16()) - 1;
        joint->name = reader.parseVarStr();
        const Matrix4 pose = reader.parseMatrix3D(_accuracyMatrix);
        // Flattens the matrix column by column: entry 13 is column 3, row 1, which is the y
        // translation.
        for (int at = 0; at < 16; ++at)
            joint->inverseBindPose[std::size_t(at)] = pose[at / 4][at % 4];
        reader.parseProperties(nullptr);
        reader.parseUserAttributes();
        skeleton->joints.push_back(std::move(joint));
    }
    reader.parseUserAttributes();
    finalize(skeleton, name);
}

void LM_AWD2Parser::parseSkeletonPose(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t count = reader.u16();
    reader.parseProperties(nullptr);
    if (!spend(SceneBounds::JointPoseCost * count))
        return;
    auto pose = make<SkeletonPose>();
    for (std::uint16_t index = 0; index < count; ++index) {
        // A joint without a matrix still gets a default pose, because poses are matched to joints
        // by position. Flags 1, 0, 1 give three entries; skipping the middle one would move the
        // third joint's pose onto the second joint.
        if (reader.u8() != 1) {
            pose->jointPoses.emplace_back();
            continue;
        }
        const Matrix4 matrix = reader.parseMatrix3D(_accuracyMatrix);
        // The upper left 3x3 part gives the orientation as a quaternion, and column 3 gives the
        // translation.
        pose->jointPoses.push_back(JointPose{glm::quat_cast(glm::dmat3(matrix)), Vector3(matrix[3])});
    }
    reader.parseUserAttributes();
    finalize(pose, name);
}

// Builds a clip from poses that were parsed as blocks of their own, each paired with a duration.
// `frames` and `durations` are parallel lists and must grow together.
void LM_AWD2Parser::parseSkeletonAnimation(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t frames = reader.u16();
    reader.parseProperties(nullptr);
    auto clip = make<SkeletonClipNode>();
    for (std::uint16_t frame = 0; frame < frames; ++frame) {
        // Id and duration are both read before the lookup, so a missing pose does not shift the
        // reader. Its frame is dropped along with its duration: 10 frames with one missing pose
        // give a clip of 9.
        const std::uint32_t poseId = reader.u32();
        const std::uint16_t duration = reader.u16();
        const auto [found, pose] = getAssetByID(poseId, {Kind::SkeletonPose});
        if (!found) {
            block().addError(QString("Could not find the SkeletonPose Frame # %1 (ID = %2) for this SkeletonClipNode")
                                 .arg(frame)
                                 .arg(poseId));
            continue;
        }
        clip->frames.push_back(as<SkeletonPose>(pose));
        clip->durations.push_back(duration);
    }
    if (clip->frames.empty()) {
        block().addError("Could not this SkeletonClipNode, because no Frames where set.");
        return;
    }
    reader.parseUserAttributes();
    finalize(clip, name);
}

// Gives the UV arrays, one per sub-geometry, of the geometry behind an id, which may name the
// geometry itself or a mesh using it. The list is built on first use and kept on the geometry's
// block, so further clips for the same target share it.
const std::vector<Floats>& LM_AWD2Parser::getUVForVertexAnimation(std::uint32_t meshID) {
    std::uint32_t geometryId = meshID;
    if (const auto found = _blocks.find(meshID); found != _blocks.end() && as<Mesh>(found->second->data))
        geometryId = found->second->geoID;
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<Floats> none;
    const auto record = _blocks.find(geometryId);
    if (record == _blocks.end())
        return none;
    AWDBlock& geometryBlock = *record->second;
    // Tests whether the list was ever built, not whether it has entries: a block that holds no
    // geometry stores an empty list and is not examined again.
    if (!geometryBlock.uvsForVertexAnimation) {
        std::vector<Floats> uvs;
        if (const auto geometry = as<Geometry>(geometryBlock.data)) {
            for (const Ref<SubGeometry>& sub : geometry->subGeometries())
                uvs.push_back(sub->uvs());
        }
        geometryBlock.uvsForVertexAnimation = std::move(uvs);
    }
    return *geometryBlock.uvsForVertexAnimation;
}

// Reads vertex animation as one Geometry per frame with one SubGeometry per part. The stream
// supplies only positions; UVs and indices come from the target's part with the same number, and
// normals are computed afresh for each pose.
void LM_AWD2Parser::parseMeshPoseAnimation(BlockReader& reader, bool poseOnly) {
    const QString name = reader.parseVarStr();
    const std::uint32_t targetId = reader.u32();
    const auto [found, targetAsset] = getAssetByID(targetId, {Kind::Geometry});
    const auto target = as<Geometry>(targetAsset);
    if (!found || !target) {
        block().addError(QString("Could not find the target geometry (ID = %1) for this VertexClipNode").arg(targetId));
        return;
    }
    // A single pose has no frame count in the stream, so reading one would shift everything after
    // it.
    const std::uint16_t frames = poseOnly ? 1 : reader.u16();
    const std::uint16_t parts = reader.u16();
    const std::uint16_t streams = reader.u16();
    // The stream type list is read past to reach the properties; the part data below is taken as
    // positions.
    for (std::uint16_t index = 0; index < streams; ++index)
        reader.u16();
    const ExpectedTypes types{{1, BOOL}, {2, BOOL}};
    const AWDProperties keys = reader.parseProperties(&types);
    auto clip = make<VertexClipNode>();
    clip->looping = keys.get(1, 1) != 0;
    clip->stitchFinalFrame = keys.get(2, 0) != 0;
    const auto& uvs = getUVForVertexAnimation(targetId);
    const int width = _accuracyGeo ? 8 : 4;
    for (std::uint16_t frame = 0; frame < frames; ++frame) {
        const std::uint16_t duration = reader.u16();
        // The extra 1 stands for the frame itself. Without it, 65535 frames with no parts would be
        // charged nothing, though each still allocates a Geometry.
        if (!spend(SceneBounds::PosePartCost * (parts + 1)))
            return;
        auto pose = make<Geometry>();
        for (std::uint16_t part = 0; part < parts; ++part) {
            const std::uint32_t length = reader.u32();
            // The part is read through its own reader while the outer one skips the full length,
            // so the next part starts in the right place however many numbers are taken from this
            // one.
            BlockReader element = reader.sub(length);
            reader.skip(length);
            // The positions, and as many numbers again for the normals made from them over the target's triangles.
            const double values = double(element.remaining() / std::size_t(width));
            // Doubled only where the target has a matching part, as only those parts get normals.
            // At 4 bytes a number, 48 bytes hold 12 values and are charged as 24. The charge
            // precedes the allocation below.
            if (!spend(SceneBounds::BytesPerNumber * values * (part < target->subGeometries().size() ? 2 : 1)))
                return;
            std::vector<float> positions;
            positions.reserve(length / std::uint32_t(width));
            // Bytes at the end that do not fill a whole number are left unread: 50 bytes at width
            // 4 give 12 numbers.
            while (element.remaining() >= width)
                positions.push_back(float(element.readNumber(_accuracyGeo)));
            auto sub = make<SubGeometry>();
            if (part < uvs.size())
                sub->setUvs(uvs[part]);
            // A part beyond those of the target has no indices to borrow, so it is left with
            // positions alone.
            if (part < target->subGeometries().size()) {
                const Indices& indices = target->subGeometries()[part]->indices();
                sub->setIndices(indices);
                // Must come before setPositions, which moves the vector away and would leave
                // nothing to compute from.
                sub->setNormals(normalsOf(positions, indices));
            }
            sub->setPositions(share(std::move(positions)));
            pose->addSubGeometry(sub);
        }
        clip->frames.push_back(pose);
        clip->durations.push_back(duration);
    }
    reader.parseUserAttributes();
    finalize(clip, name);
}

// Gathers clips into a set of a single type. Clips are sorted by what they really are, since the
// lookup accepts any animation node; one that is neither a vertex nor a skeleton clip, such as a
// UV clip, is passed over without an error.
void LM_AWD2Parser::parseVertexAnimationSet(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t count = reader.u16();
    const ExpectedTypes types{{1, UINT16}};
    const AWDProperties keys = reader.parseProperties(&types);
    std::vector<Ref<AnimationNode>> vertexClips, skeletonClips;
    for (std::uint16_t index = 0; index < count; ++index) {
        const std::uint32_t clipId = reader.u32();
        const auto [found, clip] = getAssetByID(clipId, {Kind::AnimationNode});
        if (!found)
            block().addError(QString("Could not find the AnimationClipNode Nr %1 ( ID = %2 ) for this AnimationSet")
                                 .arg(index)
                                 .arg(clipId));
        else if (as<VertexClipNode>(clip))
            vertexClips.push_back(as<AnimationNode>(clip));
        else if (as<SkeletonClipNode>(clip))
            skeletonClips.push_back(as<AnimationNode>(clip));
    }
    if (vertexClips.empty() && skeletonClips.empty()) {
        block().addError("Could not create this AnimationSet, because it contains no animations");
        return;
    }
    reader.parseUserAttributes();
    Ref<AnimationSet> set;
    // Vertex clips take precedence: in a block that mixes both types, the skeleton clips are not
    // put into the set.
    if (!vertexClips.empty()) {
        set = make<VertexAnimationSet>();
        set->animations = std::move(vertexClips);
    } else {
        // Key 1 matters only for skeleton sets. It defaults to 4 and is held to the range of 16
        // bits.
        set = make<SkeletonAnimationSet>(std::clamp(toInt(keys.get(1, 4)), 0, 0xFFFF));
        set->animations = std::move(skeletonClips);
    }
    finalize(set, name);
}

void LM_AWD2Parser::parseUVAnimation(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t frames = reader.u16();
    reader.parseProperties(nullptr);
    auto clip = make<UVClipNode>();
    for (std::uint16_t frame = 0; frame < frames; ++frame) {
        const auto [a, b, c, d, tx, ty] = reader.parseMatrix32RawData();
        const std::uint16_t duration = reader.u16();
        // Splits the 2x2 part into two scales and a rotation in degrees. With a=0, b=2, c=-3, d=0
        // the scales are 2 and 3, and atan2(2, 0) gives 90 degrees. The translation is taken over
        // as it is.
        clip->frames.push_back({tx, ty, std::hypot(a, b), std::hypot(c, d), toDegrees(std::atan2(b, a))});
        clip->durations.push_back(duration);
    }
    reader.parseUserAttributes();
    finalize(clip, name);
}

// Joins an animation set, and for `kind` 1 also a skeleton, into an animator and hands it to the
// listed meshes. Everything is read first and the set resolved afterwards; the meshes are only
// collected along the way, so a failure leaves them without a change.
void LM_AWD2Parser::parseAnimatorSet(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t kind = reader.u16();
    const ExpectedTypes types{{1, BADDR}};
    const AWDProperties keys = reader.parseProperties(&types);
    const std::uint32_t setId = reader.u32();
    const std::uint16_t meshCount = reader.u16();
    std::vector<Ref<Mesh>> meshes;
    for (std::uint16_t index = 0; index < meshCount; ++index) {
        // The id is read whether or not the mesh is found, and a missing mesh is left out without
        // an error, so the animator can still serve the others.
        const auto [found, mesh] = getAssetByID(reader.u32(), {Kind::Mesh});
        if (found)
            meshes.push_back(as<Mesh>(mesh));
    }
    reader.u16();
    reader.u8();
    reader.parseUserAttributes();
    reader.parseUserAttributes();
    const auto [foundSet, setAsset] = getAssetByID(setId, {Kind::AnimationSet});
    if (!foundSet) {
        block().addError(QString("Could not find the AnimationSet ( %1 ) for this Animator").arg(setId));
        return;
    }
    const auto set = as<AnimationSet>(setAsset);
    Ref<Animator> animator;
    // Kind 1 needs the skeleton named in property 1 and fails without it; kind 2 needs the set
    // alone. Another kind creates no animator.
    if (kind == 1) {
        const std::uint32_t skeletonId = idAt(keys, 1);
        const auto [foundSkeleton, skeleton] = getAssetByID(skeletonId, {Kind::Skeleton});
        if (!foundSkeleton) {
            block().addError(QString("Could not find the Skeleton ( %1 ) for this Animator").arg(skeletonId));
            return;
        }
        animator = make<SkeletonAnimator>(set, as<Skeleton>(skeleton));
    } else if (kind == 2) {
        animator = make<VertexAnimator>(set);
    } else {
        return;
    }
    finalize(animator, name);
    // Attached last, once the animator exists and has been finalized; all the meshes share this
    // one object and so play in step.
    for (const Ref<Mesh>& mesh : meshes)
        mesh->setAnimator(animator);
}

} // namespace lm::scene
