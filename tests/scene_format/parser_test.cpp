/*
 * Builds small scene files byte by byte, parses them on virtual time and checks the assets, block
 * messages and completion flag that come back. Three helpers supply block data for geometry,
 * meshes and colour materials, and the other tests write theirs in place. Blocks refer to each
 * other by number, with 0 for no block, and a block that others use stands before them in the
 * file. Two kinds of failure are kept apart: a fault inside one block is noted in its record and
 * the load goes on, while a broken frame or an unpacked size over the limit ends the load.
 */
#include "scene_format/console.h"
#include "scene_format/parser_fixture.h"
#include "scene_format/scene_bytes.h"
#include "scene_format/settings.h"

#include <QBuffer>

#include "platform/engine/defaults.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/off_center_lens.h"
#include "platform/engine/primitives.h"
#include "platform/engine/wireframes.h"

namespace lm::scene {
namespace {

using namespace test;
using engine::Matrix4;
using testing::ElementsAre;
using testing::IsEmpty;

/// Block data of a plain triangle geometry named "g" with one part of one triangle.
QByteArray triangleGeometry(int parts = 1) {
    Bytes data;
    data.name("g").u16(unsigned(parts)).empty();
    for (int part = 0; part < parts; ++part) {
        // The length opened here covers an empty property list and two streams: 4 + (6 + 36) + (6
        // + 6) = 58 bytes for nine floats and three 16-bit indices. The empty list written after
        // end() belongs to the part but lies outside that length.
        data.begin().empty();
        data.u8(1).u8(7).begin().f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0).end();
        data.u8(2).u8(5).begin().u16(0).u16(1).u16(2).end();
        data.end().empty();
    }
    return data.empty().bytes;
}

/// A mesh block under `parent` over geometry block `geometry` with these material ids.
QByteArray meshBlock(std::uint32_t geometry, std::vector<std::uint32_t> materials, std::uint32_t parent = 0) {
    Bytes data;
    // The number of materials goes before their ids, so a mesh with materials 2 and 3 stores 2, 2,
    // 3.
    data.u32(parent).transform(false).name("m").u32(geometry).u16(unsigned(materials.size()));
    for (const std::uint32_t material : materials)
        data.u32(material);
    return data.empty().empty().bytes;
}

// Without a colour the property list is still written, with length 0, so that the parser has to
// supply its own. With one, the list holds a single entry of 2 + 4 + 4 = 10 bytes. The second byte
// after the name counts the methods, here none.
QByteArray colorMaterialBlock(std::optional<Rgb> color = {}) {
    Bytes data;
    data.name("paint").u8(1).u8(0);
    data.begin();
    if (color)
        data.property(1, Bytes().u32(*color));
    return data.end().empty().bytes;
}

// The text in the block of type 200 follows no layout, so only the stored block length can bring
// the parser to the geometry behind it.
TEST(Parser, PassesOverUnknownBlocksAndReadsOn) {
    const ParsedScene scene =
        parse(sceneFile(0, {{1, 0, 200, 0, "whatever it holds"}, {2, 0, 1, 0, triangleGeometry()}}));
    EXPECT_TRUE(scene.completed);
    ASSERT_EQ(scene.all<engine::Geometry>().size(), 1u);
    EXPECT_EQ(scene.first<engine::Geometry>()->name(), "g");
}

// The property list is present but empty, so the values checked here can only be the parser's
// defaults.
TEST(Parser, ReadsAnEmptyColourMaterialWithItsDefaults) {
    const ParsedScene scene = parse(sceneFile(0, {{1, 0, 81, 0, colorMaterialBlock()}}));
    const auto material = scene.first<engine::ColorMaterial>();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->color(), 0xCCCCCCu);
    EXPECT_EQ(material->gloss(), 50);
    EXPECT_EQ(std::tuple(material->alpha(), material->alphaBlending(), material->smooth(), material->mipmap(),
                         material->bothSides(), material->repeat(), material->blendMode),
              std::tuple(1.0, false, true, true, false, false, QString("normal")));
    EXPECT_FALSE(material->isMultiPass());
    EXPECT_FALSE(material->lightPicker());
}

// Three sub-meshes share two material ids: the first takes red, the second green, and the third
// lies past the end of the list and gets green again.
TEST(Parser, GivesTheLastMaterialToTheSubMeshesBeyondTheList) {
    const ParsedScene scene = parse(sceneFile(0, {{1, 0, 1, 0, triangleGeometry(3)},
                                                  {2, 0, 81, 0, colorMaterialBlock(0xFF0000)},
                                                  {3, 0, 81, 0, colorMaterialBlock(0x00FF00)},
                                                  {4, 0, 23, 0, meshBlock(1, {2, 3})},
                                                  {5, 0, 23, 0, meshBlock(0, {0})}}));
    // Assets are kept in the order they were announced, so index 0 is the mesh of block 4 and
    // index 1 that of block 5.
    const auto meshes = scene.all<engine::Mesh>();
    ASSERT_EQ(meshes.size(), 2u);
    std::vector<Rgb> colors;
    for (const auto& subMesh : meshes[0]->subMeshes())
        colors.push_back(as<engine::ColorMaterial>(subMesh->material())->color());
    EXPECT_THAT(colors, ElementsAre(0xFF0000u, 0x00FF00u, 0x00FF00u));
    // Id 0 for a geometry is an error and an empty one, which has no sub-mesh to take the material.
    EXPECT_FALSE(meshes[1]->material());
    EXPECT_TRUE(meshes[1]->geometry()->subGeometries().empty());
    // The single message is for the geometry; material id 0 simply means no material and adds
    // none.
    EXPECT_EQ(scene.block(5)->errorMessages.size(), 1u);
}

TEST(Parser, ReadsATransformWithAnyEntryThatIsNotFiniteAsTheIdentity) {
    for (const int bad : {0, 4, 9, 11}) {
        for (const double value : {NaN, Infinity}) {
            // Indices 0 and 4 lie on the diagonal, 9 and 11 in the translation. The translation of
            // 5, 6, 7 is there to show that one bad entry discards the whole matrix: keeping the
            // remaining good numbers would leave an offset and fail the comparison with the
            // identity.
            std::array<double, 12> numbers{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
            numbers[std::size_t(bad)] = value;
            Bytes data;
            data.u32(0).transform(false, numbers).name("c").empty().empty();
            const ParsedScene scene = parse(sceneFile(0, {{1, 0, 22, 0, data.bytes}}));
            ASSERT_TRUE(scene.first<engine::Node>());
            EXPECT_EQ(scene.first<engine::Node>()->transform(), Matrix4(1)) << bad;
        }
    }
}

TEST(Parser, EndsTheLoadWhereTheFrameIsBroken) {
    QByteArray file = sceneFile(0, {{1, 0, 1, 0, triangleGeometry()}, {2, 0, 81, 0, colorMaterialBlock()}});
    // The second block claims one byte more than there is; the header's body length still fits the file.
    qToLittleEndian(std::uint32_t(colorMaterialBlock().size() + 1),
                    file.data() + file.size() - colorMaterialBlock().size() - 4);
    ParsedScene scene = parse(file);
    EXPECT_EQ(scene.error, "AWD2 block length is bigger than the bytes that are available!");
    EXPECT_EQ(scene.all<engine::Geometry>().size(), 1u) << "what came before stays announced";

    QByteArray shortened = sceneFile(0, {{1, 0, 1, 0, triangleGeometry()}});
    // The header takes 12 bytes and keeps the body length at offset 8, so the file size less 13
    // claims one byte fewer than the body has.
    qToLittleEndian(std::uint32_t(shortened.size() - 13), shortened.data() + 8);
    EXPECT_EQ(parse(shortened).error, "AWD2 body length does not match header integrity field");
    // Byte 5 is the low byte of the flags, after three letters and two version bytes. Setting it
    // to 1 turns on the streaming bit and leaves the wrong length in place, so the same file now
    // loads.
    shortened[5] = 1; // streaming files do not check the length
    EXPECT_TRUE(parse(shortened).completed);
}

TEST(Parser, ReadsBlocksThatAreCompressedOnTheirOwn) {
    const QByteArray geometry = triangleGeometry();
    // Bit 0x08 says that the block is compressed and bit 0x10 chooses LZMA over zlib, which makes
    // 0x08 zlib and 0x18 LZMA.
    for (const auto& [flags, method] : {std::pair{0x08, codec::Compression::Zlib}, {0x18, codec::Compression::Lzma}}) {
        const ParsedScene scene =
            parse(sceneFile(1, {{1, 0, 1, std::uint8_t(flags), codec::compress(geometry, method)}}));
        EXPECT_EQ(scene.all<engine::Geometry>().size(), 1u) << flags;
    }
    // With 0x10 alone a method is chosen but nothing is compressed, so the plain bytes must be
    // read as they are.
    EXPECT_EQ(parse(sceneFile(1, {{1, 0, 1, 0x10, geometry}})).all<engine::Geometry>().size(), 1u);
}

TEST(Parser, RefusesDataThatWouldGrowBeyondTheLimit) {
    // The compressed block is far smaller than 1024 bytes; it is the 4096 bytes it unpacks to that
    // pass the limit. The check therefore has to look at the output, not at the stored length.
    sceneFormatSettings->maxSceneMemory = 1024;
    const QByteArray big(4096, 'x');
    const ParsedScene scene = parse(sceneFile(1, {{1, 0, 1, 0x08, codec::compress(big, codec::Compression::Zlib)}}));
    // Going over the limit while unpacking fails the whole load, unlike a shape that is too large
    // to build, which costs only its own block.
    EXPECT_FALSE(scene.completed);
    EXPECT_THAT(scene.error.toStdString(), testing::HasSubstr("limit"));
}

TEST(Parser, BuildsNoMoreThanTheLimitAllowsFromAFewBytes) {
    Bytes huge;
    // The whole block is 28 bytes, yet its two values of 4096 ask for a shape vastly larger than
    // that. The size has to be judged from the values before anything is built.
    huge.name("s").u8(3).begin().property(301, Bytes().u16(4096)).property(302, Bytes().u16(4096)).end().empty();
    const ParsedScene scene = parse(sceneFile(0, {{1, 0, 11, 0, huge.bytes}, {2, 0, 1, 0, triangleGeometry()}}));
    EXPECT_TRUE(scene.completed);
    ASSERT_EQ(scene.all<engine::Geometry>().size(), 2u);
    // The refused shape is still announced, as a geometry with no parts, so the count stays at 2
    // and the block after it is read normally. The reason is kept in the record of block 1.
    EXPECT_TRUE(scene.all<engine::Geometry>()[0]->subGeometries().empty());
    EXPECT_EQ(scene.block(1)->errorMessages.size(), 1u);
}

TEST(Parser, KeepsTheExtrasAndPivotOfALight) {
    Bytes data;
    data.u32(0).transform(false).name("sun").u8(2);
    // Keys 24 and 26 give the pivot's x and z. The y between them is left out and must read as 0,
    // which makes (1, 0, 3).
    data.begin().property(24, Bytes().f32(1)).property(26, Bytes().f32(3)).end();
    data.begin();
    // Type 31 is text, so the value must keep its leading zeros instead of becoming the number 7.
    // Type 21 with one byte must come back as a bool and not as a number.
    data.u8(1).name("uid").u8(31).u32(3).raw("007");
    data.u8(1).name("shown").u8(21).u32(1).u8(1);
    data.end();
    const ParsedScene scene = parse(sceneFile(0, {{1, 0, 41, 0, data.bytes}}));
    const auto light = scene.first<engine::DirectionalLight>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->pivot(), engine::Vector3(1, 0, 3));
    EXPECT_EQ(light->extra.get("uid").toString(), "007");
    EXPECT_TRUE(light->extra.get("shown").isBool());
}

TEST(Parser, TakesTwoMoreBytesOfASevenByteTextOnlyWhereItsLastCharacterWasCut) {
    // Loads a single container that carries the given attribute list and returns its extras. The
    // node is dereferenced unchecked, so the list must not keep the container from being
    // announced.
    const auto attributesOf = [](const Bytes& list) {
        Bytes data;
        data.u32(0).transform(false).name("c").empty().raw(list.bytes);
        return parse(sceneFile(0, {{1, 0, 22, 0, data.bytes}})).first<engine::Node>()->extra;
    };
    Bytes plain;
    // Seven ASCII bytes end on a whole character, so no more may be taken. Reading two further
    // bytes here would swallow the start of the second entry and lose it.
    plain.begin().u8(1).name("a").u8(31).u32(7).raw("select1").u8(1).name("b").u8(31).u32(2).raw("ok").end();
    const ValueMap read = attributesOf(plain);
    EXPECT_EQ(read.get("a").toString(), "select1");
    EXPECT_EQ(read.get("b").toString(), "ok");

    // "seleçõ" is eight bytes; an earlier writer stored seven as the length, which ends inside "õ".
    const QByteArray cut = QString::fromUtf8("seleçõ").toUtf8();
    Bytes older;
    // The stored 7 is followed by 9 bytes: the 8 of the text and the exclamation mark. Reading two
    // more than stated takes exactly these. Without the mark, the ninth byte would be the first
    // one of the next entry.
    older.begin().u8(1).name("a").u8(31).u32(7).raw(cut).raw("!").u8(1).name("b").u8(31).u32(2).raw("ok").end();
    EXPECT_EQ(attributesOf(older).get("a").toString(), QString::fromUtf8("seleçõ!"));
}

TEST(Parser, EndsAListAtAnEntryThatRunsPastItAndTellsTheDebugOutput) {
    Bytes attributes;
    // The second entry claims 40 bytes where 3 are left in the list, so reading stops there. The
    // first entry was complete and must be kept.
    attributes.begin().u8(1).name("a").u8(31).u32(2).raw("ok").u8(1).name("b").u8(31).u32(40).raw("cut").end();
    Bytes node;
    node.u32(0).transform(false).name("c").empty().raw(attributes.bytes);
    // A colour material whose second property says it is longer than its list.
    Bytes material;
    // The second property claims 99 bytes and the list ends right after that claim, at 10 + 6 = 16
    // bytes. The list's own length tells the parser where to continue, so the material survives
    // with the colour it had already read.
    material.name("paint").u8(1).u8(0).begin().property(1, Bytes().u32(0x123456)).u16(2).u32(99).end().empty();

    Console console;
    const auto scene = parse(sceneFile(0, {{1, 0, 22, 0, node.bytes}, {2, 0, 81, 0, material.bytes}}));
    EXPECT_EQ(scene.first<engine::Node>()->extra.get("a").toString(), "ok");
    EXPECT_FALSE(scene.first<engine::Node>()->extra.contains("b"));
    const auto paint = scene.first<engine::ColorMaterial>();
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->color(), 0x123456u);
    // Entries are counted from 0, so # 1 is the second one in both lists. Other lines may stand
    // around these two, which is why a superset is enough.
    EXPECT_THAT(Console::lines(),
                testing::IsSupersetOf({"           Error in reading attribute # 1 = skipped to end of attribute-list",
                                       "           Error in reading property # 1 = skipped to end of propertie-list"}));
}

TEST(Parser, FillsAbsentKeysWithTheWritersDefaults) {
    // None of the three blocks writes a key, so the numbers checked below are what the parser
    // assumes a writer left out.
    Bytes plane, capsule;
    plane.name("p").u8(1).empty().empty();
    capsule.name("c").u8(6).empty().empty();
    Bytes camera;
    camera.u32(0).transform(false).name("cam").u8(0).u16(1).u16(5003).empty().empty().empty();
    const ParsedScene scene =
        parse(sceneFile(0, {{1, 0, 11, 0, plane.bytes}, {2, 0, 11, 0, capsule.bytes}, {3, 0, 42, 0, camera.bytes}}));
    const auto planeShape = scene.first<engine::PlaneGeometry>()->shape();
    EXPECT_EQ(std::tuple(planeShape.width, planeShape.segmentsW, planeShape.yUp, planeShape.doubleSided),
              std::tuple(100.0, 1, true, true));
    EXPECT_EQ(scene.first<engine::CapsuleGeometry>()->shape().segmentsH, 12);
    const auto lens = as<engine::OrthographicOffCenterLens>(scene.first<engine::Camera>()->lens());
    ASSERT_TRUE(lens);
    // Bounds that are left out all read as 0, while the near and far planes have defaults of their
    // own.
    EXPECT_EQ(std::tuple(lens->minX, lens->maxX, lens->minY, lens->maxY), std::tuple(0.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(std::tuple(lens->nearPlane(), lens->farPlane()), std::tuple(20.0, 3000.0));
}

TEST(Parser, BuildsTheOwnBlocksWithTheirDefaults) {
    Bytes segments;
    // In these blocks the parent id follows the name instead of opening the data: 0 leaves the
    // segments at the top, and the 1 in the tetrahedron puts it under them.
    segments.u32(1).empty().transform(false).name("lines").u32(0).empty().empty();
    Bytes tetrahedron;
    tetrahedron.u16(6).empty().transform(false).name("t").u32(1).empty().empty();
    Bytes unknown;
    // Kind 7 is unknown and must add no line set, so three blocks give two sets.
    unknown.u16(7).empty().transform(false).name("x").u32(0).empty().empty();
    const ParsedScene scene = parse(sceneFile(
        0, {{1, 28, 124, 0, segments.bytes}, {2, 28, 125, 0, tetrahedron.bytes}, {3, 28, 125, 0, unknown.bytes}}));
    // all() matches derived types too, so the wireframe is found together with the plain segment
    // set.
    const auto sets = scene.all<engine::LineSet>();
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0]->lines().size(), 1u);
    const engine::Line& line = sets[0]->lines().front();
    // A line without any keys is kept although it starts and ends at the origin.
    EXPECT_EQ(std::tuple(line.start, line.end, line.startColor, line.endColor, line.thickness),
              std::tuple(engine::Vector3(), engine::Vector3(), 0x333333u, 0x333333u, 1.0));
    const auto wireframe = as<engine::WireframeTetrahedron>(sets[1]);
    ASSERT_TRUE(wireframe);
    EXPECT_EQ(std::tuple(wireframe->width, wireframe->height, wireframe->color(), wireframe->orientation),
              std::tuple(50.0, 50.0, 0xFFFFFFu, QString("yz")));
    EXPECT_EQ(wireframe->parent(), sets[0].get());
}

TEST(Parser, ResolvesTexturesOnlyBelowItsFolder) {
    const QTemporaryDir folder;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(folder.filePath("red.png"));
    picture.save(folder.filePath("dark red.png"));
    const Ref<engine::AssetLibrary> library = engine::AssetLibrary::instance("parser tests");
    // parse() asks for the library by the same key, which is how the folder set here reaches the
    // loads below.
    library->picturesFolder = folder.path();
    // The two escaped paths show that the check works on the decoded text: %20 has to become a
    // space for the picture to be found, and %2e%2e has to be seen as a step upwards. The path
    // through sub would lead back into the folder, but it is refused as well.
    for (const auto& [path, found] : {std::pair{"red.png", true},
                                      {"../red.png", false},
                                      {"/etc/passwd", false},
                                      {"file:red.png", false},
                                      {"sub/../red.png", false},
                                      {"dark%20red.png", true},
                                      {"%2e%2e/red.png", false}}) {
        Bytes data;
        // The 0 after the name says that a path follows; a texture that carries its picture in the
        // block writes 1 there.
        data.name("t").u8(0).u32(std::uint32_t(strlen(path))).raw(path).empty().empty();
        const ParsedScene scene = parse(sceneFile(0, {{1, 0, 82, 0, data.bytes}}));
        // A path that is refused costs only the texture; the load still completes.
        EXPECT_TRUE(scene.completed);
        EXPECT_EQ(scene.all<engine::Texture>().size(), found ? 1u : 0u) << path;
    }
}

TEST(Parser, KeepsTheMaterialsNormalMapUnderAWaterMethod) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(2, 2, QImage::Format_ARGB32).save(&buffer, "PNG");
    const auto texture = [&](const char* name) {
        return Bytes().name(name).u8(1).u32(std::uint32_t(png.size())).raw(png).empty().empty().bytes;
    };
    Bytes material;
    material.name("water").u8(2).u8(1);
    // Both properties point at block 1, so the same texture serves the material twice, once as its
    // normal map.
    material.begin().property(2, Bytes().u32(1)).property(3, Bytes().u32(1)).end();
    // The method names only block 2. Its first normal map has to come from the material, and
    // setting up the method must not clear or replace the one the material holds.
    material.u16(152).begin().property(1, Bytes().u32(2)).end().empty();
    material.empty();
    const ParsedScene scene = parse(sceneFile(
        0, {{1, 0, 82, 0, texture("first")}, {2, 0, 82, 0, texture("second")}, {3, 0, 81, 0, material.bytes}}));
    const auto water = scene.first<engine::TextureMaterial>();
    ASSERT_TRUE(water);
    ASSERT_TRUE(water->normalMap);
    EXPECT_EQ(water->normalMap->name(), "first");
    const auto method = as<engine::SimpleWaterNormalMethod>(water->normalMethod);
    ASSERT_TRUE(method);
    EXPECT_EQ(method->firstNormalMap, water->normalMap);
    EXPECT_EQ(method->secondaryNormalMap->name(), "second");
}

TEST(Parser, PlacesALightThatAnEarlierBlockWroteWithACommand) {
    // The command moves the light to (1, 2, 3), sets the pivot's x to 5 through the second list
    // and adds a uid. A test can thus see that position, pivot and extras arrive together or not
    // at all.
    const auto command = [](std::uint32_t parent, unsigned kind, std::uint32_t target) {
        Bytes data;
        data.u8(1).u32(parent).transform(false, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}).name("ignored").u16(1).u16(kind);
        data.begin().property(1, Bytes().u32(target)).end();
        data.begin().property(1, Bytes().f32(5)).end();
        data.begin().u8(1).name("uid").u8(31).u32(4).raw("lamp").end();
        return data.bytes;
    };
    struct Case {
        const char* what;
        QByteArray block;
        // A light can be placed without being under the room, when the parent is 0 or cannot be
        // found.
        bool placed, underRoom;
        // Null where no message is expected, otherwise how the only message must begin.
        const char* problem;
    };
    // A missing parent raises no message: the light is placed at the top. No target, or a command
    // of another kind, is passed over silently. Only a target id that is absent or belongs to
    // something other than a light is recorded as a problem.
    const Case cases[]{
        {"under a container", command(1, 1, 2), true, true, nullptr},
        {"under a parent that is missing", command(9, 1, 2), true, false, nullptr},
        {"at the top", command(0, 1, 2), true, false, nullptr},
        {"with no target", command(1, 1, 0), false, false, nullptr},
        {"of another kind", command(1, 2, 2), false, false, nullptr},
        {"naming a block that is missing", command(1, 1, 7), false, false, "Could not find the light (ID = 7"},
        {"naming a container", command(1, 1, 1), false, false, "Could not find the light (ID = 1"},
    };
    for (const auto& [what, block, placed, underRoom, problem] : cases) {
        const ParsedScene scene =
            parse(sceneFile(0, {{1, 0, 22, 0, Bytes().u32(0).transform(false).name("room").empty().empty().bytes},
                                {2, 0, 41, 0, Bytes().u32(0).transform(false).name("lamp").u8(1).empty().empty().bytes},
                                {3, 0, 253, 0, block}}));
        EXPECT_TRUE(scene.completed) << what;
        ASSERT_EQ(scene.all<engine::PointLight>().size(), 1u) << "a command hands nothing out: " << what;
        // Where the command does not apply, the lamp must stay as its own block left it: no
        // parent, at the origin, no pivot and no uid.
        const auto lamp = scene.first<engine::PointLight>();
        const auto room = scene.first<engine::Node>();
        EXPECT_EQ(lamp->parent(), underRoom ? room.get() : nullptr) << what;
        EXPECT_EQ(lamp->position(), placed ? engine::Vector3(1, 2, 3) : engine::Vector3()) << what;
        EXPECT_EQ(lamp->pivot(), placed ? engine::Vector3(5, 0, 0) : engine::Vector3()) << what;
        EXPECT_EQ(lamp->extra.get("uid").toString(), placed ? "lamp" : "") << what;
        // The command's record points at the lamp it changed, not at an asset of its own, and
        // stays null when nothing was placed.
        EXPECT_EQ(scene.block(3)->data, placed ? Ref<engine::Asset>(lamp) : nullptr) << what;
        const std::vector<QString>& problems = scene.block(3)->errorMessages;
        EXPECT_EQ(problems.size(), problem ? 1u : 0u) << what;
        if (problem && !problems.empty())
            EXPECT_TRUE(problems.front().startsWith(problem)) << problems.front().toStdString();
    }
}

} // namespace
} // namespace lm::scene
