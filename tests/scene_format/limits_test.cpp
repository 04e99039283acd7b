#include "scene_format/encoder.h"
#include "scene_format/grid_geometry.h"
#include "scene_format/hostile_scenes.h"
#include "scene_format/parser_fixture.h"
#include "scene_format/scene_document.h"
#include "scene_format/settings.h"

#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/primitives.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/view.h"
#include "platform/engine/wireframes.h"

#include <cmath>

namespace lm::scene {
namespace {

using namespace test;
using testing::HasSubstr;

/// Loads the bytes as a lesson's scene and answers the failure, empty when the scene loaded.
QString loadFailure(const QByteArray& bytes, Ref<SceneDocument>* loaded = nullptr) {
    VirtualTime time;
    auto document = make<SceneDocument>(*make<engine::View>());
    bool ended = false;
    QString failure;
    document->loadAWD(bytes, {.loaded = [&] { ended = true; },
                              .failed =
                                  [&](const QString& reason) {
                                      ended = true;
                                      failure = reason;
                                  }});
    for (int step = 0; step < 100000 && !ended; ++step)
        time.advance(1ms);
    EXPECT_TRUE(ended);
    if (loaded)
        *loaded = document;
    return failure;
}

TEST(Limits, RefuseScenesThatNestDeeperThanTheSettingsAllow) {
    const int limit = sceneFormatSettings->maxNestingDepth;
    struct Case {
        QByteArray file;
        bool refused;
    };
    for (const auto& [file, refused] :
         {Case{containerScene(limit, true), false}, Case{containerScene(limit + 1, true), true},
          Case{containerScene(20000, true), true}, Case{wrappedShadowScene(limit - 2), false},
          Case{wrappedShadowScene(limit), true}, Case{wrappedShadowScene(20000), true}}) {
        const QString failure = loadFailure(file);
        if (refused)
            EXPECT_THAT(failure.toStdString(), HasSubstr(QString("deeper than %1 levels").arg(limit).toStdString()));
        else
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

TEST(Limits, CountTheLevelsBelowALightThatACommandMoves) {
    sceneFormatSettings->maxNestingDepth = 4;
    // Two containers nested (1, 2) and a light with a container below it (3, 4): moving the light under the inner
    // container makes four levels, under a third container five.
    const auto command = [](std::uint32_t parent) {
        return Bytes()
            .u8(1)
            .u32(parent)
            .transform(false)
            .name("")
            .u16(1)
            .u16(1)
            .begin()
            .property(1, Bytes().u32(3))
            .end()
            .empty()
            .empty()
            .bytes;
    };
    const Bytes light = Bytes().u32(0).transform(false).name("lamp").u8(1).empty().empty();
    for (const auto& [depth, refused] : {std::pair{2, false}, {3, true}}) {
        std::vector<Block> blocks{{1, 0, 22, 0, containerBlock(0, "a")},
                                  {2, 0, 22, 0, containerBlock(1, "b")},
                                  {3, 0, 41, 0, light.bytes},
                                  {4, 0, 22, 0, containerBlock(3, "below the lamp")},
                                  {5, 0, 22, 0, containerBlock(2, "c")},
                                  {6, 0, 253, 0, command(std::uint32_t(depth == 2 ? 2 : 5))}};
        const ParsedScene scene = parse(sceneFile(0, blocks));
        EXPECT_EQ(scene.completed, !refused) << depth;
        const auto lamp = scene.first<engine::PointLight>();
        ASSERT_TRUE(lamp);
        EXPECT_EQ(lamp->parent() != nullptr, !refused) << depth;
    }
}

TEST(Limits, EndALoadOfEmptyBlocksOnceItHoldsMoreThanItsSizeAllows) {
    const ParsedScene scene = parse(zeroScene(8 << 20));
    EXPECT_FALSE(scene.completed);
    EXPECT_THAT(scene.error.toStdString(), HasSubstr("more blocks and objects than its size allows"));
    // Each block counts for some kilobytes.
    const double allowed = double(sceneFormatSettings->maxSceneMemory) / 1024;
    EXPECT_LE(double(scene.parser->blocksInOrder().size()), allowed);
}

TEST(Limits, LetAFileGrowToWhatASceneMayBuildHoweverSmallItIs) {
    // One unknown block of zeros, the body deflated: a file of some 40 KB whose block holds 40 MB.
    const auto grownTo = [](qsizetype size, qsizetype stored) {
        Bytes body;
        body.u32(1).u8(0).u8(200).u8(0).u32(std::uint32_t(size)).raw(QByteArray(stored, '\0'));
        const QByteArray packed = codec::compress(body.bytes, codec::Compression::Zlib);
        return Bytes().raw("AWD").u8(2).u8(1).u16(0).u8(1).u32(std::uint32_t(packed.size())).raw(packed).bytes;
    };
    const QByteArray small = grownTo(40 << 20, 40 << 20);
    EXPECT_LT(small.size(), 64 * 1024);
    const ParsedScene grown = parse(small);
    EXPECT_TRUE(grown.completed) << grown.error.toStdString();
    // A block that says it holds more than a scene may build ends the load before any of it is read.
    const ParsedScene claimed = parse(grownTo(qsizetype(SceneBounds::MaxSceneMemory), 16));
    EXPECT_FALSE(claimed.completed);
    EXPECT_THAT(claimed.error.toStdString(), HasSubstr("more blocks and objects than its size allows"));
}

TEST(Limits, CountEveryPictureAtWhatDecodingItMakesBeforeItIsDecoded) {
    // Each picture stores 4 KB and decodes into 134 MB as the engine draws it: four of them fill what a scene may
    // build, and a cube of six never fits.
    for (const auto& [name, file] : {std::pair{"1,000 textures, deflated", textureScene(1000, true)},
                                     {"230 textures, stored", textureScene(230, false)},
                                     {"40 cube textures", cubeScene(40)}}) {
        SCOPED_TRACE(name);
        const ParsedScene scene = parse(file);
        // Once the pictures have used the budget, the blocks that follow do not fit it either.
        EXPECT_TRUE(scene.completed || scene.error.contains("more blocks and objects than its size allows"))
            << scene.error.toStdString();
        double decoded = 0;
        for (const auto& texture : scene.all<engine::Texture>())
            decoded += 4.0 * texture->image().width() * texture->image().height();
        for (const auto& cube : scene.all<engine::CubeTexture>())
            for (int face = 0; face < 6; ++face)
                decoded += 4.0 * cube->face(face).width() * cube->face(face).height();
        EXPECT_LE(decoded, double(sceneFormatSettings->maxSceneMemory));
    }
    // Those that fit are shown; the next is noted in its block's record, and nothing of it is made.
    const ParsedScene five = parse(textureScene(5, false));
    EXPECT_TRUE(five.completed);
    EXPECT_EQ(five.all<engine::Texture>().size(), 4u);
    const AWDBlock* last = five.block(5);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->data);
    EXPECT_TRUE(std::ranges::any_of(last->errorMessages,
                                    [](const QString& note) { return note.contains("more memory than a scene may"); }));
    EXPECT_TRUE(parse(cubeScene(1)).all<engine::CubeTexture>().empty());
    // As a lesson's scene, a file of which anything was left out is refused, not shown as if it were whole.
    for (const auto& [name, file] :
         {std::pair{"5 textures", textureScene(5, false)}, {"1 cube", cubeScene(1)}, {"40 cubes", cubeScene(40)}}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(loadFailure(file).toStdString(), HasSubstr("more memory than a scene may"));
    }
}

TEST(Limits, WriteNoSceneThatTheReaderWouldRefuse) {
    sceneFormatSettings->maxNestingDepth = 8;
    for (const int depth : {8, 9, 20000}) {
        auto root = make<ContainerVO>();
        root->name = "0";
        ContainerVO* last = root.get();
        for (int level = 1; level < depth; ++level) {
            auto child = make<ContainerVO>();
            child->name = QString::number(level);
            last->children = newCollection<AssetVO>({child});
            last = child.get();
        }
        DocumentModel model;
        model.globalOptions()->compression = "UNCOMPRESSED";
        model.scene()->push_back(root);
        QByteArray bytes;
        if (depth <= 8) {
            EXPECT_TRUE(make<LM_AWDEncoder>()->encode(model, bytes));
            EXPECT_TRUE(loadFailure(bytes).isEmpty());
        } else {
            EXPECT_THROW(make<LM_AWDEncoder>()->encode(model, bytes), Error) << depth;
        }
        // Taken apart from the top, so that letting go of the chain nests no calls.
        for (Ref<ContainerVO> level = root; level && level->children && !level->children->empty();)
            level = as<ContainerVO>(std::exchange(level->children, nullptr)->front());
    }
}

TEST(Limits, WriteAsMuchAsTheReaderBuildsAndNotAByteMore) {
    // A little of every kind that counts: blocks, a geometry's arrays, a picture, a primitive, extras and lines.
    auto view = make<engine::View>();
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(0x80336699);
    auto ground =
        make<engine::Mesh>(gridGeometry(40, 30), make<engine::TextureMaterial>(make<engine::Texture>(picture)));
    ground->extra.set("uid", "ground");
    ground->extra.set("kind", "floor");
    view->scene()->addChild(ground);
    view->scene()->addChild(make<engine::Mesh>(make<engine::SphereGeometry>(), make<engine::ColorMaterial>(0xFF0000)));
    auto lines = make<engine::LineSet>();
    for (int line = 0; line < 20; ++line)
        lines->addLine({{0, 0, 0}, {1, double(line), 1}});
    view->scene()->addChild(lines);
    view->scene()->addChild(make<engine::WireframeSphere>(50, 20, 10));
    auto source = make<SceneDocument>(*view);
    source->loadSceneToDocument();
    DocumentModel model(source->document());
    model.globalOptions()->compression = "LZMA";
    const auto written = [&](std::int64_t budget) -> std::optional<QByteArray> {
        sceneFormatSettings->maxSceneMemory = budget;
        QByteArray bytes;
        try {
            make<LM_AWDEncoder>()->encode(model, bytes);
        } catch (const codec::SizeError&) {
            EXPECT_TRUE(bytes.isEmpty()) << "refused before anything is written";
            return std::nullopt;
        }
        return bytes;
    };
    // The least budget at which the writer takes the scene.
    std::int64_t refused = 0, taken = 16 << 20;
    ASSERT_TRUE(written(taken));
    while (refused + 1 < taken) {
        const std::int64_t middle = (refused + taken) / 2;
        (written(middle) ? taken : refused) = middle;
    }
    const QByteArray file = *written(taken);
    const auto whole = [](const ParsedScene& scene) {
        return scene.completed && std::ranges::none_of(scene.parser->blocksInOrder(), [](const auto& record) {
                   return !record->errorMessages.empty();
               });
    };
    const ParsedScene read = parse(file);
    EXPECT_TRUE(whole(read)) << "the reader builds it all within the same budget";
    EXPECT_EQ(read.all<engine::Texture>().size(), 1u);
    EXPECT_EQ(read.all<engine::Mesh>().size(), 2u);
    sceneFormatSettings->maxSceneMemory = refused;
    EXPECT_FALSE(whole(parse(file))) << "a byte less, and the reader leaves something out";
}

/// What the writer makes of a scene of `count` boxes loads again whole, each box with its own shape and colour, so
/// that the file holds several blocks for each: a budget of blocks must take a large scene of the program's own.
/// With `atItsCount`, under a budget lowered to exactly what the writer counts for it, which a byte less refuses.
void expectTheWriterBoxesLoadAgain(int count, bool atItsCount) {
    auto view = make<engine::View>();
    for (int index = 0; index < count; ++index) {
        auto box = make<engine::Mesh>(make<engine::CubeGeometry>(engine::CubeShape{.width = 10.0 + index % 7}),
                                      make<engine::ColorMaterial>(std::uint32_t(index * 37)));
        box->extra.set("uid", QString("box%1").arg(index));
        view->scene()->addChild(box);
    }
    auto source = make<SceneDocument>(*view);
    source->loadSceneToDocument();
    DocumentModel model(source->document());
    QByteArray bytes;
    const auto encoder = make<LM_AWDEncoder>();
    ASSERT_TRUE(encoder->encode(model, bytes));
    if (atItsCount) {
        const auto counted = std::int64_t(std::ceil(encoder->counted()));
        sceneFormatSettings->maxSceneMemory = counted - 1;
        QByteArray refused;
        EXPECT_THROW(make<LM_AWDEncoder>()->encode(model, refused), codec::SizeError);
        sceneFormatSettings->maxSceneMemory = counted;
    }
    Ref<SceneDocument> loaded;
    EXPECT_EQ(loadFailure(bytes, &loaded), "") << bytes.size() << " bytes";
    if (loaded)
        EXPECT_GE(loaded->document()->scene->size(), std::size_t(count))
            << "the boxes, and what the writer adds of its own";
}

TEST(Limits, LoadWhatTheWriterMakesOfAThousandBoxesAtTheBudgetItCounts) {
    expectTheWriterBoxesLoadAgain(1000, true);
}

TEST(FullSizeLimits, LoadWhatTheWriterMakesOfEightThousandBoxes) {
    expectTheWriterBoxesLoadAgain(8000, false);
}

TEST(Limits, MirrorADeepLiveSceneWithoutACallForEachLevel) {
    constexpr int depth = 5000;
    auto view = make<engine::View>();
    std::vector<Ref<engine::Node>> chain{make<engine::Node>()};
    view->scene()->addChild(chain.front());
    for (int level = 1; level < depth; ++level) {
        chain.push_back(make<engine::Node>());
        chain[chain.size() - 2]->addChild(chain.back());
    }
    auto document = make<SceneDocument>(*view);
    int asked = 0;
    document->loadSceneToDocument(nullptr, [&](const engine::Node&) { return ++asked > 0; });
    EXPECT_EQ(document->assets()->totalAssets(), std::uint32_t(depth) + 2) << "the nodes, the camera and its lens";
    EXPECT_EQ(asked, depth) << "the criterion is asked once for each node";
    const auto top = as<ContainerVO>(document->assets()->GetAsset(chain.front()));
    ASSERT_TRUE(top);
    EXPECT_EQ(document->document()->scene->front(), top);
    const auto bottom = as<ContainerVO>(document->assets()->GetAsset(chain.back()));
    ASSERT_TRUE(bottom);
    EXPECT_TRUE(bottom->children->empty());
    // Let go from the bottom up, so that neither side nests a call for each level on the way.
    for (std::size_t level = chain.size(); level-- > 1;) {
        as<ContainerVO>(document->assets()->GetAsset(chain[level - 1]))->children.reset();
        chain[level]->removeFromParent();
    }
    document->clear();
}

} // namespace
} // namespace lm::scene
