#include "animator/codec/codec_controller.h"
#include "platform/codec/compression.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "scene_format/scene_document.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

struct Codecs : test::Harness {
    struct Side {
        Ref<engine::View> view = make<engine::View>();
        Ref<scene::SceneDocument> document = make<scene::SceneDocument>(*view);
        Ref<CodecController> codec = make<CodecController>(document);
    };

    /// Three boxes named alike, moving along x for `frames` frames.
    std::shared_ptr<LPLData> recording(int frames) {
        std::vector<Ref<engine::Mesh>> boxes;
        for (int i = 0; i < 3; ++i) {
            auto box = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
            box->setName("Box");
            recorder.view->scene()->addChild(box);
            boxes.push_back(box);
        }
        recorder.codec->loadSceneObjects();
        for (int frame = 1; frame < frames; ++frame) {
            for (const auto& box : boxes)
                box->setX(frame);
            recorder.codec->saveFrameState(frame);
        }
        recorder.codec->data()->subtitles = std::vector{make<Subtitle>("First", 0, 20), make<Subtitle>("Both", 10, 30)};
        auto payload = std::make_shared<LPLData>();
        EXPECT_TRUE(recorder.codec->encodeToLPL(*payload, Value::map({{"showingLabels", true}})));
        return std::make_shared<LPLData>(payload->getConsolidatedData());
    }

    /// Waits for the one answer of a decoding.
    QString decode(const std::shared_ptr<LPLData>& payload) {
        QStringList answers;
        player.codec->decodeFromLPL(payload, {Owner::none(), [&](const std::shared_ptr<LPLData>&,
                                                                 const QString& message) { answers << message; }});
        EXPECT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 10s));
        advanceFrames(5);
        EXPECT_EQ(answers.size(), 1) << answers.join("|").toStdString();
        return answers.value(0, "no answer");
    }

    Side recorder, player;
};

TEST_F(Codecs, ARecordingComesBackAsItsSceneAndTimelines) {
    const auto payload = recording(60);
    EXPECT_EQ(recorder.codec->totalFrames(), 59u);
    EXPECT_TRUE(recorder.codec->hasChanges());
    EXPECT_EQ(decode(payload), "");
    EXPECT_TRUE(player.codec->isLoaded());
    EXPECT_FALSE(player.codec->hasChanges());
    EXPECT_EQ(player.codec->totalFrames(), 60u);
    EXPECT_EQ(player.codec->totalObjects(), 0u) << "every object came back with its uid";
    QStringList uids;
    for (const auto& [uid, animable] : player.codec->data()->animableList())
        uids << uid;
    EXPECT_TRUE(uids.contains("box") && uids.contains("Box2") && uids.contains("Box3")) << uids.join(",").toStdString();

    player.codec->restoreFrameState(30);
    const auto box = player.codec->data()->animable("Box2")->getTarget();
    EXPECT_NEAR(box->x(), 30, 0.01);
    EXPECT_EQ(player.codec->getFrameSubtitle(20), "First");
    EXPECT_EQ(player.codec->getFrameSubtitle(30), "Both");
    EXPECT_EQ(player.codec->getFrameSubtitle(31), "");
    EXPECT_TRUE(payload->getLabelsData()["showingLabels"].toBool());
}

TEST_F(Codecs, EveryBrokenLessonEndsItsDecodingWithTheReason) {
    const auto payload = recording(5);
    const auto variant = [&](std::function<void(LPLData&)> change) {
        auto copy = std::make_shared<LPLData>(payload->getConsolidatedData());
        change(*copy);
        return copy;
    };
    EXPECT_TRUE(decode(std::make_shared<LPLData>()).contains("no data"));
    EXPECT_EQ(decode(variant([](LPLData& p) { p.encoder_id = "SAX_9"; })),
              "ERROR: CodecController.decode(): Codec version not recognized. Codec ID: SAX_9");
    EXPECT_EQ(decode(variant([](LPLData& p) { p.aniData.chop(10); })),
              "ERROR: CodecController.decode(): Animation data decode failed. Codec ID: SA_0.01");
    EXPECT_TRUE(decode(variant([](LPLData& p) { p.awdData.clear(); })).contains("no scene"));
    EXPECT_TRUE(decode(variant([](LPLData& p) {
                    p.awdData = p.awdData.left(p.awdData.size() / 2);
                })).startsWith("ERROR: CodecController.decode(): Scene data decode failed"));

    // A timeline that ends early is only read once the scene has loaded.
    AnimationEncoderV001 encoder;
    ASSERT_TRUE(encoder.decode(payload->aniData));
    auto animable = encoder.data()->animable("box");
    animable->serializedData.chop(3);
    const auto cut = variant(
        [&](LPLData& p) { p.aniData = codec::compress(codec::encodeAmf3(encoder.data()), codec::Compression::Lzma); });
    EXPECT_TRUE(decode(cut).startsWith("ERROR: CodecController.decode(): Timeline decode failed")) << "";
    EXPECT_FALSE(player.codec->isLoaded());

    EXPECT_EQ(decode(payload), "") << "and the next lesson still loads";
}

} // namespace
} // namespace lm::animator
