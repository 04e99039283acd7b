/*
 * Turns the blocks of a scene graph into engine objects: shapes, the nodes that show, light or
 * view them, and simple materials. Fields are taken in file order, so values without a use are
 * still read to reach the next ones. References go through getAssetByID and need the named block
 * to have been read already. Nodes are then hung in the tree by placeUnder, given their attributes
 * by setExtras and handed out by finalize. Costs go to one budget through spend, and problems are
 * noted in the current block's record.
 */
#include "scene_format/parser/awd2_parser.h"

#include "scene_format/file_format.h"
#include "scene_format/scene_bounds.h"

#include "platform/engine/animation_data.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/off_center_lens.h"
#include "platform/engine/primitives.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"

namespace lm::scene {

using namespace awd;
using namespace engine;

namespace {

// Returns a shared table, so a caller whose list has further keys, as for meshes and cameras,
// copies it before adding them. The width of keys 1 to 3 has to match the header's matrix
// precision, or the numbers would be decoded wrongly.
const ExpectedTypes& pivotTypes(bool matrixPrecision) {
    static const ExpectedTypes single{{1, FLOAT32}, {2, FLOAT32}, {3, FLOAT32}, {4, UINT8}};
    static const ExpectedTypes precise{{1, FLOAT64}, {2, FLOAT64}, {3, FLOAT64}, {4, UINT8}};
    return matrixPrecision ? precise : single;
}

std::uint8_t numberType(bool precise) {
    return precise ? FLOAT64 : FLOAT32;
}

/// Whole numbers from a file, held to a range that the engine can build.
int countOf(double value, int least = 0) {
    // With a least of 1, a count of 0 becomes 1, as planes and boxes ask for; the round shapes
    // pass no least and may get 0. In both cases 60000 becomes 4096.
    return std::clamp(toInt(value), least, 4096);
}

} // namespace

// Replaces the object's extras, also with an empty map when the block has none. The cost grows
// with the number of entries, and when the budget refuses it the attributes are dropped while the
// object itself is kept.
void LM_AWD2Parser::setExtras(Asset& asset, std::optional<ValueMap> attributes) {
    if (attributes && !spend(SceneBounds::ExtraCost * double(attributes->size())))
        attributes.reset();
    asset.extra = attributes ? std::move(*attributes) : ValueMap();
}

// Hangs a new node under the one its block names. Number 0 means no parent and is not an error.
// After a failure the node simply has no parent, and the caller goes on to finish it.
void LM_AWD2Parser::placeUnder(std::uint32_t parent, const Ref<Asset>& object, const QString& what) {
    const auto node = as<Node>(object);
    if (!node || parent == 0)
        return;
    const auto [found, container] = getAssetByID(parent, {Kind::SceneObject});
    const auto parentNode = as<Node>(container);
    // The order of the tests matters: nest changes the tree and dereferences the parent, so it may
    // run only once the parent is known to exist. It can also end the load, in which case this
    // note is added as well.
    if (!found || !parentNode || !nest(*parentNode, node))
        block().addError(QString("Could not find a parent (ID = %1) for this %2").arg(parent).arg(what));
}

void LM_AWD2Parser::readPivot(Node& node, BlockReader& reader) {
    const AWDProperties pivot = reader.parseProperties(&pivotTypes(_accuracyMatrix));
    // A key that is absent gives 0, so an empty list puts the pivot at the origin.
    node.setPivot({pivot.get(1, 0), pivot.get(2, 0), pivot.get(3, 0)});
}

// Builds one geometry from several parts, each a run of typed streams that may come in any order.
// The streams are first gathered into plain arrays, because the class of the sub-geometry depends
// on whether joint data turns up among them.
void LM_AWD2Parser::parseTriangleGeometrieBlock(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t parts = reader.u16();
    const ExpectedTypes scaleTypes{{1, numberType(_accuracyGeo)}, {2, numberType(_accuracyGeo)}};
    const AWDProperties scales = reader.parseProperties(&scaleTypes);
    const double geometryU = scales.get(1, 1), geometryV = scales.get(2, 1);
    auto geometry = make<Geometry>();
    const int width = _accuracyGeo ? 8 : 4;
    for (std::uint16_t index = 0; index < parts; ++index) {
        const std::uint32_t partLength = reader.u32();
        // The part gets a reader of its own and the outer one jumps past it at once. Whatever is
        // left unread inside a part therefore cannot shift the start of the next one.
        BlockReader part = reader.sub(partLength);
        reader.skip(partLength);
        const AWDProperties partScales = part.parseProperties(&scaleTypes);
        const double partU = partScales.get(1, 1), partV = partScales.get(2, 1);
        std::vector<float> positions, uvs, normals, jointWeights, jointIndices;
        std::vector<std::uint32_t> indices;
        bool hasPositions = false, hasIndices = false, hasUvs = false, hasNormals = false, hasJoints = false;
        while (part.remaining() > 0) {
            const std::uint8_t type = part.u8();
            part.u8(); // the data type, which the precision of the header overrides
            const std::uint32_t length = part.u32();
            BlockReader stream = part.sub(length);
            part.skip(length);
            // Each stream's numbers, and each index, are held as 32 bits, whatever their width in the file.
            const bool known = type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 7;
            // Indices and joint numbers take 2 bytes, all else the width of the geometry
            // precision. A position stream of 48 bytes at 4 bytes each counts as 12 values, which
            // is four vertices.
            const std::size_t values = stream.remaining() / std::size_t(type == 2 || type == 6 ? 2 : width);
            // Claimed before the arrays are filled. A refusal leaves the method without finalize,
            // so the parts already built are dropped too and the block has no geometry. Streams of
            // an unknown type cost nothing, as their bytes are passed over.
            if (known && !spend(SceneBounds::BytesPerNumber * double(values)))
                return;
            const auto numbers = [&](std::vector<float>& into) {
                into.reserve(std::size_t(length) / std::size_t(width));
                // Bytes at the end that are too few for a whole number are ignored.
                // Double-precision values are narrowed to float here.
                while (stream.remaining() >= width)
                    into.push_back(static_cast<float>(stream.readNumber(_accuracyGeo)));
            };
            switch (type) {
            case 1: numbers(positions), hasPositions = true; break;
            case 2:
                indices.reserve(length / 2);
                while (stream.remaining() >= 2)
                    indices.push_back(stream.u16());
                hasIndices = true;
                break;
            case 3: numbers(uvs), hasUvs = true; break;
            case 4: numbers(normals), hasNormals = true; break;
            case 6:
                jointIndices.reserve(length / 2);
                // Joint numbers are kept as floats already multiplied by 3, so joint 5 is stored
                // as 15. Code that reads them back must not take them for plain joint numbers.
                while (stream.remaining() >= 2)
                    jointIndices.push_back(float(stream.u16()) * 3);
                hasJoints = true;
                break;
            case 7: numbers(jointWeights); break;
            default: break;
            }
        }
        // These attributes follow the part outside its counted length, so they are read from the
        // outer reader. The result is dropped, but without the call the next part's length would
        // be read from the wrong place.
        reader.parseUserAttributes();
        const auto build = [&]() -> Ref<SubGeometry> {
            // Either joint stream is enough for a skinned part. The joint arrays are moved out
            // here, so they are empty afterwards and build can be called just once for each part.
            if (hasJoints || !jointWeights.empty()) {
                auto skinned = make<SkinnedSubGeometry>();
                skinned->jointIndices = share(std::move(jointIndices));
                skinned->jointWeights = share(std::move(jointWeights));
                return skinned;
            }
            return make<SubGeometry>();
        };
        const Ref<SubGeometry> sub = build();
        // The flags, not the sizes, decide: a stream that is present but empty is still set, while
        // one that is absent leaves the sub-geometry as it was made.
        if (hasPositions)
            sub->setPositions(share(std::move(positions)));
        if (hasIndices)
            sub->setIndices(share(std::move(indices)));
        if (hasUvs)
            sub->setUvs(share(std::move(uvs)));
        if (hasNormals)
            sub->setNormals(share(std::move(normals)));
        if (partU != geometryU || partV != geometryV)
            sub->scaleUV(geometryU / partU, geometryV / partV);
        geometry->addSubGeometry(sub);
    }
    if (geometryU != 1 || geometryV != 1) {
        for (const Ref<SubGeometry>& sub : geometry->subGeometries())
            sub->scaleUV(sub->uvScale().x * geometryU, sub->uvScale().y * geometryV);
    }
    reader.parseUserAttributes();
    finalize(geometry, name);
}

// Makes a shape from a kind and a list of keys. Keys from 101 are sizes, 110 and 111 scale the
// texture coordinates, those from 301 are segment counts and those from 701 are switches. Their
// meaning shifts with the kind: 102 is a second radius or a height, for example.
void LM_AWD2Parser::parsePrimitves(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint8_t kind = reader.u8();
    const std::uint8_t real = numberType(_accuracyGeo);
    const ExpectedTypes types{{101, real},   {102, real},   {103, real}, {110, real}, {111, real}, {301, UINT16},
                              {302, UINT16}, {303, UINT16}, {701, BOOL}, {702, BOOL}, {703, BOOL}, {704, BOOL}};
    const AWDProperties keys = reader.parseProperties(&types);
    const auto flag = [&](std::uint16_t key, bool fallback) { return keys.get(key, fallback ? 1 : 0) != 0; };
    // About as many vertices as the segments ask for, each with its position, normal, coordinates and indices.
    const auto segments = [&](std::uint16_t key, double fallback) { return keys.get(key, fallback); };
    // One row for each kind number, holding the segment counts used when the keys are absent. They
    // must equal the fallbacks in the switch, or the budget is charged for another shape than the
    // one built: kind 3 without keys is charged for 16 by 12 and built with 16 by 12.
    const std::array<std::array<double, 3>, 8> fallbacks{
        {{}, {1, 1, 1}, {1, 1, 1}, {16, 12, 0}, {16, 1, 0}, {16, 1, 0}, {16, 12, 0}, {16, 8, 0}}};
    const auto& fallback = fallbacks[kind < fallbacks.size() ? kind : 0];
    const bool affordable = spend(SceneBounds::primitiveCost(kind, segments(301, fallback[0]),
                                                             segments(302, fallback[1]), segments(303, fallback[2])));
    Ref<Geometry> geometry;
    // A shape the budget refuses is sent to the default branch and becomes an empty geometry. It
    // is still finalized, so meshes that name this block find a geometry instead of nothing.
    switch (affordable ? kind : 0) {
    case PLANE:
        geometry = make<PlaneGeometry>(PlaneShape{keys.get(101, 100), keys.get(102, 100), countOf(keys.get(301, 1), 1),
                                                  countOf(keys.get(302, 1), 1), flag(701, true), flag(702, true)});
        break;
    case BOX:
        geometry = make<CubeGeometry>(CubeShape{keys.get(101, 100), keys.get(102, 100), keys.get(103, 100),
                                                countOf(keys.get(301, 1), 1), countOf(keys.get(302, 1), 1),
                                                countOf(keys.get(303, 1), 1), flag(701, true)});
        break;
    case SPHERE:
        geometry = make<SphereGeometry>(
            SphereShape{keys.get(101, 50), countOf(keys.get(301, 16)), countOf(keys.get(302, 12)), flag(701, true)});
        break;
    case CYLINDER:
        geometry = make<CylinderGeometry>(CylinderShape{keys.get(101, 50), keys.get(102, 50), keys.get(103, 100),
                                                        countOf(keys.get(301, 16)), countOf(keys.get(302, 1)),
                                                        flag(701, true), flag(702, true), flag(703, true)});
        break;
    case CONE:
        geometry = make<ConeGeometry>(ConeShape{keys.get(101, 50), keys.get(102, 100), countOf(keys.get(301, 16)),
                                                countOf(keys.get(302, 1)), flag(701, true), flag(702, true)});
        break;
    case CAPSULE:
        geometry = make<CapsuleGeometry>(CapsuleShape{keys.get(101, 50), keys.get(102, 100), countOf(keys.get(301, 16)),
                                                      countOf(keys.get(302, 12)), flag(701, true)});
        break;
    case TORUS:
        geometry = make<TorusGeometry>(TorusShape{keys.get(101, 50), keys.get(102, 50), countOf(keys.get(301, 16)),
                                                  countOf(keys.get(302, 8)), flag(701, true)});
        break;
    default:
        geometry = make<Geometry>();
        // When the budget refused the shape, spend has already left its note, and the kind itself
        // may be a valid one.
        if (affordable)
            block().addError("ERROR: UNSUPPORTED PRIMITIVE_TYPE");
        break;
    }
    const double scaleU = keys.get(110, 1), scaleV = keys.get(111, 1);
    if (scaleU != 1 || scaleV != 1)
        geometry->scaleUV(scaleU, scaleV);
    reader.parseUserAttributes();
    finalize(geometry, name);
}

// Makes a plain node that serves to group others. The parent's number is read first but used only
// once the node exists and has its transform.
void LM_AWD2Parser::parseContainer(BlockReader& reader) {
    const std::uint32_t parent = reader.u32();
    const Matrix4 transform = reader.parseMatrix3D(_accuracyMatrix);
    const QString name = reader.parseVarStr();
    auto container = make<Node>();
    container->setTransform(transform);
    placeUnder(parent, container, "container");
    // Only version 2.1 files have their pivot applied here. For others the list is still read,
    // without types, because the attributes stand after it.
    if (_version21)
        readPivot(*container, reader);
    else
        reader.parseProperties(nullptr);
    setExtras(*container, reader.parseUserAttributes());
    finalize(container, name);
}

// Makes a mesh from a geometry and a list of materials. A missing geometry does not stop it: the
// mesh gets an empty one, so that children and animations that name this mesh can still find it.
void LM_AWD2Parser::parseMeshInstance(BlockReader& reader) {
    const std::uint32_t parent = reader.u32();
    const Matrix4 transform = reader.parseMatrix3D(_accuracyMatrix);
    const QString name = reader.parseVarStr();
    const std::uint32_t geometryId = reader.u32();
    auto [foundGeometry, geometryAsset] = getAssetByID(geometryId, {Kind::Geometry});
    auto geometry = as<Geometry>(geometryAsset);
    if (!foundGeometry || !geometry) {
        block().addError(
            QString("Could not find a Geometry for this Mesh (ID = %1). A empty Geometry is created!").arg(geometryId));
        geometry = make<Geometry>();
    }
    // Kept as the file gave it, even when the lookup failed and an empty geometry took its place.
    block().geoID = geometryId;
    const std::uint16_t count = reader.u16();
    std::vector<Ref<Material>> materials;
    for (std::uint16_t index = 0; index < count; ++index) {
        const std::uint32_t materialId = reader.u32();
        const auto [found, material] = getAssetByID(materialId, {Kind::Material});
        // Number 0 names no material, so the default is taken without a note; any other number
        // that fails is reported.
        if (!found && materialId > 0)
            block().addError(
                QString("Could not find Material Nr %1 (ID = %2) for this Mesh").arg(index).arg(materialId));
        // An entry is added even after a failed lookup. Skipping it would move every later
        // material to the part before its own.
        materials.push_back(as<Material>(material));
    }
    // Every mesh has a sub-mesh of its own for each part of its geometry, which other meshes may share.
    if (!spend(SceneBounds::SubMeshCost * double(geometry->subGeometries().size() + 1)))
        return;
    // The charge is one share for each part and one more, so a geometry of three parts counts as
    // four and an empty one still counts as one. A mesh that is refused is neither made nor handed
    // out.
    auto mesh = make<Mesh>(geometry);
    mesh->setTransform(transform);
    placeUnder(parent, mesh, "mesh");
    if (!materials.empty()) {
        const auto& subMeshes = mesh->subMeshes();
        if (subMeshes.size() == 1) {
            mesh->setMaterial(materials.front());
        } else {
            // The last material serves all parts that have none of their own: with three parts and
            // two materials, the parts get materials 0, 1 and 1.
            for (std::size_t index = 0; index < subMeshes.size(); ++index)
                subMeshes[index]->setMaterial(materials[std::min(materials.size() - 1, index)]);
        }
    }
    if (_version21) {
        // Pivot and shadow switch share one list, so readPivot cannot be used: it would consume
        // the list without giving back key 5. The shared table is copied before the key is added.
        // Without key 5 the mesh casts shadows.
        ExpectedTypes types = pivotTypes(_accuracyMatrix);
        types[5] = BOOL;
        const AWDProperties keys = reader.parseProperties(&types);
        mesh->setPivot({keys.get(1, 0), keys.get(2, 0), keys.get(3, 0)});
        mesh->setCastsShadows(keys.get(5, 1) != 0);
    } else {
        reader.parseProperties(nullptr);
    }
    setExtras(*mesh, reader.parseUserAttributes());
    finalize(mesh, name);
}

// Makes a sky box around a cube texture. The block names no parent and holds no transform, so
// placeUnder is not called. A failed lookup yields the default cube texture, with a note unless
// the number is 0.
void LM_AWD2Parser::parseSkyBoxInstance(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint32_t cubeId = reader.u32();
    const auto [found, cube] = getAssetByID(cubeId, {Kind::CubeTexture});
    if (!found && cubeId != 0)
        block().addError(QString("Could not find the Cubetexture (ID = %1) for this SkyBox").arg(cubeId));
    auto sky = make<SkyBox>(as<CubeTexture>(cube));
    reader.parseProperties(nullptr);
    setExtras(*sky, reader.parseUserAttributes());
    finalize(sky, name);
}

// Makes a point light (type 1) or a directional one (type 2), with a shadow mapper where the keys
// ask for one. All keys are read in one list before the type is looked at, as both types share
// colors and strengths.
void LM_AWD2Parser::parseLight(BlockReader& reader) {
    const std::uint32_t parent = reader.u32();
    const Matrix4 transform = reader.parseMatrix3D(_accuracyMatrix);
    const QString name = reader.parseVarStr();
    const std::uint8_t type = reader.u8();
    const std::uint8_t real = numberType(_accuracyProps), matrix = numberType(_accuracyMatrix);
    const ExpectedTypes types{{1, real},    {2, real},    {3, COLOR},   {4, real},    {5, real},    {6, BOOL},
                              {7, COLOR},   {8, real},    {9, UINT8},   {10, UINT8},  {11, real},   {12, UINT16},
                              {21, matrix}, {22, matrix}, {23, matrix}, {24, matrix}, {25, matrix}, {26, matrix}};
    const AWDProperties keys = reader.parseProperties(&types);
    // Each kind of mapper fits one type of light: 4 goes with a point light, 1 to 3 with a
    // directional one. Any other pairing leaves the mapper empty, and shadows are then not
    // switched on.
    const auto mapperKind = static_cast<int>(keys.get(9, 0));
    Ref<Light> light;
    Ref<ShadowMapper> mapper;
    if (type == 1) {
        auto point = make<PointLight>();
        point->setRadius(keys.get(1, 90000));
        point->setFallOff(keys.get(2, 100000));
        point->setTransform(transform);
        if (mapperKind == 4)
            mapper = make<CubeMapShadowMapper>();
        light = point;
    } else if (type == 2) {
        // The direction comes from keys 21 to 23 and is (0, -1, 1) when they are absent. The
        // block's transform is applied to point lights only.
        auto directional = make<DirectionalLight>(Vector3(keys.get(21, 0), keys.get(22, -1), keys.get(23, 1)));
        if (mapperKind == 1)
            mapper = make<DirectionalShadowMapper>();
        else if (mapperKind == 2) {
            auto near = make<NearDirectionalShadowMapper>();
            near->coverageRatio = keys.get(11, 0.5);
            mapper = near;
        } else if (mapperKind == 3) {
            auto cascade = make<CascadeShadowMapper>();
            cascade->numCascades = keys.get(12, 3);
            mapper = cascade;
        }
        light = directional;
    } else {
        block().addError(QString("Unsupported light type: %1").arg(type));
        return;
    }
    light->setColor(toUint32(keys.get(3, 0xFFFFFF)));
    light->setSpecular(keys.get(4, 1));
    light->setDiffuse(keys.get(5, 1));
    light->setAmbientColor(toUint32(keys.get(7, 0xFFFFFF)));
    light->setAmbient(keys.get(8, 0));
    if (mapper) {
        const bool cube = as<CubeMapShadowMapper>(mapper) != nullptr;
        // The code picks an entry of the size table. The usual code, 1 for cube maps and 2 for the
        // rest, leaves the mapper's own size alone, and so does a code outside 0 to 3. A
        // directional light with code 3 gets DEPTH_MAP_SIZES[3], with code 9 no change.
        const auto code = static_cast<int>(keys.get(10, cube ? 1 : 2));
        if (code != (cube ? 1 : 2) && code >= 0 && code < 4)
            mapper->depthMapSize = DEPTH_MAP_SIZES[std::size_t(code)];
        light->setShadowMapper(mapper);
        light->setCastsShadows(true);
    }
    // A light's pivot stands in keys 24 to 26 of its own list, so there is no separate pivot list
    // to read.
    light->setPivot({keys.get(24, 0), keys.get(25, 0), keys.get(26, 0)});
    placeUnder(parent, light, "light");
    // The extras carry the light's "uid", which finds its recorded track.
    setExtras(*light, reader.parseUserAttributes());
    finalize(light, name);
}

// Makes a camera and its lens from two lists of keys. Both use numbers from 101 on, with different
// meanings: in the first they shape the lens, in the second they are the near and far planes.
void LM_AWD2Parser::parseCamera(BlockReader& reader) {
    const std::uint32_t parent = reader.u32();
    const Matrix4 transform = reader.parseMatrix3D(_accuracyMatrix);
    const QString name = reader.parseVarStr();
    reader.u8();
    reader.u16();
    const std::uint16_t lensType = reader.u16();
    const std::uint8_t real = numberType(_accuracyProps);
    const ExpectedTypes lensTypes{{101, real}, {102, real}, {103, real}, {104, real}};
    const AWDProperties lensKeys = reader.parseProperties(&lensTypes);
    Ref<Lens> lens;
    // Key 101 depends on the type of lens: it is the single setting of the first two, with
    // fallbacks of 60 and 500, and the first of four values for the off-center one.
    if (lensType == PERSPECTIVE)
        lens = make<PerspectiveLens>(lensKeys.get(101, 60));
    else if (lensType == ORTHOGRAPHIC)
        lens = make<OrthographicLens>(lensKeys.get(101, 500));
    else if (lensType == ORTHOGRAPHIC_OFF_CENTER)
        lens = make<OrthographicOffCenterLens>(lensKeys.get(101, 0), lensKeys.get(102, 0), lensKeys.get(103, 0),
                                               lensKeys.get(104, 0));
    else {
        // Without a lens no camera is made, and the second list is left unread.
        block().addError("unsupportedLenstype");
        return;
    }
    auto camera = make<Camera>(lens);
    camera->setTransform(transform);
    placeUnder(parent, camera, "camera");
    // The camera's pivot shares its list with the near and far planes, so the table is copied and
    // extended. The pivot follows the matrix precision and the planes that of the properties,
    // which may differ in one file.
    ExpectedTypes types = pivotTypes(_accuracyMatrix);
    types[101] = real;
    types[102] = real;
    const AWDProperties keys = reader.parseProperties(&types);
    camera->setPivot({keys.get(1, 0), keys.get(2, 0), keys.get(3, 0)});
    lens->setNearPlane(keys.get(101, 20));
    lens->setFarPlane(keys.get(102, 3000));
    setExtras(*camera, reader.parseUserAttributes());
    finalize(camera, name);
}

// Makes a projector that casts a texture into the scene. When the texture is not found the default
// one is projected, and a note is left unless the number is 0.
void LM_AWD2Parser::parseTextureProjector(BlockReader& reader) {
    const std::uint32_t parent = reader.u32();
    const Matrix4 transform = reader.parseMatrix3D(_accuracyMatrix);
    const QString name = reader.parseVarStr();
    const std::uint32_t textureId = reader.u32();
    const auto [found, texture] = getAssetByID(textureId, {Kind::Texture});
    if (!found && textureId != 0)
        block().addError(QString("Could not find the Texture (ID = %1) for this TextureProjector").arg(textureId));
    auto projector = make<TextureProjector>(as<Texture>(texture));
    // Both numbers are always single precision, whatever the header's flags say, and the aspect
    // ratio comes first.
    projector->aspectRatio = reader.f32();
    projector->fieldOfView = reader.f32();
    projector->setTransform(transform);
    placeUnder(parent, projector, "texture projector");
    readPivot(*projector, reader);
    setExtras(*projector, reader.parseUserAttributes());
    finalize(projector, name);
}

// Gathers the lights that materials can be lit by. Lights have no default, so one that is not
// found is left out and the rest move up; the order of those found is kept.
void LM_AWD2Parser::parseLightPicker(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint16_t count = reader.u16();
    std::vector<Ref<Light>> lights;
    for (std::uint16_t index = 0; index < count; ++index) {
        const std::uint32_t lightId = reader.u32();
        const auto [found, light] = getAssetByID(lightId, {Kind::Light});
        if (found)
            lights.push_back(as<Light>(light));
        else
            block().addError(
                QString("Could not find Light Nr %1 (ID = %2) for this LightPicker").arg(index).arg(lightId));
    }
    // A picker is made only with at least one light. A block without any keeps no object, and
    // later blocks that name it will not find one.
    if (lights.empty()) {
        block().addError("Could not create this LightPicker, because no Light was found.");
        reader.parseUserAttributes();
        return;
    }
    auto picker = make<LightPicker>(std::move(lights));
    reader.parseUserAttributes();
    finalize(picker, name);
}

// Makes a color material (type 1) or a textured one (type 2). With materialMode 2 the multi-pass
// classes are used; 0 and 1 give the same result here.
void LM_AWD2Parser::parseMaterial(BlockReader& reader) {
    const QString name = reader.parseVarStr();
    const std::uint8_t type = reader.u8();
    const std::uint8_t methods = reader.u8();
    const std::uint8_t real = numberType(_accuracyProps);
    const ExpectedTypes types{{1, INT32}, {2, BADDR}, {10, real}, {11, BOOL}, {12, real}, {13, BOOL}};
    const AWDProperties keys = reader.parseProperties(&types);
    // The methods are read past and not applied. Each has its own lists, so walking through them
    // is the way to reach the material's attributes.
    for (std::uint8_t index = 0; index < methods; ++index) {
        reader.u16();
        reader.parseProperties(nullptr);
        reader.parseUserAttributes();
    }
    // Read now, because they come next in the block, and held until the material they belong to
    // has been made.
    auto extras = reader.parseUserAttributes();
    Ref<Material> material;
    if (type == 1) {
        // The mask keeps the low 24 bits, so 0xFF336699 gives the color 0x336699. Opacity comes
        // from key 10 instead, and only the single-pass material takes it.
        const auto color = static_cast<Rgb>(toUint32(keys.get(1, 0xCCCCCC))) & 0xFFFFFF;
        if (materialMode < 2)
            material = make<ColorMaterial>(color, keys.get(10, 1));
        else
            material = make<ColorMultiPassMaterial>(color);
    } else if (type == 2) {
        // A failed lookup still gives the default texture, so the material is made in any case.
        // Number 0 counts as no texture named and leaves no note.
        const auto textureId = static_cast<std::uint32_t>(keys.get(2, 0));
        const auto [found, texture] = getAssetByID(textureId, {Kind::Texture});
        if (!found && textureId > 0)
            block().addError(QString("Could not find the DiffuseTexture (ID = %1) for this Material").arg(textureId));
        if (materialMode < 2) {
            auto textured = make<TextureMaterial>(as<Texture>(texture));
            textured->setAlphaBlending(keys.get(11, 0) != 0);
            textured->setAlpha(keys.get(10, 1));
            material = textured;
        } else {
            material = make<TextureMultiPassMaterial>(as<Texture>(texture));
        }
    } else {
        // Other types make nothing and leave no note; a mesh that names this block is given the
        // default material.
        return;
    }
    setExtras(*material, std::move(extras));
    material->alphaThreshold = keys.get(12, 0);
    material->setRepeat(keys.get(13, 0) != 0);
    finalize(material, name);
}

} // namespace lm::scene
