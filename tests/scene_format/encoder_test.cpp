/*
 * Encodes small scene models built in memory and checks the written bytes at offsets worked out by
 * hand. The helpers at the top build the models and encode them, and blocksOf splits the result
 * into blocks in file order. Blocks refer to one another by id, and ids count up from 1 in that
 * order, so blocks[n] has id n + 1: the ids a test expects follow from its list of block types,
 * and a block added further ahead shifts them. Id 0 stands for the top of the scene or for no
 * reference. A name is a two-byte length and its text; a property list is a four-byte length, then
 * entries of a two-byte key, a four-byte size and the value.
 */
#include "scene_format/console.h"
#include "scene_format/encoder.h"
#include "scene_format/parser_fixture.h"
#include "scene_format/scene_bytes.h"

#include "platform/core/errors.h"
#include "platform/engine/light.h"
#include "platform/engine/primitives.h"

namespace lm::scene {
namespace {

using namespace test;
using testing::ElementsAre;

// A failed encode is recorded but does not stop the test, so the caller goes on with whatever
// bytes were written.
QByteArray encoded(const DocumentModel& model) {
    QByteArray output;
    EXPECT_TRUE(make<LM_AWDEncoder>()->encode(model, output));
    return output;
}

// Gives every part the same material. The link to a sub-geometry is taken by index at the time of
// the call, so the geometry must already hold all its sub-geometries; a part beyond their number
// keeps its material but gets no sub-geometry.
Ref<MeshVO> meshOver(const Ref<GeometryVO>& geometry, const Ref<MaterialVO>& material, int parts = 1) {
    auto mesh = make<MeshVO>();
    mesh->name = "mesh";
    mesh->geometry = geometry;
    mesh->castsShadows = true;
    mesh->subMeshes = newCollection<SubMeshVO>();
    for (int index = 0; index < parts; ++index) {
        auto subMesh = make<SubMeshVO>();
        subMesh->material = material;
        if (geometry->subGeometries && std::size_t(index) < geometry->subGeometries->size())
            subMesh->subGeometry = (*geometry->subGeometries)[std::size_t(index)];
        mesh->subMeshes->push_back(subMesh);
    }
    return mesh;
}

// Makes one sub-geometry of separate triangles that share no vertex: 6 vertices give the indices 0
// to 5. A remainder that fills no triangle stays unindexed, so of 5 vertices only the first three
// are used.
Ref<GeometryVO> triangles(std::size_t vertexCount) {
    auto part = make<SubGeometryVO>();
    std::vector<float> positions(vertexCount * 3);
    for (std::size_t index = 0; index < positions.size(); ++index)
        positions[index] = float(index);
    std::vector<std::uint32_t> indices;
    // The sum stands on the left because vertexCount is unsigned: vertexCount - 2 would wrap round
    // to a huge number for a count of 0 or 1.
    for (std::uint32_t vertex = 0; vertex + 2 < vertexCount; vertex += 3)
        indices.insert(indices.end(), {vertex, vertex + 1, vertex + 2});
    part->vertexData = engine::share(std::move(positions));
    // Three floats for each vertex, so the data holds positions and nothing else.
    part->vertexStride = 3;
    part->indexData = engine::share(std::move(indices));
    part->scaleU = part->scaleV = 1;
    auto geometry = make<GeometryVO>();
    geometry->type = GeometryVO::PLAIN;
    geometry->name = "triangles";
    geometry->scaleU = geometry->scaleV = 1;
    geometry->subGeometries = newCollection<SubGeometryVO>({part});
    return geometry;
}

Ref<MaterialVO> colorMaterial(Rgb color) {
    auto material = make<MaterialVO>();
    material->type = MaterialVO::SINGLEPASS;
    material->diffuseColor = color;
    material->name = "paint";
    return material;
}

TEST(Encoder, WritesAnEmptySceneAsItsThreeHeadBlocks) {
    const QByteArray file = encoded(DocumentModel());
    // The letters AWD, version 2.1, two bytes of flags and the compression byte, where 2 is LZMA.
    // With the four-byte body length at offset 8 this makes the 12 bytes of header that the next
    // check subtracts.
    EXPECT_EQ(file.left(8).toHex(), QByteArray("4157440201e60002"));
    EXPECT_EQ(numberAt<std::uint32_t>(file, 8), std::uint32_t(file.size() - 12));
    const std::vector<Block> blocks = blocksOf(file);
    EXPECT_THAT(typesOf(blocks), ElementsAre(255, 254, 254));
    for (std::uint32_t index = 0; index < blocks.size(); ++index) {
        EXPECT_EQ(blocks[index].id, index + 1);
        EXPECT_EQ(blocks[index].flags, 3);
    }
    // The namespace block starts with its one-byte handle and a two-byte length, so the text
    // begins at byte 3. The handle, 28, is the one that blocks of this namespace carry, as the
    // wireframe below does.
    EXPECT_EQ(blocks[2].data.mid(3), LM_AWDEncoder::LM_NAMESPACE_STRING.toUtf8());
    EXPECT_EQ(std::uint8_t(blocks[2].data[0]), 28);
}

// When streaming, the header's compression byte is 0, since the body is not packed as a whole; bit
// 0 of the flags is set instead, and each block marks its own data as compressed with 0x08.
TEST(Encoder, StreamsBlockByBlockWhenAsked) {
    DocumentModel model;
    model.globalOptions()->compression = "DEFLATE";
    model.globalOptions()->streaming = true;
    const QByteArray file = encoded(model);
    EXPECT_EQ(std::uint8_t(file[7]), 0);
    EXPECT_EQ(std::uint8_t(file[5]) & 1, 1);
    for (const Block& block : blocksOf(file)) {
        EXPECT_EQ(block.flags, 0x08 | 3);
        // The data arrives here still packed, so unpacking it shows that the block was really
        // compressed and not just flagged.
        EXPECT_NO_THROW(codec::decompress(block.data, codec::Compression::Zlib));
    }
}

TEST(Encoder, WritesSharedGeometryAndMaterialOnce) {
    DocumentModel model;
    const auto geometry = triangles(3);
    const auto material = colorMaterial(0xFF0000);
    model.scene()->push_back(meshOver(geometry, material));
    model.scene()->push_back(meshOver(geometry, material));
    const std::vector<Block> blocks = blocksOf(encoded(model));
    // The geometry gets id 4 and the material id 5. A second copy of either would lengthen this
    // list and shift the ids that the meshes name.
    EXPECT_THAT(typesOf(blocks), ElementsAre(255, 254, 254, 1, 81, 23, 23));
    for (const Block& mesh : {blocks[5], blocks[6]}) {
        // Parent, twelve double-precision numbers and the name "mesh", then the geometry and the one material.
        const qsizetype at = 4 + 12 * 8 + 2 + 4;
        // With the offset at 106, the geometry's id stands at 106, the two-byte count of materials
        // at 110 and the first material's id at 112.
        EXPECT_EQ(numberAt<std::uint32_t>(mesh.data, at), 4u);
        EXPECT_EQ(numberAt<std::uint16_t>(mesh.data, at + 4), 1u);
        EXPECT_EQ(numberAt<std::uint32_t>(mesh.data, at + 6), 5u);
    }
}

// A 16-bit index reaches 65,536 vertices at most, so a part of 70,002 has to be cut in two. The
// mesh then needs a material for each written part: two for the large one and one for the small,
// though the model lists only two sub-meshes.
TEST(Encoder, SplitsPartsThatSixteenBitIndicesCannotReach) {
    DocumentModel model;
    const auto geometry = triangles(70002);
    auto second = triangles(3);
    // This has to come before meshOver, which links its second sub-mesh to the sub-geometry found
    // at index 1.
    geometry->subGeometries->push_back(second->subGeometries->front());
    model.scene()->push_back(meshOver(geometry, colorMaterial(0xFF0000), 2));
    const std::vector<Block> blocks = blocksOf(encoded(model));
    ASSERT_THAT(typesOf(blocks), ElementsAre(255, 254, 254, 1, 81, 23));
    // The geometry block opens with its name, two bytes of length and the nine letters of
    // "triangles", and the count of parts follows.
    EXPECT_EQ(numberAt<std::uint16_t>(blocks[3].data, 2 + 9), 3u) << "two parts for the large one, one for the small";
    const qsizetype at = 4 + 12 * 8 + 2 + 4;
    EXPECT_EQ(numberAt<std::uint16_t>(blocks[5].data, at + 4), 3u) << "its material, once for each part";
}

// Type 7 is a number, 21 a boolean and 31 plain text. A text is typed only if nothing is lost:
// "007" would come back as 7, 0.1 has no exact binary value, 1e400 overflows a double, and "TRUE"
// would come back in small letters.
TEST(Encoder, TypesExtrasOnlyWhereTheyReadBackAsTheSameText) {
    DocumentModel model;
    auto container = make<ContainerVO>();
    container->name = "c";
    container->extras = newCollection<ExtraItemVO>();
    const std::vector<std::pair<const char*, std::uint8_t>> cases{
        {"12", 7},     {"1.5", 7},   {"0", 31}, {"007", 31},   {"0.1", 31}, {"true", 21},
        {"false", 21}, {"TRUE", 31}, {"", 31},  {"1e400", 31}, {"é", 31}};
    for (const auto& [text, type] : cases)
        container->addExtra("k", QString::fromUtf8(text));
    model.scene()->push_back(container);
    const Block block = blocksOf(encoded(model)).back();
    qsizetype at = 4 + 96 + 2 + 1 + 4 + 4; // parent, transform, name, empty pivot list, attribute list length
    for (const auto& [text, type] : cases) {
        EXPECT_EQ(std::uint8_t(block.data[at]), 1) << text;
        at += 1 + 2 + 1; // namespace and the name "k"
        EXPECT_EQ(std::uint8_t(block.data[at]), type) << text;
        // The length counts bytes, not characters: "é" takes two in UTF-8. The first entry starts
        // at 111, so its type is at 115, its length at 116 and its value at 120.
        const auto length = numberAt<std::uint32_t>(block.data, at + 1);
        if (type == 31)
            EXPECT_EQ(block.data.mid(at + 5, length), QByteArray(text)) << text;
        at += 5 + length;
    }
    // Ending exactly at the block's size shows that no entry was added, dropped or given a wrong
    // length.
    EXPECT_EQ(at, block.data.size());
}

// The mesh comes before the light among the container's children, and its material's picker needs
// the light's id. The light is therefore written early, as block 6 at the top of the scene, and
// command block 10 later moves it under the container, block 4.
TEST(Encoder, PlacesALightThatAPickerNamedFirstWithACommand) {
    DocumentModel model;
    auto light = make<LightVO>();
    light->id = "light";
    light->type = LightVO::DIRECTIONAL;
    light->name = "sun";
    auto picker = make<LightPickerVO>();
    picker->lights = newCollection<SharedLightVO>({make<SharedLightVO>(light)});
    auto material = colorMaterial(0xFF0000);
    material->lightPicker = picker;
    auto container = make<ContainerVO>();
    container->children = newCollection<AssetVO>({meshOver(triangles(3), material), light});
    model.scene()->push_back(container);
    model.lights()->push_back(light);
    const std::vector<Block> blocks = blocksOf(encoded(model));
    EXPECT_THAT(typesOf(blocks), ElementsAre(255, 254, 254, 22, 1, 41, 51, 81, 23, 253));
    EXPECT_EQ(numberAt<std::uint32_t>(blocks[5].data, 0), 0u) << "the light stands at the top first";
    const Block& command = blocks[9];
    EXPECT_EQ(numberAt<std::uint32_t>(command.data, 1), 4u) << "then the command puts it into the container";
    // Steps over a leading byte, the parent's id, the transform, the name "sun" and two 16-bit
    // numbers, to the property list. Past its length (4) and the first entry's key and size (6)
    // stands the id of the light to move.
    const qsizetype properties = 1 + 4 + 96 + 2 + 3 + 4;
    EXPECT_EQ(numberAt<std::uint32_t>(command.data, properties + 4 + 6), 6u);
}

// The light and its shadow method refer to each other, and the light is listed in both the scene
// and the lights. The writer must neither circle between the two nor write the light again.
TEST(Encoder, WritesALightOnceForItsShadowMethods) {
    DocumentModel model;
    auto light = make<LightVO>();
    light->id = "sun";
    light->type = LightVO::DIRECTIONAL;
    auto shadow = make<ShadowMethodVO>();
    shadow->id = "shadow";
    shadow->type = ShadowMethodVO::HARD_SHADOW_MAP_METHOD;
    shadow->setCastingLight(light);
    light->shadowMethods->push_back(shadow);
    model.scene()->push_back(light);
    model.lights()->push_back(light);
    const std::vector<Block> blocks = blocksOf(encoded(model));
    ASSERT_THAT(typesOf(blocks), ElementsAre(255, 254, 254, 41, 92));
    EXPECT_EQ(numberAt<std::uint32_t>(blocks[4].data, 2 + 9), 4u) << "the shadow method names the light's block";
}

TEST(Encoder, WritesTheRealValuesOfPrimitivesAndWireframes) {
    DocumentModel model;
    auto plane = make<GeometryVO>();
    plane->type = engine::PlaneShape::KIND;
    plane->width = 100, plane->height = 100, plane->segmentsW = 1, plane->segmentsH = 1;
    plane->yUp = true, plane->doubleSided = false, plane->scaleU = plane->scaleV = 1;
    model.geometry()->push_back(plane);
    auto sphere = make<WireframeVO>();
    sphere->type = WireframeVO::TYPE_SPHERE;
    sphere->radius = 80, sphere->segmentsW = 24, sphere->segmentsH = 18, sphere->color = 0xFF0000;
    sphere->thickness = 2;
    model.scene()->push_back(sphere);
    const std::vector<Block> blocks = blocksOf(encoded(model));
    // The wireframe precedes the plane although the plane was added to the model first: the
    // scene's objects are written ahead of the geometry list.
    ASSERT_THAT(typesOf(blocks), ElementsAre(255, 254, 254, 125, 11));
    EXPECT_EQ(blocks[3].nameSpace, 28);
    const QByteArray keys = blocks[3].data.mid(2 + 4);
    // Key 1 holds the radius as a four-byte float and key 2 the 24 segments as a two-byte integer,
    // so these entries take 10 and 8 bytes.
    EXPECT_EQ(keys.left(6 + 4).toHex(), Bytes().u16(1).u32(4).f32(80).bytes.toHex());
    EXPECT_EQ(keys.mid(10, 6 + 2).toHex(), Bytes().u16(2).u32(2).u16(24).bytes.toHex());
    // A plane that is not double-sided says so, as the reader takes an absent key for double-sided.
    EXPECT_EQ(blocks[4].data.mid(2 + 9 + 1 + 4).toHex().left(14), Bytes().u16(702).u32(1).u8(0).bytes.toHex());
}

TEST(Encoder, NamesExternalPicturesAfterTheTextureAndItsFace) {
    const QImage opaque(2, 2, QImage::Format_RGB32), clear(2, 2, QImage::Format_ARGB32);
    // The folder is replaced by "textures/" and the space is percent-encoded. A name without an
    // extension gets one that suits the picture, while an extension already there keeps its
    // capitals, and a backslash divides folders like a slash.
    EXPECT_EQ(LM_AWDEncoder::externalPath("maps/My Wood", opaque), "textures/My%20Wood.jpg");
    EXPECT_EQ(LM_AWDEncoder::externalPath("maps\\leaf.PNG", clear), "textures/leaf.PNG");

    DocumentModel model;
    model.globalOptions()->embedTextures = false;
    model.globalOptions()->compression = "UNCOMPRESSED";
    auto cube = make<CubeTextureVO>();
    cube->name = "sky";
    for (QImage* face :
         {&cube->positiveX, &cube->negativeX, &cube->positiveY, &cube->negativeY, &cube->positiveZ, &cube->negativeZ})
        *face = opaque;
    // The one face with an alpha channel in its format, and so the only path below that ends in
    // png.
    cube->negativeZ = clear;
    model.textures()->push_back(cube);
    const Block block = blocksOf(encoded(model)).back();
    ASSERT_EQ(block.type, 83);
    QStringList paths;
    // Starts after the leading byte and the name "sky". The first path has 22 bytes, so the second
    // begins at 6 + 4 + 22 = 32.
    for (qsizetype at = 1 + 2 + 3; paths.size() < 6;) {
        const auto length = numberAt<std::uint32_t>(block.data, at);
        paths << QString::fromUtf8(block.data.mid(at + 4, length));
        at += 4 + length;
    }
    // The face's suffix keeps its point before the extension's, and each face takes the extension of its picture.
    EXPECT_EQ(paths, QStringList({"textures/sky_posX..jpg", "textures/sky_negX..jpg", "textures/sky_posY..jpg",
                                  "textures/sky_negY..jpg", "textures/sky_posZ..jpg", "textures/sky_negZ..png"}));
}

/// The keys of the property list that follows the light block's kind byte.
std::vector<unsigned> lightKeys(const Block& block) {
    qsizetype at = 4 + 12 * 8; // the transform at the default, double precision
    // Skips the name and the kind byte: for "lamp", 100 + 2 + 4 + 1 = 107, where the list's length
    // stands.
    at += 2 + numberAt<std::uint16_t>(block.data, at) + 1;
    const qsizetype end = at + 4 + numberAt<std::uint32_t>(block.data, at);
    std::vector<unsigned> keys;
    // Each step reads the size of the entry it leaves, so values of any width are passed over: a
    // four-byte value moves on by 10.
    for (at += 4; at < end; at += 6 + numberAt<std::uint32_t>(block.data, at + 2))
        keys.push_back(numberAt<std::uint16_t>(block.data, at));
    return keys;
}

// An unchanged point light writes no key at all, while a directional light writes its three
// direction keys even at the default. Reading the file back then shows that each key left out
// returns as the value the model had.
TEST(Encoder, WritesALightsKeysOnlyWhereTheyDifferFromWhatAReaderTakes) {
    struct Case {
        const char* type;
        bool changed;
        std::vector<unsigned> keys;
    };
    for (const auto& [type, changed, keys] :
         {Case{LightVO::POINT, false, {}}, Case{LightVO::DIRECTIONAL, false, {21, 22, 23}},
          Case{LightVO::POINT, true, {1, 2, 3, 4, 5, 7, 8}}}) {
        auto light = make<LightVO>();
        light->id = light->name = "lamp";
        light->type = type;
        // 90000 and 100000 are what the reader takes for absent keys, so the unchanged point light
        // can leave both out.
        light->radius = changed ? 500 : 90000;
        light->fallOff = changed ? 600 : 100000;
        if (changed) {
            light->color = 0xFF0000, light->ambientColor = 0x00FF00;
            light->specular = 0.5, light->diffuse = 2, light->ambient = 0.25;
        }
        DocumentModel model;
        model.globalOptions()->compression = "UNCOMPRESSED";
        model.scene()->push_back(light);
        const QByteArray file = encoded(model);
        const Block block = blocksOf(file).back();
        ASSERT_EQ(block.type, 41);
        EXPECT_EQ(lightKeys(block), keys) << type << changed;

        const auto read = parse(file).first<engine::Light>();
        ASSERT_TRUE(read);
        EXPECT_EQ(std::tuple(read->color(), read->ambientColor(), read->specular(), read->diffuse(), read->ambient()),
                  std::tuple(light->color, light->ambientColor, light->specular, light->diffuse, light->ambient));
        if (const auto point = as<engine::PointLight>(read))
            EXPECT_EQ(std::pair(point->radius(), point->fallOff()), std::pair(light->radius, light->fallOff));
        else
            EXPECT_EQ(as<engine::DirectionalLight>(read)->direction(), engine::Vector3(0, 0, 1));
    }
}

// Each offset is clamped to 0 to 255 and packed as alpha, red, green, blue: 128 gives 80, 300
// becomes FF, -5 becomes 00 and 10 gives 0A, hence 80FF000A.
TEST(Encoder, HoldsColourOffsetsWithinTheirByte) {
    DocumentModel model;
    auto effect = make<EffectVO>();
    effect->type = "ColorTransformMethod";
    effect->r = effect->g = effect->b = effect->a = 1;
    effect->rO = 300, effect->gO = -5, effect->bO = 10, effect->aO = 128;
    auto material = colorMaterial(0xFF0000);
    material->effectMethods->push_back(make<SharedEffectVO>(effect));
    model.materials()->push_back(material);
    const std::vector<Block> blocks = blocksOf(encoded(model));
    ASSERT_THAT(typesOf(blocks), ElementsAre(255, 254, 254, 91, 81));
    const QByteArray entry = Bytes().u16(601).u32(4).bytes;
    // The entry is found by its key and size. indexOf answers -1 when it is missing, so the
    // assertion must come before the value is read from behind it.
    const qsizetype at = blocks[3].data.indexOf(entry);
    ASSERT_GE(at, 0);
    EXPECT_EQ(numberAt<std::uint32_t>(blocks[3].data, at + 6), 0x80FF000Au);
}

using test::Console;

TEST(Encoder, TracesEveryStepOnlyInDebugModeAndWritesTheSameFile) {
    // Fills a separate document for each run, so that nothing the quiet run may leave in its model
    // can reach the traced one.
    const auto fill = [](DocumentModel& document) {
        auto geometry = triangles(3);
        geometry->id = "g";
        auto material = make<MaterialVO>();
        material->id = "m";
        auto mesh = meshOver(geometry, material);
        mesh->id = "mesh";
        document.scene()->push_back(mesh);
        document.geometry()->push_back(geometry);
        document.materials()->push_back(material);
    };
    DocumentModel first, second;
    fill(first);
    fill(second);
    QByteArray quiet, traced;
    QStringList lines;
    {
        Console console;
        make<LM_AWDEncoder>()->encode(first, quiet);
        EXPECT_THAT(Console::lines(), ElementsAre()) << "nothing is printed outside debug mode";
        auto encoder = make<LM_AWDEncoder>();
        encoder->setDebug(true);
        encoder->encode(second, traced);
        lines = Console::lines();
    }
    // The metadata block holds the time of writing; every block after it must be the same.
    const auto contents = [](const QByteArray& file) {
        std::vector<QByteArray> data;
        for (const Block& block : blocksOf(file) | std::views::drop(1))
            data.push_back(block.data);
        return data;
    };
    EXPECT_EQ(contents(traced), contents(quiet));
    // Six blocks less the metadata: two more head blocks, the geometry, the material and the mesh.
    // The geometry and material are also in the document's own lists, yet are written once.
    EXPECT_EQ(contents(quiet).size(), 5u);
    EXPECT_TRUE(lines.contains("LM_AWDEncoder: scene object [asset MeshVO(mesh)] under 0"));
    // The trace shows the geometry's name, not its id "g".
    EXPECT_TRUE(lines.contains("LM_AWDEncoder: write [asset GeometryVO(triangles)]"));
    // The size is taken from the quiet file, so this relies on both metadata blocks being equally
    // long even when their times differ.
    EXPECT_TRUE(lines.contains("LM_AWDEncoder: block 1: type 255, " + QString::number(blocksOf(quiet)[0].data.size()) +
                               " bytes"));
    EXPECT_TRUE(std::ranges::any_of(lines, [](const QString& line) { return line.contains("6 blocks"); }))
        << lines.join('\n').toStdString();
}

// An asset that cannot be written does not fail the encoding: encoded still expects success, and
// the messages are the only sign. The shadow method has no casting light, and the animator is of a
// type the writer does not support.
TEST(Encoder, TracesAssetsItCannotWriteAsTheyStandEvenOutsideDebugMode) {
    DocumentModel model;
    auto orphan = make<ShadowMethodVO>();
    orphan->type = ShadowMethodVO::HARD_SHADOW_MAP_METHOD;
    auto set = make<AnimationSetVO>();
    auto animator = make<AnimatorVO>();
    animator->id = "spin";
    animator->type = "ParticleAnimator";
    animator->animationSet = set;
    auto mesh = meshOver(triangles(3), make<MaterialVO>());
    mesh->animator = animator;
    model.scene()->push_back(mesh);
    model.lights()->push_back(orphan);
    model.animations()->push_back(animator);
    Console console;
    const std::vector<Block> blocks = blocksOf(encoded(model));
    // Other messages may appear as well. The animator is named by its id, as it was given no name.
    EXPECT_THAT(Console::lines(), testing::IsSupersetOf({
                                      "LM_AWDEncoder: mesh [asset MeshVO(mesh)] has the animator spin",
                                      "LM_AWDEncoder: unexpected error, could not find light for Shadowmethod",
                                      "LM_AWDEncoder: can not export unsupported Animation-Type",
                                  }));
    const std::vector<std::uint8_t> types = typesOf(blocks);
    EXPECT_EQ(std::ranges::count(types, 122), 0) << "the unsupported animator writes no block";
    const auto shadow = std::ranges::find(types, 92);
    ASSERT_NE(shadow, types.end());
    EXPECT_EQ(numberAt<std::uint32_t>(blocks[std::size_t(shadow - types.begin())].data, 2 + 9), 0u)
        << "a shadow method without its light names none";
}

} // namespace
} // namespace lm::scene
