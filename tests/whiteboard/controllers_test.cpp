/*
 * Checks how whiteboard takes are recorded, encoded, put into payloads and played again, with a
 * fake microphone and fake sound output. A take runs through setSource(), record(), stop() and a
 * wait for isAudioReady(); encodeLPL() then joins the drawing and its track into bytes that a
 * PlayerController loads. One fixture works on controllers alone, the other adds a themed stage so
 * that the messages shown to the user can be read. Both count the ON_GENERATED_AUDIO_DATA
 * notification in `generated`. Fake time moves only through the harness, so block counts follow
 * from the durations passed to advance().
 */
#include "animator/codec/encoders.h"
#include "animator/records/assets.h"
#include "dialogs/feedback/notify.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/runtime/files.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "support/fake_machine.h"
#include "support/files.h"
#include "support/find.h"
#include "support/harness.h"
#include "support/themed_harness.h"
#include "whiteboard/record_controller.h"
#include "whiteboard/whiteboard_state.h"

#include <filesystem>

namespace lm::whiteboard {
namespace {

using namespace testing;
using animator::LPLData;

// GoogleTest builds a new fixture for each test, so the recorder starts without a source or track
// and `generated` starts at 0.
class Whiteboard : public test::Harness {
protected:
    Ref<RecordController> recorder = make<RecordController>();
    int generated = 0;

    void SetUp() override {
        NotificationCenter::addEventListener(NotificationCenter::ON_GENERATED_AUDIO_DATA, Owner::none(),
                                             [this] { ++generated; });
    }

    test::FakeMicrophone& microphone() { return *test::fakeMedia().microphone; }

    /// Records this long from the fake microphone and waits for the real encoder.
    void recordVoice(Millis length) {
        recorder->setSource(AudioSourceType::MICROPHONE);
        recorder->record();
        advance(length);
        recorder->stop();
        // The status changes within stop(), while the track arrives later from the encoder, so
        // readiness has to be waited for separately.
        ASSERT_EQ(recorder->status(), WhiteboardState::STOPPED);
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void; a failure here leaves the helper, not the calling test.
        ASSERT_TRUE(waitUntil([&] { return recorder->isAudioReady(); }));
    }

    // Pairs a free choice of encoder id and animation bytes, so a test can build payloads that a
    // recorder would not produce, such as a foreign id or damaged data.
    static QByteArray payload(const QString& encoderId, const QByteArray& animation) {
        LPLData data;
        data.encoder_id = encoderId;
        data.aniData = animation;
        return data.getConsolidatedData();
    }
};

TEST_F(Whiteboard, ARecordedTakeTravelsInAPayloadAndPlaysBack) {
    recordVoice(1000ms);
    EXPECT_EQ(generated, 1);
    ASSERT_NE(recorder->trackAsset(), nullptr);
    EXPECT_EQ(recorder->trackAsset()->id, "MAIN");
    EXPECT_EQ(recorder->trackAsset()->encoding, "MP3");

    // The small map takes the place of a drawing; its one number is enough to recognise it after
    // the round trip.
    const QByteArray bytes = recorder->encodeLPL(Value::map({{"strokes", 3}}));
    const LPLData loaded(bytes);
    EXPECT_EQ(loaded.encoder_id, "WBA_0.01");

    const auto player = make<PlayerController>();
    Value seenCanvas;
    // The canvas data can be read only while the callback runs: inside it `strokes` is 3, and once
    // loadLPL() has returned, canvasData() is undefined. A caller has to take what it needs within
    // the callback.
    EXPECT_TRUE(player->loadLPL(loaded, {Owner::none(), [&] { seenCanvas = player->canvasData(); }}));
    EXPECT_EQ(seenCanvas["strokes"].toInt(), 3);
    EXPECT_TRUE(player->canvasData().isUndefined());
    ASSERT_NE(player->trackAsset(), nullptr);
    EXPECT_EQ(player->trackAsset()->id, "MAIN");
    // MP3 stores whole frames and encoder padding, so the length need not be exactly the 1000 ms
    // recorded; 940 to 1060 passes.
    EXPECT_NEAR(player->audioPlayer().length(), 1000, 60);

    player->play();
    EXPECT_EQ(player->status(), WhiteboardState::PLAYING);
    EXPECT_TRUE(player->audioPlayer().playing());
    advance(400ms);
    // Seeks backwards during playback, from about 400 ms to 100 ms, so a position that merely ran
    // on would fail the check.
    player->seek(100);
    EXPECT_NEAR(player->audioPlayer().time(), 100, 1);
}

// Covers two ways to capture nothing: a take without a source, and a microphone that delivers no
// sound. Neither has anything to encode, so the take is ready without waiting and no notification
// is sent.
TEST_F(Whiteboard, ATakeIsReadyAtOnceWhenNothingWasCaptured) {
    recorder->record(); // no source
    recorder->stop();
    EXPECT_EQ(recorder->status(), WhiteboardState::STOPPED);
    EXPECT_TRUE(recorder->isAudioReady());

    recorder->setSource(AudioSourceType::MICROPHONE);
    microphone().speaks = false;
    recorder->record();
    advance(500ms);
    recorder->stop();
    EXPECT_TRUE(recorder->isAudioReady());
    // Gives a late notification time to arrive before the count is checked.
    advance(100ms);
    EXPECT_EQ(generated, 0);
}

TEST_F(Whiteboard, BlocksArePassedOverWhilePausedAndTheMicrophoneGoesWithTheRecorder) {
    // Puts fakes in place of external processes, so no real encoder is started in this test.
    test::fakeProcesses();
    recorder->setSource(AudioSourceType::MICROPHONE);
    recorder->record();
    advance(300ms);
    recorder->recordPause();
    EXPECT_EQ(recorder->status(), WhiteboardState::REC_PAUSED);
    advance(500ms);
    recorder->recordResume();
    advance(200ms);
    // 300 ms before the pause and 200 ms after it make five blocks of 100 ms, each 4410 samples of
    // 4 bytes: 88200 bytes. Had the 500 ms pause been recorded, there would be ten blocks.
    EXPECT_EQ(recorder->audioRecorder().capturedBytes(), 5 * 4410 * 4);

    // Taken before destroy(), so the same microphone object is examined on both sides of the call.
    const auto fake = test::fakeMedia().microphone;
    EXPECT_TRUE(fake->isCapturing());
    recorder->destroy();
    EXPECT_FALSE(fake->isCapturing());
    EXPECT_TRUE(fake->isDisposed());
}

TEST_F(Whiteboard, AFailedEncodingLeavesNoTrackAndStillAnnouncesTheTake) {
    auto& processes = test::fakeProcesses();
    // An old track is set first, so that the null check after record() proves it was cleared and
    // not simply never there.
    recorder->setTrackAsset(make<animator::AudioAsset>("OLD", "MP3", QByteArray("old")));
    recorder->setSource(AudioSourceType::MICROPHONE);
    recorder->record();
    EXPECT_EQ(recorder->trackAsset(), nullptr) << "a new take starts without the old track";
    advance(300ms);
    recorder->stop();
    EXPECT_FALSE(recorder->isAudioReady());
    ASSERT_THAT(processes, SizeIs(1));
    // Output arrives before the failing exit code. These bytes must not become a track: the exit
    // code decides, not the presence of data.
    processes[0]->dispatch(runtime::Process::OUTPUT, QByteArray("truncated"));
    processes[0]->endWithExit(1);
    EXPECT_TRUE(recorder->isAudioReady());
    // Listeners wait for this notification to learn that the take has ended, so it comes once even
    // though there is no track.
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(recorder->trackAsset(), nullptr);

    const auto player = make<PlayerController>();
    // A take without a track still encodes to a payload that loads; the player just ends up
    // without a track as well.
    ASSERT_TRUE(player->loadLPL(LPLData(recorder->encodeLPL("canvas"))));
    EXPECT_EQ(player->trackAsset(), nullptr);
}

/// With the interface, where the user is told what went wrong.
class SoundFailures : public test::ThemedHarness {
protected:
    int generated = 0;

    // The language is loaded and activated first, because the cards are compared with the texts
    // that term() gives.
    void SetUp() override {
        Language::load();
        Language::forAbbreviation("en")->activate();
        NotificationCenter::addEventListener(NotificationCenter::ON_GENERATED_AUDIO_DATA, Owner::none(),
                                             [this] { ++generated; });
    }

    /// The messages of the cards on the stage: the longest text of each.
    QStringList cards() {
        // Each card must show at least one text: max_element on an empty list returns its end,
        // which may not be dereferenced. Of equally long texts the first is taken.
        QStringList messages;
        for (const auto& card : test::findAll<Notify>(stage())) {
            const QStringList texts = test::visibleTexts(*card);
            messages << *std::ranges::max_element(texts, {}, &QString::size);
        }
        return messages;
    }
};

// Runs the same take through each failure in turn. In every case one card appears, the take ends
// as STOPPED, the drawing survives encoding and loading, and there is no track.
TEST_F(SoundFailures, EachWayTheSoundCanFailIsToldOnceAndTheDrawingIsKept) {
    // A lame that says why it fails, and fails.
    const QString bin = storagePath("failing-bin");
    runtime::makeDirectory(bin);
    // The script writes to both output streams before it exits with 2, so the recorder has to
    // judge by the failure although some data came out.
    runtime::writeFile(bin + "/lame", "#!/bin/sh\necho 'lame: cannot read the input' >&2\nprintf 'ID3'\nexit 2\n");
    // A freshly written file normally lacks the execute permission, without which it could not be
    // run through PATH.
    std::filesystem::permissions((bin + "/lame").toStdString(), std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");

    // `before` brings about the failure, `stop` ends the take, `key` names the expected message
    // and `announced` is the expected number of notifications. That number is 0 only without a
    // sound device, where nothing is captured to encode.
    struct Case {
        const char* name;
        const char* key;
        std::function<void()> before;
        std::function<void(RecordController&)> stop;
        int announced;
    };
    const auto plainStop = [](RecordController& take) { take.stop(); };
    const std::vector<Case> cases{
        {"no sound device", "WHITEBOARD_NO_MICROPHONE", [] { test::fakeMedia().hasMicrophone = false; }, plainStop, 0},
        {"no lame", "WHITEBOARD_NO_MP3_ENCODER", [] { qputenv("PATH", "/nonexistent"); }, plainStop, 1},
        {"a lame that fails", "WHITEBOARD_MP3_ENCODER_FAILED", [&] { qputenv("PATH", bin.toUtf8()); }, plainStop, 1},
        {"a full disk", "WHITEBOARD_NO_ROOM_FOR_SOUND", [] {},
         [](RecordController& take) {
             // The object lives only for the call to stop(), so the rest of the case runs outside
             // its scope.
             const test::FullDisk disk(1000);
             take.stop();
         },
         1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // All cases share one fixture, so the count has to start again for each.
        generated = 0;
        each.before();
        const auto take = make<RecordController>();
        take->setSource(AudioSourceType::MICROPHONE);
        take->record();
        advance(500ms);
        each.stop(*take);
        ASSERT_TRUE(waitUntil([&] { return take->isAudioReady(); }));
        advance(100ms);
        // Both settings are restored whichever case changed them, so the next case starts from the
        // normal machine.
        qputenv("PATH", path);
        test::fakeMedia().hasMicrophone = true;

        // ElementsAre with one entry demands exactly one card, so a failure reported twice would
        // be caught here.
        EXPECT_THAT(cards(), ElementsAre(term(each.key)));
        advance(600ms);
        // `each` refers to the element inside the vector, so the pointer difference is its index,
        // 0 to 3, and each case gets its own picture name.
        saveShot(QString("whiteboard-sound-problem-%1").arg(&each - cases.data()));
        EXPECT_EQ(generated, each.announced) << "the overlay waits for the take's end to let go of the drawing";
        EXPECT_EQ(take->status(), WhiteboardState::STOPPED);
        const auto player = make<PlayerController>();
        Value drawing;
        ASSERT_TRUE(player->loadLPL(LPLData(take->encodeLPL(Value::map({{"strokes", 3}}))),
                                    {Owner::none(), [&] { drawing = player->canvasData(); }}));
        EXPECT_EQ(drawing["strokes"].toInt(), 3);
        EXPECT_EQ(player->trackAsset(), nullptr);
        // The recording must leave no wave file in storage, even when encoding or writing failed.
        EXPECT_THAT(runtime::listDirectory(storagePath()).filter(".wav"), IsEmpty());
        // The card goes by itself.
        advance(10s);
        // The stage must be empty again, or the next case would find this card beside its own.
        advanceFrames(2);
        EXPECT_THAT(cards(), IsEmpty());
    }
}

// A refused payload returns false, skips the callback and keeps the present track. An accepted one
// without audio removes the track, so the old sound cannot play with the new drawing.
TEST_F(Whiteboard, APayloadWithoutAudioDropsTheTrackAndOtherPayloadsChangeNothing) {
    const auto player = make<PlayerController>();
    const auto track = make<animator::AudioAsset>("OTHER", "MP3", QByteArray("x"));
    player->setTrackAsset(track);
    int decoded = 0;
    const Callback<> onDecoded{Owner::none(), [&] { ++decoded; }};

    // The animation is encoded properly but carries the id SA_0.01, so the refusal concerns the
    // kind of payload, not damage.
    const auto scene = make<animator::AnimationEncoderV001>();
    EXPECT_FALSE(player->loadLPL(LPLData(payload("SA_0.01", scene->encode())), onDecoded));
    EXPECT_FALSE(player->loadLPL(LPLData(), onDecoded));
    EXPECT_EQ(player->trackAsset(), track);
    EXPECT_EQ(decoded, 0);

    // This recorder never records, so its payload holds no audio.
    const auto silent = make<RecordController>();
    EXPECT_TRUE(player->loadLPL(LPLData(silent->encodeLPL(nullptr)), onDecoded));
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(player->trackAsset(), nullptr);
}

TEST_F(Whiteboard, UnreadableRecordingsAreALoadErrorNotAThrow) {
    const auto player = make<PlayerController>();
    int decoded = 0;
    const Callback<> onDecoded{Owner::none(), [&] { ++decoded; }};
    const QByteArray notCompressed = "this is no compressed stream at all";
    const QByteArray truncated = make<animator::WhiteboardEncoderV001>()->encode().left(20);
    // The last sample gives its length because it contains zero bytes; without the 3, QByteArray
    // would stop at the first of them and hold a single byte.
    for (const QByteArray& animation : {notCompressed, truncated, QByteArray("\x5d\x00\x00", 3)}) {
        // Starts as true so that only a value returned by loadLPL() can satisfy the check for
        // false.
        bool result = true;
        EXPECT_NO_THROW(result = player->loadLPL(LPLData(payload("WBA_0.01", animation)), onDecoded));
        EXPECT_FALSE(result);
    }
    EXPECT_EQ(decoded, 0);
}

TEST_F(Whiteboard, ALoopingPlayerStartsAgainAtTheEnd) {
    recordVoice(500ms);
    recorder->loop = true;
    recorder->play();
    // 700 ms passes the end of the 500 ms take once but not twice, hence exactly two playings, the
    // second begun at 0.
    advance(700ms);
    const auto& playings = test::fakeMedia().openedSounds.back()->playings;
    ASSERT_THAT(playings, SizeIs(2));
    EXPECT_EQ(playings[1].startTime, 0);
    EXPECT_TRUE(recorder->audioPlayer().playing());
}

TEST_F(Whiteboard, ANewTakeSilencesTheTrackThatPlayed) {
    recordVoice(500ms);
    recorder->play();
    advance(100ms);
    ASSERT_TRUE(recorder->audioPlayer().playing());
    recorder->record();
    EXPECT_FALSE(recorder->audioPlayer().playing());
    // The sound itself is let go, not just paused, so the old track cannot be resumed during the
    // new take.
    EXPECT_EQ(recorder->audioPlayer().sound(), nullptr);
}

TEST_F(Whiteboard, SourcesAreChosenByName) {
    EXPECT_EQ(recorder->source(), "NONE");
    EXPECT_THAT([&] { recorder->setSource(AudioSourceType::STREAM); },
                ThrowsMessage<Error>(StrEq("StreamSource has no peer attached. Use .attachPeerStream() ")));
    recorder->setSource(AudioSourceType::MICROPHONE);
    EXPECT_EQ(recorder->source(), "MICROPHONE");
    // An unknown name is not an error: it replaces the microphone with no source.
    recorder->setSource("anything");
    EXPECT_EQ(recorder->source(), "NONE");
    EXPECT_TRUE(recorder->isAudioReady());

    // The device is removed before the recorder is made; choosing the microphone then leaves the
    // source at NONE without throwing.
    test::fakeMedia().hasMicrophone = false;
    const auto deaf = make<RecordController>();
    deaf->setSource(AudioSourceType::MICROPHONE);
    EXPECT_EQ(deaf->source(), "NONE");
}

TEST_F(Whiteboard, TheMicrophoneKeepsItsGainBetweenTwoLevels) {
    MicrophoneSource source;
    ASSERT_TRUE(source.hasMicrophone());
    int blocks = 0;
    source.onAudioData = {Owner::none(), [&] { ++blocks; }};
    source.enable();
    microphone().toneLevel = 0.9; // activity 90 at gain 50
    advance(1000ms);
    EXPECT_EQ(blocks, 10);
    // Ten loud blocks bring the gain from 50 down to 40, and five quiet ones below bring it up to
    // 45, which comes to one step per block.
    EXPECT_EQ(source.gain, 40);
    microphone().toneLevel = 0.01;
    advance(500ms);
    EXPECT_EQ(source.gain, 45);
    EXPECT_THAT(source.toString().toStdString(), StartsWith("[MicrophoneSource gain=45 rate=44 silenceLevel=0"));
    source.disable();
    advance(500ms);
    // Still the 10 and 5 blocks from before: nothing is delivered after disable().
    EXPECT_EQ(blocks, 15);
}

TEST_F(Whiteboard, AfterFourQuietSecondsBelowItsSilenceLevelTheMicrophoneGivesSilence) {
    // An empty block would count as silent too, as 0 equals 0, so the block sizes are compared
    // separately below.
    const auto isSilent = [](const QByteArray& block) { return block.count('\0') == block.size(); };
    const struct {
        double silenceLevel;
        double toneLevel;
        int silentBlocks; ///< of 60, at ten a second
    } cases[] = {
        {0, 0.02, 0},   // nothing is held back
        {20, 0.5, 0},   // loud enough
        {20, 0.02, 20}, // forty blocks of four seconds pass, then silence
        {100, 0.5, 20}, // nothing is loud enough
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.silenceLevel);
        MicrophoneSource source;
        std::vector<QByteArray> blocks;
        source.onAudioData = {Owner::none(), [&](const QByteArray& block) { blocks.push_back(block); }};
        source.silenceLevel = each.silenceLevel;
        microphone().toneLevel = each.toneLevel;
        source.enable();
        advance(6000ms);
        source.disable();
        ASSERT_EQ(blocks.size(), 60u);
        EXPECT_EQ(std::ranges::count_if(blocks, isSilent), each.silentBlocks);
        // Silence comes only at the end, in blocks as long as the sound's.
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // With 20 silent blocks the border is index 40: blocks 0 to 39 carry sound and 40 to
            // 59 are silent. With 0 the border is 60, which no index reaches.
            EXPECT_EQ(isSilent(blocks[i]), i >= 60u - std::size_t(each.silentBlocks)) << i;
            EXPECT_EQ(blocks[i].size(), blocks.front().size());
        }
    }

    // A loud block lets the sound through again at once, and the quiet time starts anew; a level set while the
    // microphone listens waits for the next start.
    MicrophoneSource source;
    std::vector<QByteArray> blocks;
    source.onAudioData = {Owner::none(), [&](const QByteArray& block) { blocks.push_back(block); }};
    source.silenceLevel = 20;
    microphone().toneLevel = 0.02;
    source.enable();
    // 45 quiet blocks: forty pass and the last five are silent.
    advance(4500ms);
    ASSERT_TRUE(isSilent(blocks.back()));
    microphone().toneLevel = 0.5;
    advance(100ms);
    EXPECT_FALSE(isSilent(blocks.back()));
    microphone().toneLevel = 0.02;
    source.silenceLevel = 0;
    // 39 quiet blocks follow the loud one, one short of the forty that pass. The next 200 ms bring
    // the fortieth and the forty-first, which is the first silent one, although the level has been
    // set to 0.
    advance(3900ms);
    EXPECT_FALSE(isSilent(blocks.back()));
    advance(200ms);
    EXPECT_TRUE(isSilent(blocks.back()));
    // Starting again takes up the level 0, so even 50 quiet blocks, well past the forty, keep
    // their sound.
    source.disable();
    source.enable();
    advance(5000ms);
    EXPECT_FALSE(isSilent(blocks.back()));
    source.disable();
}

} // namespace
} // namespace lm::whiteboard
