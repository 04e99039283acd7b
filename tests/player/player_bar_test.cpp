/*
 * Drives a player bar with simulated clicks, keys and time, and checks the frames, events and
 * callbacks that come out of it, along with the layout and visibility of its parts. The fixture
 * collects named events and callbacks in one list as they arrive, and frame jumps in another, so a
 * test can check order as well as content. Its listeners are attached after the bar is set up,
 * which keeps the setup out of both lists. The bar and its slides panel move over time, so tests
 * advance the clock before they read where things ended.
 */
#include "animator/records/lesson_bounds.h"
#include "controls/text/lm_input.h"
#include "controls/widgets/ui_layout_group.h"
#include "dialogs/feedback/mini_counter.h"
#include "foundation/designpatterns/notification_center.h"
#include "model/events/lpl_event.h"
#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/bar/time_tracker.h"
#include "player/buttons/camera_buttons.h"
#include "player/buttons/player_button.h"
#include "player/buttons/player_speed_control.h"
#include "player/buttons/player_time_display.h"
#include "player_fixture.h"

namespace lm::test {
namespace {

using player::LPLPlayerController;
using testing::ElementsAre;
using testing::IsEmpty;

/// A player bar of an animated lesson of 300 frames on a view of the stage, enabled as the switch leaves it.
struct PlayerBar : PlayerFixture {
    PlayerBar() {
        controller->setTotalFrames(300);
        controller->setEnabledUI(true);
        advance(1s);
        for (const auto& type :
             {LPLEvent::START_PLAY, LPLEvent::PAUSE_PLAYBACK, LPLEvent::START_LABEL_MODE, LPLEvent::END_LABEL_MODE})
            controller->on(type, Owner::none(), [this, type] { heard << QString::fromUtf8(type.name); });
        controller->on(LPLEvent::GO_TO_FRAME, Owner::none(), [this](int frame) { frames.push_back(frame); });
        controller->callbackPlay = note("play");
        controller->callbackPause = note("pause");
    }

    player::PlayerUI& bar() { return *controller->ui(); }

    // Must stay above the controller: members are initialised in the order of declaration, and the
    // controller is made from this view.
    Ref<display::Sprite> view = show(make<display::Sprite>());
    Ref<LPLPlayerController> controller = make<LPLPlayerController>(view.get());
    std::vector<int> frames;
};

TEST_F(PlayerBar, TheTimeDisplayFollowsThePlayheadAtThirtyFramesASecond) {
    // Minutes, seconds and milliseconds at 30 frames a second: 45 frames are 1 s and 15 frames, or
    // 500 ms; 2250 are 75 s. 108000 frames are a full hour, which the display has no place for, so
    // it reads zero again.
    const std::pair<int, const char*> cases[] = {{45, "00:01:500"}, {2250, "01:15:000"}, {30 * 3600, "00:00:000"}};
    controller->setTotalFrames(200000);
    for (const auto& [frame, shown] : cases) {
        controller->setPlayHead(frame);
        EXPECT_EQ(bar().timeDisplay()->text(), shown) << frame;
    }
    // The tracker holds the playhead as a share of the total, here 0.54. Setting the playhead from
    // code reports no GO_TO_FRAME.
    EXPECT_DOUBLE_EQ(bar().timeTracker()->value(), 30.0 * 3600 / 200000);
    EXPECT_THAT(frames, IsEmpty());
}

TEST_F(PlayerBar, HoldingForwardStepsAtOnceAfterHalfASecondAndThenEvery30Milliseconds) {
    controller->setPlayHead(290);
    mouseDown(centreOf(*bar().btnForward()));
    EXPECT_THAT(frames, ElementsAre(291));
    advance(499ms);
    EXPECT_THAT(frames, ElementsAre(291));
    advance(1ms);
    // From 291 the hold gives 292 at 500 ms, 293 at 530 and 294 at 560.
    advance(60ms);
    EXPECT_THAT(frames, ElementsAre(291, 292, 293, 294));
    // The six frames left need 180 ms, so within this second the playhead reaches the last frame
    // and the stepping ends by itself, with the mouse still down.
    advance(1s);
    EXPECT_EQ(controller->playHead(), 300);
    EXPECT_FALSE(controller->isStepping());
    mouseUp(centreOf(*bar().btnForward()));

    frames.clear();
    mouseDown(centreOf(*bar().btnBackward()));
    mouseUp(centreOf(*bar().btnBackward()));
    advance(1s);
    EXPECT_THAT(frames, ElementsAre(299));
}

TEST_F(PlayerBar, AStepButtonHeldWhenTheBarGoesStepsNoMore) {
    mouseDown(centreOf(*bar().btnForward()));
    advance(600ms);
    EXPECT_TRUE(controller->isStepping());
    controller->destroy();
    // Cleared after the bar is destroyed, so a step found below could only come from a timer that
    // outlived it.
    frames.clear();
    advance(1s);
    EXPECT_THAT(frames, IsEmpty());
    EXPECT_FALSE(controller->isStepping());
}

TEST_F(PlayerBar, SpacePlaysAndPausesButNotWhileTextIsTyped) {
    press(Key::Space);
    press(Key::Space);
    EXPECT_THAT(takeHeard(), ElementsAre("play", "lpl_start_play", "pause", "lpl_pause_playback"));

    const auto input = show(make<LMInput>());
    input->validate();
    input->setFocus();
    press(Key::Space);
    EXPECT_THAT(takeHeard(), IsEmpty());
    EXPECT_FALSE(controller->isPlaying());
}

TEST_F(PlayerBar, AStillSceneHasNoPlaybackAndZeroFramesDisableIt) {
    struct Case {
        int frames;
        bool playback, playEnabled;
    };
    // Three frames are the fewest that count as playback. With two the playback group is hidden
    // while play, loop and labels are enabled; with none these are disabled too.
    for (const auto& [total, playback, playEnabled] :
         {Case{0, false, false}, Case{2, false, true}, Case{3, true, true}}) {
        controller->setTotalFrames(total);
        EXPECT_EQ(bar().playerButtonsGroup()->visible(), playback) << total;
        EXPECT_EQ(bar().timeTracker()->visible(), playback) << total;
        EXPECT_EQ(bar().btnAddLabels()->visible(), !playback) << total;
        EXPECT_EQ(bar().btnCameraReset()->visible(), !playback) << total;
        EXPECT_EQ(bar().btnEdit()->visible(), playback) << total;
        EXPECT_EQ(bar().shadow()->visible(), !playback) << total;
        for (const auto& button : {bar().btnPlay(), bar().btnLoop(), bar().btnLabels()})
            EXPECT_EQ(button->isEnabled(), playEnabled) << total;
    }
}

TEST_F(PlayerBar, ScrubbingToTheEndReachesTheLastFrameAndIsReportedBeforeTheCallback) {
    controller->callbackGoToFrame = {Owner::none(), [this](int frame) { heard << QString::number(frame); }};
    controller->on(LPLEvent::GO_TO_FRAME, Owner::none(), [this](int) { heard << "event"; });
    const auto& tracker = *bar().timeTracker();
    // One pixel short of the right edge, so the value can fall just below 1. The frame is then cut
    // down to a whole number: 0.995 of 300 is 298.5, so 298.
    const QPointF end = tracker.localToGlobal({tracker.width() - 1, tracker.height() / 2});
    click(end);
    EXPECT_EQ(controller->playHead(), int(300 * tracker.value()));
    EXPECT_GE(controller->playHead(), 298);
    EXPECT_THAT(takeHeard(), ElementsAre("event", QString::number(controller->playHead())));
}

TEST_F(PlayerBar, AFrameCountTurnsTheLabelsOnAndAnAddedLabelMarksTheLessonChanged) {
    controller->setLabelVisibleEnabled(false);
    takeHeard();
    // The count is already 300; setting it again still turns the labels on. Anything heard from
    // turning them off was dropped by takeHeard, which leaves the start alone in the list.
    controller->setTotalFrames(300);
    EXPECT_TRUE(controller->isLabelVisibleEnabled());
    EXPECT_THAT(takeHeard(), ElementsAre("lpl_start_label_mode"));

    EXPECT_FALSE(controller->isDirty());
    controller->setTotalFrames(1);
    click(bar().btnAddLabels());
    EXPECT_TRUE(controller->isDirty());
    controller->setLabelVisibleEnabled(false);
    EXPECT_FALSE(controller->isAddLabelModeEnabled());
}

TEST_F(PlayerBar, TheSpeedAndTheLoopReachTheirCallbacks) {
    std::vector<double> speeds;
    controller->callbackSpeedChange = {Owner::none(), [&](double speed) { speeds.push_back(speed); }};
    controller->setSpeed(3);
    click(bar().speedController()->btnFaster());
    click(bar().speedController()->btnFaster());
    // The first entry is setSpeed itself, which calls back just as the two clicks do; setLoop
    // below stays silent and leaves the callback to the click.
    EXPECT_THAT(speeds, ElementsAre(3, 6, 8));
    EXPECT_EQ(controller->speed(), 8);

    std::vector<bool> loops;
    controller->callbackSetLoop = {Owner::none(), [&](bool loop) { loops.push_back(loop); }};
    controller->setLoop(true);
    EXPECT_THAT(loops, IsEmpty());
    click(bar().btnLoop());
    advance(10ms);
    EXPECT_THAT(loops, ElementsAre(false));
}

TEST_F(PlayerBar, TheEditButtonSlidesTheBarAwayAndThenHandsOverItsState) {
    controller->setPlaybackCameraLocked(true);
    controller->callbackSwitchToEditMode = note("edit");
    Ref<Object> state;
    controller->on(LPLEvent::SWITCH_TO_EDIT_MODE, Owner::none(), [&](const Ref<Object>& given) { state = given; });
    click(bar().btnEdit());
    // Nothing is handed over at the click: callback and state come once the bar has slid away, and
    // after the wait the controller is destroyed and its view empty.
    EXPECT_THAT(heard, IsEmpty());
    advance(1s);
    EXPECT_THAT(heard, ElementsAre("edit"));
    const auto saved = as<player::PlayerControllerState>(state);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isPlaybackCameraLocked);
    EXPECT_TRUE(saved->isUIEnabled);
    EXPECT_TRUE(controller->isDestroyed());
    EXPECT_FALSE(view->numChildren());
}

TEST_F(PlayerBar, StandsAtTheBottomAtEitherSizeAndKeepsItsRowsApartWhenNarrow) {
    for (const auto& size : {QSize(1920, 1080), QSize(1024, 700), QSize(700, 700)}) {
        resize(size.width(), size.height());
        advance(1s);
        EXPECT_EQ(bar().y(), size.height() - bar().background()->height());
        EXPECT_EQ(running().bottomBarHeight(), bar().background()->height());
        saveShot(QString("player-bar-%1x%2").arg(size.width()).arg(size.height()));
    }
    // Holds for the last size of the loop, 700 wide, so that size must stay last. The right-hand
    // group then stands below the playback buttons; back at 1920 the bar leaves this layout
    // without any wait.
    EXPECT_TRUE(bar().isCentred());
    EXPECT_GT(bar().rightButtonsGroup()->y(), bar().playerButtonsGroup()->y());
    resize(1920, 1080);
    EXPECT_FALSE(bar().isCentred());
}

/// A move lasts long enough for the window to change meanwhile: the bar must end where the new size puts it.
TEST_F(PlayerBar, AResizeDuringAMoveEndsItWhereTheNewSizePutsTheBar) {
    int hidden = 0, shown = 0;
    bar().hide({Owner::none(), [&] { ++hidden; }});
    // A few frames put the move under way, so the resize falls in the middle of it; the counters
    // show at the end that each callback ran exactly once.
    advanceFrames(3);
    resize(1024, 700);
    advance(1s);
    EXPECT_EQ(bar().y(), bar().hiddenY());
    bar().toggleState({Owner::none(), [&] { ++shown; }});
    advanceFrames(3);
    ASSERT_TRUE(bar().isMoving());
    resize(1600, 1000);
    advance(1s);
    EXPECT_EQ(bar().y(), 1000 - bar().background()->height());
    EXPECT_EQ(running().bottomBarHeight(), bar().background()->height());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);
}

struct SlidesPanel : PlayerBar {
    SlidesPanel() {
        controller->setSlides(std::make_shared<player::SlideList>());
        controller->setPlaybackCameraLocked(true);
    }
    void openByNotification(int index) {
        NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, index);
        advance(2s);
    }
};

TEST_F(SlidesPanel, ASecondOpeningKeepsWhatTheFirstNotedAndTheCloseGivesItBack) {
    controller->setPauseButton();
    openByNotification(-1);
    ASSERT_TRUE(controller->isSlideBuilderOpen());
    EXPECT_FALSE(controller->isPlaying());
    EXPECT_FALSE(controller->isPlaybackCameraLocked());
    EXPECT_FALSE(bar().btnCameraLock()->isEnabled());
    // The first opening noted the locked camera and then unlocked it. Had the second taken its own
    // note, it would keep the unlocked state and the close would give back the wrong one.
    openByNotification(0);
    EXPECT_TRUE(controller->isSlideBuilderOpen());

    click(bar().btnSlides());
    advance(2s);
    EXPECT_FALSE(controller->isSlideBuilderOpen());
    EXPECT_TRUE(controller->isPlaybackCameraLocked());
    EXPECT_TRUE(bar().btnCameraLock()->isEnabled());
    EXPECT_TRUE(bar().btnPlay()->isEnabled());
}

TEST_F(SlidesPanel, APanelTakenAwayFromOutsideGivesBackTheLockAndTheButtons) {
    openByNotification(-1);
    ASSERT_TRUE(controller->isSlideBuilderOpen());
    controller->disposeSlidesBuilder();
    advance(2s);
    EXPECT_FALSE(controller->ui()->slidesPanel());
    EXPECT_TRUE(controller->isPlaybackCameraLocked());
    EXPECT_TRUE(bar().btnCameraLock()->isEnabled());
    EXPECT_TRUE(bar().btnPlay()->isEnabled());
    EXPECT_TRUE(bar().playerButtonsGroup()->visible());
}

/// From one slide to the most that a lesson holds, the count stands whole on its badge, over the icon's corner, within
/// the bar and clear of the button beside it, at every size of the window.
TEST_F(SlidesPanel, TheSlideCountReadsWholeOnTheIconsCornerAtEverySize) {
    openByNotification(-1);
    const auto& counter = *bar().slidesCounter();
    for (const auto& size : {QSize(1920, 1080), QSize(1024, 700), QSize(700, 700)}) {
        resize(size.width(), size.height());
        advance(1s);
        const QRectF icon = bar().btnSlides()->currentIcon()->boundsIn(nullptr);
        const QRectF next = bar().btnPlaySlides()->currentIcon()->boundsIn(nullptr);
        // Starts over for each window size and grows with the counts, which therefore have to stay
        // in ascending order.
        double narrowest = 0;
        for (const int count : {1, 9, 12, 100, 1615, int(animator::LessonBounds::MaxSlides)}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", " << count);
            bar().setNumSlides(count);
            advanceFrames();
            EXPECT_THAT(visibleTexts(counter), ElementsAre(QString::number(count)));
            // The badge knows its bounds within the counter; adding the counter's place on the
            // stage makes them comparable with the icons' bounds.
            const QRectF badge = counter.badgeBounds().translated(counter.localToGlobal({}));
            EXPECT_GE(badge.width(), narrowest) << "as wide as the number";
            narrowest = badge.width();
            // One pixel in from the corner, left and down: a corner at (200, 50) is tested at
            // (199, 51).
            EXPECT_TRUE(badge.contains(icon.topRight() + QPointF(-1, 1))) << "over the corner of the frame";
            EXPECT_LT(badge.right(), next.left());
            EXPECT_GE(badge.top(), bar().y());
        }
        saveShot(QString("slide-count-%1x%2").arg(size.width()).arg(size.height()));
    }
}

} // namespace
} // namespace lm::test
