/*
 * Tests a lesson's way through the codec controller: one side records a small scene into a
 * payload, another decodes it and is compared with what was recorded. The `Codecs` fixture holds
 * both sides, each with its own view, document and controller, so the payload is what carries the
 * scene across. `recording` runs before `decode`, which returns the message of the single answer,
 * empty on success. The cases cover a full round trip, damaged payloads and objects marked as not
 * animable.
 */
#include "animator/codec/codec_controller.h"
#include "animator/controller/scene_animation.h"
#include "animator/records/animable_extra_properties.h"
#include "platform/codec/compression.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "scene_format/scene_document.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

struct Codecs : test::Harness {
    // A language is activated up front because failure messages are looked up as terms and
    // compared as text.
    Codecs() {
        Language::load();
        Language::forAbbreviation("en")->activate();
    }

    // The members are made in this order, since the document needs the view and the controller
    // needs the document.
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
        // The boxes must be in the scene before this call, which takes up the scene's objects for
        // recording.
        recorder.codec->loadSceneObjects();
        // Saving starts at frame 1, so `recording(60)` saves frames 1 to 59, with x equal to the
        // frame number.
        for (int frame = 1; frame < frames; ++frame) {
            for (const auto& box : boxes)
                box->setX(frame);
            recorder.codec->saveFrameState(frame);
        }
        recorder.codec->data()->subtitles = std::vector{make<Subtitle>("First", 0, 20), make<Subtitle>("Both", 10, 30)};
        auto payload = std::make_shared<LPLData>();
        EXPECT_TRUE(recorder.codec->encodeToLPL(*payload, Value::map({{"showingLabels", true}})));
        // Returning a copy built from the consolidated bytes sends the payload through its stored
        // form too.
        return std::make_shared<LPLData>(payload->getConsolidatedData());
    }

    /// Waits for the one answer of a decoding.
    QString decode(const std::shared_ptr<LPLData>& payload) {
        QStringList answers;
        player.codec->decodeFromLPL(payload, {Owner::none(), [&](const std::shared_ptr<LPLData>&,
                                                                 const QString& message) { answers << message; }});
        EXPECT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 10s));
        // Five more frames give a second answer the chance to arrive, which the count below would
        // catch.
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
    // The reader counts frames 0 to 59, which makes 60, while the recorder reported 59 for the
    // same take.
    EXPECT_EQ(player.codec->totalFrames(), 60u);
    EXPECT_EQ(player.codec->totalObjects(), 0u) << "every object came back with its uid";
    QStringList uids;
    for (const auto& [uid, animable] : player.codec->data()->animableList())
        uids << uid;
    EXPECT_TRUE(uids.contains("box") && uids.contains("Box2") && uids.contains("Box3")) << uids.join(",").toStdString();

    player.codec->restoreFrameState(30);
    const auto box = player.codec->data()->animable("Box2")->getTarget();
    EXPECT_NEAR(box->x(), 30, 0.01);
    // Frame 20 lies in both subtitles, 0 to 20 and 10 to 30, and the first in the list wins. Ends
    // are inclusive: 30 still shows "Both", 31 shows nothing.
    EXPECT_EQ(player.codec->getFrameSubtitle(20), "First");
    EXPECT_EQ(player.codec->getFrameSubtitle(30), "Both");
    EXPECT_EQ(player.codec->getFrameSubtitle(31), "");
    EXPECT_TRUE(payload->getLabelsData()["showingLabels"].toBool());
}

TEST_F(Codecs, EveryBrokenLessonEndsItsDecodingWithTheReason) {
    const auto payload = recording(5);
    // Each change works on a fresh copy, so one damage does not carry over into the next case.
    const auto variant = [&](std::function<void(LPLData&)> change) {
        auto copy = std::make_shared<LPLData>(payload->getConsolidatedData());
        change(*copy);
        return copy;
    };
    // The user is told in words; what went wrong in detail goes to the log.
    const QString damaged = term("CODEC::DAMAGED"), tooLarge = term("CODEC::TOO_LARGE");
    EXPECT_EQ(decode(std::make_shared<LPLData>()), term("CODEC::NO_DATA"));
    EXPECT_EQ(decode(variant([](LPLData& p) { p.encoder_id = "SAX_9\x01\x02"; })), term("CODEC::OTHER_VERSION"));
    EXPECT_EQ(decode(variant([](LPLData& p) { p.aniData.chop(10); })), damaged);
    // Forty mebibytes of zeros pack into very little, so this checks a limit on the unpacked size.
    EXPECT_EQ(decode(variant([](LPLData& p) {
                  p.aniData = codec::compress(QByteArray(40 * 1024 * 1024, '\0'), codec::Compression::Lzma);
              })),
              tooLarge);
    EXPECT_EQ(decode(variant([](LPLData& p) { p.awdData.clear(); })), term("CODEC::NO_DATA"));
    EXPECT_EQ(decode(variant([](LPLData& p) { p.awdData = p.awdData.left(p.awdData.size() / 2); })), damaged);
    for (const QString& message : {damaged, tooLarge, term("CODEC::NO_DATA"), term("CODEC::OTHER_VERSION")})
        EXPECT_FALSE(message.contains("CODEC::") || message.contains("ERROR")) << message.toStdString();

    // A timeline that ends early is only read once the scene has loaded.
    AnimationEncoderV001 encoder;
    ASSERT_TRUE(encoder.decode(payload->aniData));
    auto animable = encoder.data()->animable("box");
    animable->serializedData.chop(3);
    // The shortened timeline is packed again as valid data, so unpacking succeeds and the damage
    // shows only when the timeline itself is read.
    const auto cut = variant(
        [&](LPLData& p) { p.aniData = codec::compress(codec::encodeAmf3(encoder.data()), codec::Compression::Lzma); });
    EXPECT_EQ(decode(cut), damaged);
    EXPECT_FALSE(player.codec->isLoaded());

    // The same player is used throughout, so a failed decoding must leave nothing behind that
    // blocks a later one.
    EXPECT_EQ(decode(payload), "") << "and the next lesson still loads";
}

TEST_F(Codecs, AnObjectMarkedNotAnimableIsNeverRecordedNorMoved) {
    // Marks that leave an object out, and marks that keep it in.
    const std::pair<Value, bool> marks[] = {{false, false}, {0, false},    {"", false},    {true, true},
                                            {1, true},      {"yes", true}, {nullptr, true}};
    // Null counts as no mark and keeps the object, whereas false, 0 and the empty text leave it
    // out.
    for (const auto& [mark, isAnimable] : marks) {
        SCOPED_TRACE(mark.toString().toStdString() + (isAnimable ? " keeps it" : " leaves it out"));
        Side side;
        auto box = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
        box->setName("Box");
        auto lamp = make<engine::Mesh>(make<engine::SphereGeometry>(), make<engine::ColorMaterial>(0xFFCC00));
        lamp->setName("Lamp");
        lamp->extra.set(AnimableExtraProperties::ANIMABLE, mark);
        side.view->scene()->addChild(box);
        side.view->scene()->addChild(lamp);
        side.codec->loadSceneObjects(true, &SceneAnimation::isAnimableByDefault);

        const auto animables = side.codec->data()->animableList();
        EXPECT_EQ(std::ranges::count(animables, lamp, [](const auto& entry) { return entry.second->getTarget(); }),
                  isAnimable ? 1 : 0);
        EXPECT_EQ(side.codec->data()->getAnimableByTarget(lamp.get()) != nullptr, isAnimable);
        EXPECT_TRUE(side.codec->data()->getAnimableByTarget(box.get()));
        for (int frame = 1; frame <= 3; ++frame) {
            box->setX(frame);
            lamp->setX(10 * frame);
            side.codec->saveFrameState(frame);
            // Asking for the lamp directly must not record it either when its mark leaves it out.
            side.codec->saveFrameState(frame, lamp.get());
        }
        side.codec->restoreFrameState(1);
        EXPECT_NEAR(box->x(), 1, 0.01);
        // Frame 1 had the lamp at 10; when left out, it stays at 30, where the third step put it.
        EXPECT_NEAR(lamp->x(), isAnimable ? 10 : 30, 0.01) << "only an animable object goes back in time";
        EXPECT_EQ(lamp->extra.get(AnimableExtraProperties::UID).isUndefined(), !isAnimable);
    }
}

} // namespace
} // namespace lm::animator
