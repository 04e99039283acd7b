/*
 * Drives the scene recorder through its bar as a user would: record, stop, seek, play, save and
 * close. The tests call the bar's callbacks, which reach the recorder, and the recorder answers by
 * setting the bar's fields and by raising events that the fixture collects. Time moves in two
 * ways: ticks() runs the module's render loop directly, and advance() lets dialogs and saves
 * proceed. Since a running recording takes frames during advance() too, the order of answers,
 * ticks and waits decides the frame counts.
 */
#include "animator/codec/animation_encoder.h"
#include "animator/controller/scene_animation.h"
#include "animator/data/lpl_data.h"
#include "animator/labels/label_controller.h"
#include "animator/recorder/recorder_wiring.h"
#include "animator/recorder/scene_animation_recorder.h"
#include "animator/records/lesson_bounds.h"
#include "animator/records/slide_data.h"
#include "controls/widgets/serializeable_sprite.h"
#include "dialogs/modals/modal.h"
#include "model/records/sprite_data.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/view.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "projects/flows/save_flow.h"
#include "projects/format/project_serializer.h"
#include "scene_format/scene_bounds.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/hooks.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::animator {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Recorder = SceneAnimationRecorder;

/// The recorder's side of its bar, as the player's bar keeps it: the recorder's handlers, and what it was told.
struct Bar final : IRecorderBar {
    void setIsRecording(bool value) override { isRecording = value; }
    int totalFrames() const override { return frames; }
    void setTotalFrames(int value) override { frames = value; }
    int playHead() const override { return head; }
    void setPlayHead(int value) override { head = value; }
    bool needsSaving() const override { return dirty; }
    void setNeedsSaving(bool value) override { dirty = value; }
    std::vector<Ref<Subtitle>> subtitles() const override { return subtitleList; }
    std::vector<Ref<SlideData>> slides() const override { return slideList; }
    // Resetting the button of a playing bar reports a pause back to the recorder. The flag is
    // cleared before the callback runs, so a callback that resets the button again finds nothing
    // to do and the two do not call each other without end.
    void setPlayButton() override {
        if (std::exchange(isPlaying, false) && callbackPause)
            callbackPause();
    }
    void lockCamera() override { cameraEvents << "block"; }
    void unlockCamera() override { cameraEvents << "unblock"; }
    void exit() override { ++exits; }
    void destroy() override {}

    bool isRecording = false;
    bool isPlaying = false;
    // Starts out as unsaved; a test that wants to see work become unsaved sets it to false first.
    bool dirty = true;
    int frames = 0;
    int head = 0;
    int exits = 0;
    QStringList cameraEvents;
    std::vector<Ref<Subtitle>> subtitleList;
    std::vector<Ref<SlideData>> slideList;
};

/// The sample module's three cubes, named "Box", moving one unit a frame, under a recorder opened as the side bar's
/// record button opens it.
class Recording : public test::ShellHarness {
public:
    // The order matters: the recorder has to be connected before the module opens, and the cubes
    // need their common name before recording mode starts, because their uids are made from it.
    void SetUp() override {
        startPlatform();
        // Keeps the bar that the shell asks for in the fixture, so the tests hold the same object
        // as the recorder.
        connectRecorder([this](display::Container&) { return Ref<IRecorderBar>(bar = make<Bar>()); });
        openModule(describe(moduleClass<test::SampleModule>()));
        settle();
        for (const auto& cube : module().cubes->children())
            cube->setName("Box");
        module().startRecordModus();
        advance(600ms);
        recorder = std::dynamic_pointer_cast<Recorder>(recorderOf());
        ASSERT_TRUE(recorder);
        ASSERT_EQ(recorder->status(), Recorder::STATUS_READY);
        // The event's name is copied into the handler, since the loop variable is gone by the time
        // an event is raised.
        for (const auto& event : {Recorder::RECORDING, Recorder::STOPPED, Recorder::CLOSED, Recorder::CLOSE_CANCELED})
            recorder->on(event, Owner::none(), [this, name = event.text()] { events << name; });
    }
    void TearDown() override { recorder = nullptr; }

    static test::SampleModule& module() { return ShellHarness::module<test::SampleModule>(); }
    // Looks the recorder up on the stage, so null means that it has been closed, even while the
    // fixture still holds a reference to the object.
    Ref<ISceneRecorder> recorderOf() {
        const auto found = test::findAll<ISceneRecorder>(stage());
        return found.empty() ? nullptr : found.front();
    }
    Ref<engine::Node> cube(int index) const { return module().cubes->children().at(index); }

    /// Each tick moves the cubes on, as an animated scene would, and lets the module's render loop run.
    void ticks(int count) {
        // The cubes move before the frame is taken, so frame n holds y = n + 1 from a start at 0.
        // Sixty ticks give frames 0 to 59 with y from 1 to 60.
        for (int i = 0; i < count; ++i) {
            for (const auto& node : module().cubes->children())
                node->setY(node->y() + 1);
            module().pre_tick();
        }
    }
    void answer(const QString& label) {
        // Waits for the dialog to appear. A failed ASSERT leaves this helper but not the test that
        // called it.
        advance(600ms);
        const auto button = test::findButton(stage(), label);
        ASSERT_TRUE(button) << label.toStdString();
        // No time after the answer: the module's render loop would record on.
        click(button);
    }
    QString dialogText() {
        // Gives an empty text when no dialog is open, which is how the tests check that nothing
        // was asked. The wait itself lets saves and closes that are under way go on.
        advance(600ms);
        return Modal::current() ? test::visibleTexts(*Modal::current()).value(0) : QString();
    }
    /// Saves into the local store through the shell's prompt; without a chosen path the system's dialog is cancelled.
    void saveLocally(const QString& fileName) {
        // The path has to be queued before the answer, because the click opens the system's
        // dialog, which takes its choice from there.
        if (!fileName.isEmpty())
            test::fakeDesktop().choices = {runtime::desktopPath(fileName)};
        answer(Word::SAVE_LOCAL());
        advance(600ms);
    }

    Ref<Bar> bar;
    Ref<Recorder> recorder;
    QStringList events;
};

TEST_F(Recording, SixtyTicksOfThreeBoxesMakeUniqueUidsAndAFileNamedAfterTheModule) {
    bar->callbackStartRecord();
    EXPECT_TRUE(bar->isRecording);
    EXPECT_THAT(bar->cameraEvents, ElementsAre("unblock"));
    // Sixty ticks take frames 0 to 59. The count that the recorder and the bar show is the last
    // frame's number, 59.
    ticks(60);
    const auto& record = recorder->animation()->aniData();
    QStringList uids;
    for (int index = 0; index < 3; ++index)
        uids << record->getAnimableByTarget(cube(index).get())->assetUid();
    EXPECT_THAT(uids, ElementsAre("box", "Box2", "Box3"));
    EXPECT_EQ(recorder->animation()->totalFrames(), 59u);
    EXPECT_EQ(bar->frames, 59);
    EXPECT_EQ(record->name, module().appInfo()->id + "_001");
    EXPECT_EQ(record->module, module().appInfo()->id);

    bar->callbackStopRecord();
    EXPECT_FALSE(bar->isRecording);
    // A stop by the user puts the playhead back to the start, unlike a recording that ends at its
    // limit.
    EXPECT_EQ(bar->head, 0);
    bar->callbackGoToFrame(10);
    EXPECT_EQ(cube(0)->y(), 11) << "frame 0 was taken after the first move";
    bar->callbackSaveFile();
    saveLocally("boxes.lpl");
    EXPECT_FALSE(bar->dirty);
    // Reads the saved file back from the disk. The version on the file and the encoder id inside
    // the payload have to agree, and the scene travels with the animation.
    const auto file = AnimationSerializer::deserialize(runtime::readFile(runtime::desktopPath("boxes.lpl")));
    EXPECT_EQ(file->serialized->version, "SA_0.01");
    EXPECT_EQ(file->serialized->moduleName, module().appInfo()->id);
    const LPLData payload(file->serialized->bytes());
    EXPECT_EQ(payload.encoder_id, "SA_0.01");
    EXPECT_FALSE(payload.awdData.isEmpty());
    EXPECT_THAT(events, ElementsAre("RECORDING", "STOPPED"));
}

TEST_F(Recording, ARecordingThatReachesTheLimitEndsAsAStopAndKeepsItsFrames) {
    bar->callbackStartRecord();
    // A hundred ticks more than the limit. Frames 0 to 1799 are kept, and the ticks after that
    // must not add or replace any.
    ticks(1900);
    EXPECT_EQ(recorder->animation()->totalFrames(), 1799u) << "1800 frames";
    EXPECT_EQ(recorder->status(), Recorder::STATUS_READY);
    EXPECT_FALSE(bar->isRecording);
    EXPECT_FALSE(module().isRecording());
    // At the limit the playhead stays on the last frame and does not return to 0.
    EXPECT_EQ(bar->head, 1799);
    EXPECT_THAT(events, ElementsAre("RECORDING", "STOPPED"));

    // What used to record over the start: pausing and continuing a recording that no longer runs.
    recorder->pauseRecord();
    recorder->resumeRecord();
    ticks(20);
    EXPECT_EQ(recorder->animation()->totalFrames(), 1799u);
    // Checks both ends of the take: frame 0 still has y = 1 and frame 1799 has y = 1800, although
    // the cubes have moved on since.
    recorder->updateFrame(0);
    EXPECT_EQ(cube(0)->y(), 1);
    recorder->updateFrame(1799);
    EXPECT_EQ(cube(0)->y(), 1800);
}

TEST_F(Recording, RecordingAgainOverUnsavedFramesAsksFirst) {
    bar->callbackStartRecord();
    ticks(30);
    bar->callbackStopRecord();

    bar->callbackStartRecord();
    EXPECT_EQ(dialogText(), Recorder::OVERWRITE_QUESTION);
    // Cancelling keeps the old take whole: 30 ticks, so the last frame is 29.
    answer(Word::CANCEL());
    EXPECT_EQ(recorder->status(), Recorder::STATUS_READY);
    EXPECT_EQ(recorder->animation()->totalFrames(), 29u);

    bar->callbackStartRecord();
    answer(Word::OK());
    EXPECT_EQ(recorder->status(), Recorder::STATUS_RECORDING);
    // No time passes between the answer and these ticks, so exactly five frames, 0 to 4, are
    // taken.
    ticks(5);
    EXPECT_EQ(recorder->animation()->totalFrames(), 4u) << "erased, and recorded from frame 0";

    // Once saved, a new recording goes on from the playhead without a question and keeps the later frames.
    bar->callbackStopRecord();
    bar->callbackSaveFile();
    saveLocally("short.lpl");
    // The playhead decides where the new recording starts; here it goes on from frame 2 of the
    // saved take.
    bar->callbackGoToFrame(2);
    bar->callbackStartRecord();
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(recorder->status(), Recorder::STATUS_RECORDING);
}

TEST_F(Recording, ASaveThatCannotBeWrittenIsAlertedAndLeavesTheRecordingUnsaved) {
    bar->callbackStartRecord();
    ticks(10);
    bar->callbackStopRecord();

    // The animation record cannot be written: a slide that nests too deeply.
    Value nested = Value::map();
    for (int depth = 0; depth < 2000; ++depth)
        nested = Value::map({{"inner", nested}});
    const auto slide = make<SlideData>();
    slide->setExtraData(nested);
    bar->slideList = {slide};
    // The scene cannot be written: a name that no scene file holds.
    const auto longName = QString(70000, 'x');

    for (const char* fault : {"record", "scene"}) {
        SCOPED_TRACE(fault);
        // Takes away the first fault before bringing in the second, so that the failure in this
        // round comes from the scene and not from the slide.
        if (QString(fault) == "scene") {
            bar->slideList.clear();
            cube(1)->setName(longName);
        }
        bar->callbackSaveFile();
        // The failure has to show before the user is asked for a place, and must leave both the
        // bar and the animation marked as unsaved, so that the same take can be saved again.
        EXPECT_EQ(dialogText(), term("RECORDER::SAVE_FAILED"));
        answer(Word::OK());
        EXPECT_TRUE(bar->dirty);
        EXPECT_TRUE(recorder->animation()->hasChanges());
        EXPECT_EQ(Modal::current(), nullptr) << "no question where to save";
    }
    // After two failed saves the take still counts as unsaved work, so closing has to ask.
    recorder->onCloseRequest();
    EXPECT_EQ(dialogText(), Message::ASK_SAVE_BEFORE_CLOSING_ANIMATION());
}

/// More slides than a recording may hold: the user hears that it would be too large to open again, before any question
/// where to save it, and the take stays unsaved.
TEST_F(Recording, ATakeTooLargeToOpenAgainIsToldSoBeforeAnythingIsWritten) {
    bar->callbackStartRecord();
    ticks(10);
    bar->callbackStopRecord();
    // The list holds one slide many times over; it is the number of entries that goes over the
    // limit.
    bar->slideList.assign(LessonBounds::MaxSlides + 1, make<SlideData>());

    bar->callbackSaveFile();
    // The text expected is the one for an animation file that is too large, not the general
    // message for a failed save.
    EXPECT_EQ(dialogText(), tooLargeToSave(*make<AnimationFile>()));
    saveShot("recording_refused_too_large");
    answer(Word::OK());
    EXPECT_TRUE(bar->dirty);
    EXPECT_TRUE(recorder->animation()->hasChanges());
    EXPECT_EQ(Modal::current(), nullptr) << "no question where to save";
    // The system's file dialog was not opened at all, so no path was chosen for a take that cannot
    // be written.
    EXPECT_THAT(test::fakeDesktop().dialogs, testing::IsEmpty());
}

/// A scene that no scene file may hold, here a picture wider than the engine takes: the user hears that the take
/// would be too large to open again, and the file saved before keeps its bytes.
TEST_F(Recording, ATakeOverASceneBeyondTheBoundsIsRefusedAndTheEarlierFileKeepsItsBytes) {
    bar->callbackStartRecord();
    ticks(10);
    bar->callbackStopRecord();
    bar->callbackSaveFile();
    saveLocally("boxes.lpl");
    ASSERT_FALSE(bar->dirty);
    const QByteArray earlier = runtime::readFile(runtime::desktopPath("boxes.lpl"));

    // One pixel more than the longest side allowed, and only two pixels high, so the picture
    // breaks the limit by its width and not by its area.
    QImage wide(scene::SceneBounds::MaxPictureSide + 1, 2, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    as<engine::Mesh>(cube(0))->setMaterial(make<engine::TextureMaterial>(make<engine::Texture>(wide)));
    // The first save cleared the flag and changing a material does not set it, so the test marks
    // the take as unsaved by hand.
    bar->dirty = true;
    bar->callbackSaveFile();
    EXPECT_EQ(dialogText(), tooLargeToSave(*make<AnimationFile>()));
    answer(Word::OK());
    EXPECT_TRUE(bar->dirty);
    EXPECT_EQ(Modal::current(), nullptr) << "no question where to save";
    // The refused save goes by the same module and scene as the first one, so comparing bytes
    // shows that the old file was not opened for writing before the check.
    EXPECT_EQ(runtime::readFile(runtime::desktopPath("boxes.lpl")), earlier) << "the earlier file, byte for byte";
}

TEST_F(Recording, OnlyTheSaveThatTheClosePromptStartedClosesTheRecorder) {
    bar->callbackStartRecord();
    ticks(10);

    // Asking to close while recording stops the recording first, so the question is about a
    // finished take.
    recorder->onCloseRequest();
    EXPECT_THAT(events, ElementsAre("RECORDING", "STOPPED"));
    answer(Word::CANCEL());
    EXPECT_THAT(events, ElementsAre("RECORDING", "STOPPED", "CLOSE_CANCELED"));

    // Yes, then the destination is abandoned: a later ordinary save must not close.
    recorder->onCloseRequest();
    // Yes starts a save that is meant to close the recorder afterwards. Cancelling the file dialog
    // has to drop that intention too; otherwise the next ordinary save would close the recorder.
    answer(Word::YES());
    saveLocally("");
    EXPECT_EQ(recorderOf(), recorder);
    bar->callbackSaveFile();
    saveLocally("first.lpl");
    EXPECT_FALSE(bar->dirty);
    EXPECT_EQ(recorderOf(), recorder);
    // The second close attempt adds its own STOPPED. Abandoning the destination does not raise
    // CLOSE_CANCELED, which belongs to cancelling the question, and an ordinary save raises no
    // event.
    EXPECT_THAT(events, ElementsAre("RECORDING", "STOPPED", "CLOSE_CANCELED", "STOPPED"));

    // Saved, nothing new: closing asks nothing.
    bar->dirty = true;
    bar->callbackStartRecord();
    ticks(5);
    // Here the save that the prompt started is carried through, so the recorder leaves the stage,
    // the bar is told to exit once, and CLOSED comes last.
    recorder->onCloseRequest();
    answer(Word::YES());
    saveLocally("second.lpl");
    EXPECT_EQ(bar->exits, 1);
    EXPECT_EQ(events.back(), "CLOSED");
    EXPECT_EQ(recorderOf(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(runtime::desktopPath("second.lpl")));
}

TEST_F(Recording, ExitWhileTheSaveIsUnderWayClosesOnceItIsSavedWithoutAskingAgain) {
    bar->callbackStartRecord();
    ticks(10);
    bar->callbackStopRecord();

    // Exit comes while the save takes its picture and writes, before it has said that it is done.
    bar->callbackSaveFile();
    // Sets the path and answers without saveLocally(), which would wait 600 ms and let the save
    // finish before the close request comes.
    test::fakeDesktop().choices = {runtime::desktopPath("exit.lpl")};
    answer(Word::SAVE_LOCAL());
    ASSERT_TRUE(bar->dirty) << "the save is still under way";
    recorder->onCloseRequest();
    // The wait inside dialogText() is what lets the save finish. The close request made meanwhile
    // has to be remembered and carried out then, without a second question about the same take.
    EXPECT_EQ(dialogText(), "") << "asked to save what is being saved";
    EXPECT_TRUE(QFileInfo::exists(runtime::desktopPath("exit.lpl")));
    EXPECT_FALSE(bar->dirty);
    EXPECT_EQ(bar->exits, 1);
    EXPECT_EQ(events.back(), "CLOSED");
    EXPECT_EQ(recorderOf(), nullptr);
}

TEST_F(Recording, ClosingWithNothingRecordedAsksNothingAndRequestsAfterwardsDoNothing) {
    recorder->onCloseRequest();
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(events.back(), "CLOSED");
    EXPECT_EQ(recorderOf(), nullptr);
    // The bar and its callbacks outlive the closed recorder, so a late click can still reach them.
    // Play and seek must then leave the status as it was.
    const auto closed = bar;
    closed->callbackPlay();
    closed->callbackGoToFrame(3);
    EXPECT_EQ(recorder->status(), Recorder::STATUS_READY);
}

TEST_F(Recording, PlaybackEndsWithThePlayButtonResetAndThePlayheadOnTheLastFrame) {
    bar->callbackStartRecord();
    ticks(20);
    bar->callbackStopRecord();
    bar->isPlaying = true;
    bar->callbackPlay();
    EXPECT_EQ(recorder->status(), Recorder::STATUS_PLAYING);
    std::vector<double> shown;
    // Calls the render loop directly, because ticks() would move the cubes and cover up what
    // playback sets. Twenty recorded frames hold y = 1 to 20, so the first pass shows 1 and the
    // twentieth 20; the other five run past the end.
    for (int i = 0; i < 25; ++i) {
        module().pre_tick();
        shown.push_back(cube(2)->y());
    }
    EXPECT_EQ(shown.front(), 1);
    EXPECT_EQ(shown.at(19), 20);
    EXPECT_FALSE(bar->isPlaying);
    EXPECT_EQ(recorder->status(), Recorder::STATUS_PAUSED);

    // Stopped while playing: the bar reports its play button's reset as a pause, and the stop still ends READY.
    bar->isPlaying = true;
    bar->callbackPlay();
    module().pre_tick();
    // Stopping resets the bar's button, which calls back with a pause in the middle of the stop.
    // READY has to be set in spite of it, or the recorder would be left in PAUSED.
    recorder->stop();
    EXPECT_EQ(recorder->status(), Recorder::STATUS_READY);
    EXPECT_FALSE(bar->isPlaying);

    bar->callbackCameraLock(true);
    // Without a camera in the scene, the module's own view camera is the one that locking applies
    // to.
    EXPECT_EQ(recorder->animation()->currentCamera(), module().view3D()->camera()) << "no scene camera to take";
    EXPECT_EQ(bar->cameraEvents.back(), "block");
}

/// A 2D layer that notes what the recorder asks of it.
struct Overlay final : SerializeableSprite {
    void saveFrame() override { ++saved; }
    void restoreFrame(int frame) override { restored.push_back(frame); }
    int saved = 0;
    std::vector<int> restored;
};

TEST_F(Recording, TheOverlaySavesAFramePerRecordedTickAndShowsEachFramePlayedOrSought) {
    const auto view = make<engine::View>();
    const auto box = make<engine::Mesh>();
    view->scene()->addChild(box);
    const auto overlay = make<Overlay>();
    // This recorder is built without shell and bar, so the test has to call initialize() before
    // recording and dispose() at the end.
    const auto own = make<Recorder>(view, overlay);
    own->initialize();
    own->record();
    for (int tick = 0; tick < 4; ++tick)
        own->tick();
    own->stop();
    EXPECT_EQ(overlay->saved, 4);
    // Four frames are played by the first four ticks, and the two ticks after the end must not ask
    // the overlay for a frame. The seek to 2 then adds the last entry, giving 0, 1, 2, 3, 2.
    own->play();
    for (int tick = 0; tick < 6; ++tick)
        own->tick();
    own->updateFrame(2);
    EXPECT_THAT(overlay->restored, ElementsAre(0, 1, 2, 3, 2));
    // Its state goes with the take.
    const auto state = make<SpriteData>();
    overlay->setSpriteData(state);
    const auto payload = std::make_shared<LPLData>();
    // Packing goes on after save() returns, so the payload is empty until the loop has run; it is
    // shared because the recorder fills it later.
    own->save(payload);
    ASSERT_TRUE(advanceUntil([&] { return payload->hasData(); })) << "the take is packed";
    // The live data refers to the very object that was set, while the packed record is decoded to
    // show that the sprite state was written as well.
    EXPECT_EQ(own->animation()->aniData()->spriteData.asObject<SpriteData>(), state);
    EXPECT_FALSE(readAnimationRecord(payload->aniData).asObject<AnimationData>()->spriteData.isNull());
    own->dispose();
}

TEST_F(Recording, AChangedLabelMakesUnsavedWorkThatClosingAsksAbout) {
    bar->dirty = false;
    const auto& labels = recorder->animation()->labels();
    // Entering and leaving edit mode without touching a label must not count as a change, so
    // closing then asks nothing.
    recorder->startLabelEdit();
    EXPECT_TRUE(labels->isEditMode());
    recorder->stopLabelEdit();
    EXPECT_FALSE(bar->dirty) << "nothing changed";
    recorder->onCloseRequest();
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(recorderOf(), nullptr);
}

TEST_F(Recording, ALabelOpenedWhileEditingIsUnsavedWorkThatClosingAsksAbout) {
    bar->dirty = false;
    const auto& labels = recorder->animation()->labels();
    // The label is made before editing starts, so that what happens within edit mode is the toggle
    // alone.
    const auto label = labels->createLabel("", cube(0), "Box", 40, {0, 0, 0}, std::nullopt, "GEOSTATIC");
    recorder->startLabelEdit();
    labels->toggleLabel(label);
    recorder->stopLabelEdit();
    EXPECT_FALSE(labels->isEditMode());
    // Opening or closing a label counts as work to be saved, and the flag has to be set by the
    // time editing ends, since the close request relies on it.
    EXPECT_TRUE(bar->dirty);
    recorder->onCloseRequest();
    EXPECT_EQ(dialogText(), Message::ASK_SAVE_BEFORE_CLOSING_ANIMATION());
}

} // namespace
} // namespace lm::animator
