/*
 * Drives a recorder bar with real clicks, key presses and a clock moved by hand, then reads the
 * widgets back to see what the bar made of them. The fixture builds one bar in either of two
 * variants and collects the frames it asks for, while callbacks and events go into the list of
 * things heard. Frames, subtitles and the camera lock are pushed in through the controller, and
 * the effect is checked on the buttons, the time display and the caption. Most moves are animated,
 * so a test has to advance the clock before it reads where something ended up.
 */
#include "model/events/lpl_event.h"
#include "platform/display/sprite.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/camera_buttons.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/panels/recorder/recorder_speed_control.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "player_fixture.h"

namespace lm::test {
namespace {

using player::LPLRecorderController;
using testing::ElementsAre;
using testing::IsEmpty;

/// A recorder bar on a view of the stage: the scene recorder's variant unless a test makes the editing one.
struct RecorderBar : PlayerFixture {
    // One flag picks the variant, and its negation goes in twice, so the two last arguments of the
    // controller are never mixed here. The second on the clock lets the bar settle before a test
    // measures or clicks it. Each call replaces the bar held by the fixture but does not destroy
    // the old one, so a test that needs both variants destroys the first itself.
    Ref<LPLRecorderController> make(bool editing) {
        bar = lm::make<LPLRecorderController>(true, view.get(), !editing, !editing);
        advance(1s);
        // Collects the frames that the bar itself asks to go to, which lets a test tell a request
        // by the bar from a playhead that was set from outside.
        bar->on(LPLEvent::GO_TO_FRAME, Owner::none(), [this](int frame) { frames.push_back(frame); });
        return bar;
    }
    player::RecorderUI& ui() { return *bar->ui(); }

    Ref<display::Sprite> view = show(lm::make<display::Sprite>());
    Ref<LPLRecorderController> bar;
    // Grows over the whole test and is never cleared, so an expectation on it covers everything
    // since the bar was made.
    std::vector<int> frames;
};

TEST_F(RecorderBar, EachVariantLinesUpItsOwnButtonsAndTheSliderSpansThem) {
    make(false);
    EXPECT_EQ(ui().rowNames().join(", "), "save, spacer, record, loop, play, time, back, forward, spacer, zoom out, "
                                          "zoom in, camera move, camera rotate, camera lock, spacer, exit");
    EXPECT_EQ(ui().timeTracker()->x(), ui().btnSave()->x());
    // The slider runs from the left edge of the first button to the right edge of the last. With
    // save at 10 and an exit button 50 wide at 700, it would be 700 + 50 - 10 = 740 wide.
    EXPECT_DOUBLE_EQ(ui().timeTracker()->width(), ui().btnExit()->x() + ui().btnExit()->width() - ui().btnSave()->x());
    EXPECT_FALSE(ui().btnSubtitle()->visible());
    bar->destroy();

    make(true);
    EXPECT_EQ(ui().rowNames().join(", "), "loop, play, time, back, forward, spacer, subtitle, label, spacer, zoom out, "
                                          "zoom in, camera move, camera rotate, camera lock, spacer, exit");
    // The editing row starts with loop instead of save, so the slider has to take its left edge
    // from the first button of its own variant.
    EXPECT_EQ(ui().timeTracker()->x(), ui().btnLoop()->x());
    EXPECT_FALSE(ui().btnRecord()->visible());
    // The bar stands on the bottom edge of a stage 720 high. One pixel of tolerance allows for
    // rounding at the end of the move.
    EXPECT_NEAR(ui().y(), 720 - ui().background()->height(), 1);
    saveShot("recorder-bar-editing");
}

TEST_F(RecorderBar, ANewBarWaitsForFramesAndShowsTheirTime) {
    make(false);
    EXPECT_EQ(ui().timeDisplay()->text(), "00:00:000");
    // Without a frame count there is nothing to play, step through or label, so these stay
    // disabled until setTotalFrames is called.
    for (const auto& button : {ui().btnPlay(), ui().btnLoop(), ui().btnBackward(), ui().btnForward(), ui().btnSave(),
                               ui().btnLabel(), ui().btnSubtitle()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(ui().timeTracker()->isEnabled());

    bar->setTotalFrames(1830);
    EXPECT_TRUE(ui().btnPlay()->isEnabled());
    // The playhead is still at the start, so only the way forward is open.
    EXPECT_FALSE(ui().btnBackward()->isEnabled());
    EXPECT_TRUE(ui().btnForward()->isEnabled());
    // The display counts 30 frames to the second: frame 45 is 1.5 seconds, and frame 1830 is 61
    // seconds, shown as one minute and one second.
    const std::pair<int, const char*> cases[] = {{45, "00:01:500"}, {1830, "01:01:000"}};
    for (const auto& [frame, shown] : cases) {
        bar->setPlayHead(frame);
        EXPECT_EQ(ui().timeDisplay()->text(), shown);
    }
    // The loop left the playhead on 1830, the total, so there is no frame left to step to.
    EXPECT_FALSE(ui().btnForward()->isEnabled());
    // Setting the playhead from outside must not be reported as a request, or an owner that
    // answers GO_TO_FRAME by setting the playhead would be called back for its own change.
    EXPECT_THAT(frames, IsEmpty());
}

// Recording switches the playback camera lock off and disables its button, and the end of a
// recording restores both. The first half ends the recording from inside the start callback, the
// earliest moment possible, and the lock must still come back. The second half runs a normal
// recording, to show that the lock really is taken away in between.
TEST_F(RecorderBar, CallingARecordingOffBeforeItBeganGivesTheLockBack) {
    make(false);
    bar->setTotalFrames(300);
    bar->setPlaybackCameraLocked(true);
    bar->callbackStartRecord = {Owner::none(), [this] {
                                    // As the scene recorder does before it asks whether to record over the old one.
                                    bar->setIsRecording(false);
                                }};
    click(ui().btnRecord());
    advance(100ms);
    EXPECT_FALSE(bar->isRecording());
    EXPECT_TRUE(ui().btnCameraLock()->isEnabled());
    EXPECT_TRUE(bar->isPlaybackCameraLocked());

    // With no callback set, the click starts the recording with nobody to call it off.
    bar->callbackStartRecord = nullptr;
    click(ui().btnRecord());
    EXPECT_TRUE(bar->isRecording());
    EXPECT_FALSE(ui().btnCameraLock()->isEnabled());
    EXPECT_FALSE(bar->isPlaybackCameraLocked());
    EXPECT_TRUE(ui().btnPauseRecording()->isBlinking());
    // Stopping restores the lock that was set before the recording, not a default: it was set to
    // true at the top of the test.
    click(ui().btnStopRecording());
    EXPECT_TRUE(bar->isPlaybackCameraLocked());
    EXPECT_TRUE(ui().btnCameraLock()->isEnabled());
    EXPECT_THAT(bar->subtitles(), IsEmpty());
}

TEST_F(RecorderBar, SpaceTogglesPlayUnlessTheSubtitleEditorTakesTheText) {
    make(true);
    bar->setTotalFrames(300);
    bar->callbackPlay = note("play");
    bar->callbackPause = note("pause");
    // Two presses of the same key give play and then pause, so the bar keeps track of whether it
    // is playing.
    press(Key::Space);
    press(Key::Space);
    EXPECT_THAT(takeHeard(), ElementsAre("play", "pause"));

    click(ui().btnSubtitle());
    advance(1s);
    ASSERT_TRUE(ui().subtitleEditor()->isOpen());
    ui().subtitleEditor()->setFocus();
    // The text holds a space on purpose. It has to land in the input and must neither start
    // playback nor close the editor.
    type("a b");
    EXPECT_THAT(takeHeard(), IsEmpty());
    EXPECT_TRUE(ui().subtitleEditor()->isOpen());
    EXPECT_EQ(ui().subtitleEditor()->inputText(), "a b");
}

TEST_F(RecorderBar, DeletingTheSubtitleAtThePlayheadTakesItsCaptionAndFreesItsRoom) {
    make(true);
    bar->setTotalFrames(60);
    // The two captions cover frames 0 to 29 and 36 to 59 of 60. Frame 10 lies inside the first
    // one, so a new subtitle has no room there until that one is gone.
    bar->setSubtitles(std::make_shared<player::SubtitleList>(player::SubtitleList{
        lm::make<animator::Subtitle>("Gone", 0, 29), lm::make<animator::Subtitle>("Kept", 36, 59)}));
    bar->setPlayHead(10);
    advance(1s);
    // Held as a reference across the deletion, so the later checks read the same renderer and not
    // a new one.
    const auto& caption = *ui().subtitleRenderer();
    ASSERT_EQ(caption.textField().text(), "Gone");
    EXPECT_FALSE(ui().btnSubtitle()->isEnabled()) << "no room at the playhead";

    const auto& track = *ui().subtitlesTimeline();
    // Index 0 is the caption that starts at frame 0. A click on its bar in the timeline opens the
    // editor for it.
    click(*track.itemOf(track.subtitles()[0].get())->bar());
    advance(1s);
    ASSERT_TRUE(ui().subtitleEditor()->isOpen());
    click(*ui().subtitleEditor()->deleteButton());
    advance(1s);
    // The text may stay in a hidden field, so the check fails only if the old caption is both
    // visible and unchanged.
    EXPECT_FALSE(caption.visible() && caption.textField().text() == "Gone");
    EXPECT_EQ(caption.actualSubtitle(), nullptr);
    // The button has to be worked out again when the list changes. If only a playhead move did
    // that, it would stay disabled although frames 0 to 35 are now free.
    EXPECT_TRUE(ui().btnSubtitle()->isEnabled()) << "without moving the playhead";
}

TEST_F(RecorderBar, ExitSlidesOutFirstUnlessTheOwnerDecides) {
    make(true);
    // While this callback is set, the exit button only asks: the bar stays alive and the owner
    // decides when it goes.
    bar->callbackExitRequest = note("asked");
    click(ui().btnExit());
    EXPECT_THAT(takeHeard(), ElementsAre("asked"));
    EXPECT_FALSE(bar->isDestroyed());

    bar->callbackExitRequest = nullptr;
    bar->callbackExit = note("gone");
    bar->on(LPLEvent::EXIT, Owner::none(), [this] { heard << "exit"; });
    click(ui().btnExit());
    advance(1s);
    // The event goes out before the callback, so listeners on the bar hear of the exit before the
    // owner is told that it is gone.
    EXPECT_THAT(takeHeard(), ElementsAre("exit", "gone"));
    EXPECT_TRUE(bar->isDestroyed());
    // The bar must leave nothing behind on the view it was given.
    EXPECT_FALSE(view->numChildren());
}

TEST_F(RecorderBar, AResizeDuringAMoveEndsItWhereTheNewSizePutsTheBar) {
    make(false);
    int hidden = 0;
    ui().hide({Owner::none(), [&] { ++hidden; }});
    // Three frames are enough to start the move but not to finish it, so the resize falls in the
    // middle.
    advanceFrames(3);
    resize(1024, 700);
    advance(1s);
    // Hidden means that the top of the bar lies on the bottom edge of the stage, which is 700
    // after the resize. A move that kept its first target would stop at the old height.
    EXPECT_EQ(ui().y(), 700);
    // The callback has to run although the move was cut short, and just once: neither lost nor
    // repeated by a second move.
    EXPECT_EQ(hidden, 1);
    ui().show();
    advanceFrames(3);
    resize(1600, 1000);
    advance(1s);
    // Moves end on whole pixels.
    EXPECT_NEAR(ui().y(), 1000 - ui().background()->height(), 0.5);
}

TEST_F(RecorderBar, HoldingBackStepsUntilTheStartAndStopsWithTheBar) {
    make(true);
    bar->setTotalFrames(300);
    bar->setPlayHead(20);
    mouseDown(centreOf(*ui().btnBackward()));
    advance(560ms);
    // One press that is held gives four steps in 560 ms, each a single frame down from 20.
    EXPECT_THAT(frames, ElementsAre(19, 18, 17, 16));
    // The mouse is still down and frame 16 is far from the start, so only the end of the bar can
    // stop the steps. A repeat timer that outlived it would add frames during the next second.
    bar->destroy();
    advance(1s);
    EXPECT_EQ(frames.size(), 4u);
}

/// How far apart two colours are, channel by channel at most.
int distance(Rgb a, Rgb b) {
    // Takes the largest difference of the three channels, not their sum. For 0x102030 and 0x10A030
    // only green differs, by 160 - 32 = 128, so the result is 128.
    int most = 0;
    for (const int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

TEST_F(RecorderBar, TheCameraLockShowsItsInkOnEachOfItsSkins) {
    // The recorder's skins are dark or blue, where the player's dark and blue icons would not show: its lock is white
    // in all six looks.
    make(true);
    auto& lock = *ui().btnCameraLock();
    for (const bool locked : {false, true}) {
        bar->setPlaybackCameraLocked(locked);
        for (const bool selected : {false, true})
            for (const auto state : {kit::ButtonState::Up, kit::ButtonState::Hover, kit::ButtonState::Down}) {
                lock.setIsSelected(selected);
                lock.setCurrentState(state);
                // Gives the new state time to be drawn before the picture is taken.
                advanceFrames(2);
                const QImage shot = capture();
                const QRect area = lock.boundsIn(nullptr).toRect();
                // Samples the skin six pixels in from the corner, past the edge of the button and
                // away from the icon in its middle.
                const Rgb skin = colorOf(shot, area.left() + 6, area.top() + 6);
                int ink = 0;
                for (int y = area.top(); y < area.bottom(); ++y)
                    for (int x = area.left(); x < area.right(); ++x)
                        ink += distance(colorOf(shot, x, y), skin) > 120;
                // More than one pixel in forty has to stand out from the skin by over 120 in some
                // channel. On a button of 60 by 40 that is more than 60 pixels, which a faint icon
                // or stray edge pixels would not reach.
                EXPECT_GT(ink, area.width() * area.height() / 40)
                    << (locked ? "locked " : "unlocked ") << (selected ? "selected " : "")
                    << kit::stateName(state).toStdString() << " on " << std::hex << skin;
            }
    }
}

} // namespace
} // namespace lm::test
