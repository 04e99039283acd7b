/*
 * Writes the objects of a scene graph as blocks: containers, meshes, lights, cameras, projectors,
 * sky boxes, commands, segment sets, wireframes and light pickers. Referenced blocks are resolved
 * before beginBlock, and the parent's block id is passed in by the caller, so a parent has to have
 * its id before its children are written. Most objects start with writeSceneHead and end with
 * writeExtras, with their own fields and properties between; the blocks in the LM namespace put
 * their own data first and close with writeOwnTail. Lights and texture projectors also record
 * their id in _exportedObjects.
 */
#include "scene_format/writer/scene_bytes.h"

namespace lm::scene {

using namespace awd;

namespace {

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

/// The keys of each wireframe kind, all written; an unknown kind has none.
std::span<const FieldKey<WireframeVO>> wireframeKeys(std::uint32_t type) {
    using W = WireframeVO;
    using Key = FieldKey<W>;
    // The returned span points into this table, which is static and never changed, so it stays
    // valid after the call.
    static const std::map<std::uint32_t, std::vector<Key>> keysOfKind{
        {W::TYPE_CUBE,
         {{1, FLOAT32, &W::width},
          {2, FLOAT32, &W::height},
          {3, FLOAT32, &W::depth},
          {4, COLOR, &W::color},
          {5, FLOAT32, &W::thickness}}},
        {W::TYPE_CYLINDER,
         {{1, FLOAT32, &W::topRadius},
          {2, FLOAT32, &W::bottomRadius},
          {3, FLOAT32, &W::height},
          {4, UINT16, &W::segmentsW},
          {5, UINT16, &W::segmentsH},
          {6, COLOR, &W::color},
          {7, FLOAT32, &W::thickness}}},
        {W::TYPE_PLANE,
         {{1, FLOAT32, &W::width},
          {2, FLOAT32, &W::height},
          {3, UINT16, &W::segmentsW},
          {4, UINT16, &W::segmentsH},
          {5, COLOR, &W::color},
          {6, FLOAT32, &W::thickness},
          {7, AWDSTRING, &W::orientation}}},
        {W::TYPE_POLYGON,
         {{1, FLOAT32, &W::radius},
          {2, INT32, &W::sides},
          {3, COLOR, &W::color},
          {4, FLOAT32, &W::thickness},
          {5, AWDSTRING, &W::orientation}}},
        {W::TYPE_SPHERE,
         {{1, FLOAT32, &W::radius},
          {2, UINT16, &W::segmentsW},
          {3, UINT16, &W::segmentsH},
          {4, COLOR, &W::color},
          {5, FLOAT32, &W::thickness}}},
        {W::TYPE_TETRAHEDRON,
         {{1, FLOAT32, &W::width},
          {2, FLOAT32, &W::height},
          {3, COLOR, &W::color},
          {4, FLOAT32, &W::thickness},
          {5, AWDSTRING, &W::orientation}}},
    };
    // With an empty span the wireframe block still holds its type and its tail, only without keys.
    const auto found = keysOfKind.find(type);
    return found == keysOfKind.end() ? std::span<const Key>() : std::span<const Key>(found->second);
}

/// The same text back when it is read as a real of the attribute width, so that a value such as "007" or "0.1" stays
/// a text; zero stays a text as well.
std::optional<double> numberThatReadsBack(const QString& text, bool precise) {
    const double number = parseNumber(text);
    if (std::isnan(number) || number == 0)
        return std::nullopt;
    // Rounds as the file would, so that the comparison sees what a reader gets. In single
    // precision "2.5" survives and is stored as a number, while "16777217" would come back as
    // 16777216 and therefore stays a text.
    const double stored = precise ? number : static_cast<double>(static_cast<float>(number));
    if (numberText(stored) != text)
        return std::nullopt;
    return stored;
}

} // namespace

// Unset positions and rotations count as 0 but an unset scale as 1, because a scale of 0 would
// flatten the object. The matrix goes out column by column without its fourth row, 12 numbers in
// all.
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

// The order of parent, matrix and name is fixed by the format. writeOwnTail writes the same three
// in another order, so the two cannot stand in for each other.
void LM_AWDEncoder::writeSceneHead(std::uint32_t parent, const ObjectVO& object) {
    _blockBody->u32(parent);
    writeMatrix(object);
    _blockBody->shortString(object.name);
}

// Writes a complete property list that holds nothing but the pivot, with keys counted up from
// firstKey. Blocks that need other properties in the same list, such as meshes, lights and
// cameras, write their pivot keys themselves instead of calling this.
void LM_AWDEncoder::writePivotProperties(const ObjectVO& object, std::uint16_t firstKey, bool) {
    Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
    for (const auto& [offset, value] : {std::pair{0, object.pivotX}, {1, object.pivotY}, {2, object.pivotZ}}) {
        // An axis that is unset or 0 leaves no key, so a pivot at the origin gives an empty list.
        if (isSet(value) && value != 0)
            properties.matrixReal(static_cast<std::uint16_t>(firstKey + offset), value);
    }
}

// Stores each extra as the narrowest kind that gives the same text back: a number, a truth value
// or else a string. The surrounding begin and end are written even when the object has no extras.
void LM_AWDEncoder::writeExtras(const ObjectVO& object) {
    _blockBody->begin();
    if (object.extras) {
        count(SceneBounds::ExtraCost * double(object.extras->size()));
        for (const Ref<ExtraItemVO>& extra : *object.extras) {
            // A null value and an empty one are both written as an empty string.
            const QString text = extra->value.isNull() ? QString("") : extra->value;
            _blockBody->u8(DOCUMENT_NAMESPACE_ID);
            _blockBody->shortString(extra->name);
            if (const auto number = numberThatReadsBack(text, _attributePrecision)) {
                _blockBody->u8(_attributePrecision ? FLOAT64 : FLOAT32);
                // The byte length has to match the type above and the number below, so all three
                // depend on the same precision flag.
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

// Writes the block of the geometry and one material id for each part that the geometry encoder
// makes. Both sides take the cut from partsOf, which keeps materials and parts in step.
std::uint32_t LM_AWDEncoder::encodeMesh(const MeshVO& mesh, std::uint32_t parent) {
    const std::uint32_t geometry = mesh.geometry ? blockIdOf(mesh.geometry) : 0;
    // One material per sub-geometry of the file: a part that had to be split repeats its material.
    std::vector<std::uint32_t> materials;
    if (mesh.subMeshes) {
        for (const Ref<SubMeshVO>& subMesh : *mesh.subMeshes) {
            const std::uint32_t material = subMesh->material ? blockIdOf(subMesh->material) : 0;
            // A sub-geometry cut into three parts with material block 12 gives 12, 12, 12. A
            // primitive is never cut, so its sub-mesh gives one entry.
            const std::size_t copies = subMesh->subGeometry && mesh.geometry && mesh.geometry->type == GeometryVO::PLAIN
                                           ? std::max<std::size_t>(partsOf(*subMesh->subGeometry).size(), 1)
                                           : 1;
            materials.insert(materials.end(), copies, material);
        }
    }
    // Each part of its geometry is a sub-mesh of its own.
    std::size_t parts = mesh.geometry && mesh.geometry->type != GeometryVO::PLAIN ? 1 : 0;
    // Counted from the geometry and not from the materials, because the sub-mesh list may be
    // missing or differ in length.
    if (mesh.geometry && mesh.geometry->type == GeometryVO::PLAIN && mesh.geometry->subGeometries) {
        for (const Ref<SubGeometryVO>& sub : *mesh.geometry->subGeometries)
            parts += partsOf(*sub).size();
    }
    count(SceneBounds::SubMeshCost * double(parts + 1));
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
        // Casting shadows is the default, so only the opposite is stored.
        if (!mesh.castsShadows)
            properties.flag(5, false);
    }
    writeExtras(mesh);
    return finishBlock();
}

// Takes the light as a reference-counted pointer and, once the block is finished, records its id
// under the light's own id. Properties equal to the constants tested below are left out, so a
// white light with specular and diffuse 1 writes no keys for them.
std::uint32_t LM_AWDEncoder::encodeLight(const Ref<LightVO>& light, std::uint32_t parent) {
    const bool directional = light->type == LightVO::DIRECTIONAL;
    beginBlock(LIGHT);
    writeSceneHead(parent, *light);
    _blockBody->u8(directional ? 2 : 1);
    {
        Properties properties(*_blockBody, _propertyPrecision, _matrixPrecision);
        // Radius and fall-off are written for point lights only.
        if (light->type == LightVO::POINT) {
            if (light->radius != 90000)
                properties.real(1, light->radius);
            if (light->fallOff != 100000)
                properties.real(2, light->fallOff);
        }
        if (light->color != 0xFFFFFF)
            properties.color(3, light->color);
        if (light->specular != 1)
            properties.real(4, light->specular);
        if (light->diffuse != 1)
            properties.real(5, light->diffuse);
        if (light->ambientColor != 0xFFFFFF)
            properties.color(7, light->ambientColor);
        if (light->ambient != 0)
            properties.real(8, light->ambient);
        if (directional) {
            // Turns the two angles into a direction of length 1. Both at 0 give (0, 0, 1), an
            // azimuth of 90 degrees gives (1, 0, 0), and an elevation of 90 degrees points
            // straight down, (0, -1, 0).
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
        // Shadow keys need both the castsShadows flag and a mapper; a mapper of a type not listed
        // here writes none. Each type has its own code under key 9.
        if (const ShadowMapperVO* mapper = light->shadowMapper.get(); light->castsShadows && mapper) {
            // The map size is stored as a code and not in pixels; a size without a code becomes 0.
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
                // The cube mapper keeps its size in another field and has another default, 512
                // instead of 2048.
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

// Writes a placed object that points at another block through property 1. The caller passes the
// target's block id, so the target must have its id before this is called. The pivot follows in a
// second property list of its own.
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
    // Checked before beginBlock, so a camera that cannot be written leaves no open block behind.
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
            // Each of the four borders is left out when unset or 0, so a window from 0 to 200 on
            // one axis stores only the 200.
            for (const auto& [key, value] :
                 {std::pair{101, lens.minX}, {102, lens.maxX}, {103, lens.minY}, {104, lens.maxY}}) {
                if (isSet(value) && value != 0)
                    properties.real(static_cast<std::uint16_t>(key), value);
            }
        } else if (lens.type == "PerspectiveLens" || kind == ORTHOGRAPHIC) {
            // Key 101 holds the single lens value. A lens of an unknown type skips it, since its
            // value need not mean the same for a perspective lens.
            properties.real(101, lens.value);
        }
    }
    {
        // A second list, for the camera itself: here keys 101 and 102 are the near and far
        // distances and do not clash with the lens keys of the same numbers. Both distances are
        // always written.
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
    // Aspect ratio and field of view pass false for the precision, so the encoder's precision
    // settings do not affect them.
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

// Closes the blocks of the LM namespace. Matrix and name come before the parent here, unlike in
// writeSceneHead, and nothing may be written to the block after the extras.
void LM_AWDEncoder::writeOwnTail(const ObjectVO& object, std::uint32_t parent) {
    writeMatrix(object);
    _blockBody->shortString(object.name);
    _blockBody->u32(parent);
    writePivotProperties(object);
    writeExtras(object);
}

std::uint32_t LM_AWDEncoder::encodeSegmentSet(const SegmentSetVO& set, std::uint32_t parent) {
    // A missing list is an error, while an empty one is valid and gives a block with a count of 0.
    if (!set.lineSegments)
        throw Error("A segment set without its segment list cannot be written");
    count(SceneBounds::LineCost * double(set.lineSegments->size()));
    beginBlock(SEGMENT_SET, LM_NAMESPACE_ID);
    _blockBody->u32(static_cast<std::uint32_t>(set.lineSegments->size()));
    for (const Ref<LineSegmentVO>& segment : *set.lineSegments) {
        // Created inside the loop, so every segment gets a list of its own and the same keys can
        // be used again: 1 to 3 for the start, 4 to 6 for the end, then the colours and the
        // thickness.
        Properties properties(*_blockBody, false, false);
        // An end point that is not set is written as a default vector, so all nine keys are there
        // for each segment.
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
    // A polygon is described by its number of sides and has no segment keys, so the sides take the
    // place of segmentsW in the cost.
    const bool sided = wireframe.type == WireframeVO::TYPE_POLYGON;
    count(SceneBounds::wireframeCost(int(wireframe.type), sided ? wireframe.sides : wireframe.segmentsW,
                                     wireframe.segmentsH));
    beginBlock(WIREFRAME, LM_NAMESPACE_ID);
    _blockBody->u16(wireframe.type);
    {
        Properties keys(*_blockBody, false, false);
        writeFieldKeys<WireframeVO>(keys, wireframe, wireframeKeys(wireframe.type));
    }
    writeOwnTail(wireframe, parent);
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodeLightPicker(const LightPickerVO& picker) {
    if (!picker.lights)
        throw Error("A light picker without its light list cannot be written");
    std::vector<std::uint32_t> lights;
    // Every light is resolved before the block is opened, also those past the 65535 that can be
    // listed.
    for (const Ref<SharedLightVO>& light : *picker.lights)
        lights.push_back(blockIdOf(light));
    beginBlock(LIGHT_PICKER);
    _blockBody->shortString(picker.name);
    _blockBody->u16(static_cast<unsigned>(std::min<std::size_t>(lights.size(), 0xFFFF)));
    // The loop has to stop at the same limit as the count above, or the ids past it would be read
    // as the next field.
    for (std::size_t index = 0; index < lights.size() && index < 0xFFFF; ++index)
        _blockBody->u32(lights[index]);
    _blockBody->emptyList();
    return finishBlock();
}

} // namespace lm::scene
