#include "scene_format/encoder.h"
#include "scene_format/hostile_scenes.h"
#include "scene_format/parser_fixture.h"
#include "scene_format/scene_document.h"
#include "scene_format/settings.h"

#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"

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
    const double allowed = sceneFormatSettings->objectsPerExpandedByte *
                           double(sceneFormatSettings->expansionLimit(zeroScene(8 << 20).size())) / 1024;
    EXPECT_LE(double(scene.parser->blocksInOrder().size()), allowed);
}

TEST(Limits, LetASmallFileGrowOnlyInProportionToItsSize) {
    // One unknown block of zeros: what matters is only how far the body grows.
    const auto grownTo = [](qsizetype size) {
        Bytes body;
        body.u32(1).u8(0).u8(200).u8(0).u32(std::uint32_t(size)).raw(QByteArray(size, '\0'));
        const QByteArray packed = codec::compress(body.bytes, codec::Compression::Zlib);
        return Bytes().raw("AWD").u8(2).u8(1).u16(0).u8(1).u32(std::uint32_t(packed.size())).raw(packed).bytes;
    };
    const qsizetype allowance = sceneFormatSettings->expansionAllowance;
    EXPECT_TRUE(parse(grownTo(allowance - 64)).completed);
    const ParsedScene tooLarge = parse(grownTo(allowance + (1 << 20)));
    EXPECT_FALSE(tooLarge.completed);
    EXPECT_THAT(tooLarge.error.toStdString(), HasSubstr("limit"));
    // However large the file, the body never grows beyond the upper limit.
    sceneFormatSettings->maxExpandedSize = allowance / 2;
    EXPECT_FALSE(parse(grownTo(allowance - 64)).completed);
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

TEST(Limits, LoadWhatTheWriterMakesOfThousandsOfBoxes) {
    // Each box has its own shape and colour, so that the file holds several blocks for each: a budget of blocks
    // that its size allows must still take a large scene of the program's own.
    auto view = make<engine::View>();
    for (int index = 0; index < 8000; ++index) {
        auto box = make<engine::Mesh>(make<engine::CubeGeometry>(engine::CubeShape{.width = 10.0 + index % 7}),
                                      make<engine::ColorMaterial>(std::uint32_t(index * 37)));
        box->extra.set("uid", QString("box%1").arg(index));
        view->scene()->addChild(box);
    }
    auto source = make<SceneDocument>(*view);
    source->loadSceneToDocument();
    DocumentModel model(source->document());
    QByteArray bytes;
    ASSERT_TRUE(make<LM_AWDEncoder>()->encode(model, bytes));
    Ref<SceneDocument> loaded;
    EXPECT_EQ(loadFailure(bytes, &loaded), "") << bytes.size() << " bytes";
    if (loaded)
        EXPECT_GE(loaded->document()->scene->size(), 8000u) << "the boxes, and what the writer adds of its own";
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
