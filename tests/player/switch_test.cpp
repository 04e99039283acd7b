/*
 * Swaps a player bar and a recorder bar over one sprite by clicking the bars' own buttons and
 * posting notifications, then reads the state back through the switch and through the bar on show.
 * `toRecorder()` and `toPlayer()` do the swapping; the controller of the bar that left is then
 * null, so a bar or button has to be fetched anew after each swap. Host callbacks add words to the
 * fixture's `heard` list or push into locals, and the expectations compare these in order. Time
 * moves by `advance()`, which lets a swap finish before anything is checked.
 */
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/sprite.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/buttons/player_button.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "player/switch/player_recorder_controller.h"
#include "player_fixture.h"

namespace lm::test {
namespace {

using player::PlayerRecorderController;
using testing::ElementsAre;
using testing::IsEmpty;

/// The switch of a lesson of 300 frames, with the player first, as the lesson module's main view makes it.
struct Switch : PlayerFixture {
    Switch() {
        bars->setTotalFrames(300);
        advance(1s);
    }
    // Dereferences the player's controller, so it can be called only while the player bar shows;
    // `recorderBar()` has the same condition the other way round.
    player::PlayerUI& playerBar() { return *bars->playerController()->ui(); }
    player::RecorderUI& recorderBar() { return *bars->recorderController()->ui(); }
    void toRecorder() {
        click(playerBar().btnEdit());
        advance(1s);
        // A failed ASSERT leaves this helper only: the test that called it goes on with its next
        // line.
        ASSERT_TRUE(bars->recorderController());
    }
    void toPlayer() {
        click(recorderBar().btnExit());
        advance(1s);
        ASSERT_TRUE(bars->playerController());
    }

    // Declared before `bars`, because members are initialised in the order of declaration and the
    // switch is built on `*view`.
    Ref<display::Sprite> view = show(make<display::Sprite>());
    Ref<PlayerRecorderController> bars = make<PlayerRecorderController>(*view, true, false);
};

TEST_F(Switch, WhatThePlayerShowedComesBackAfterTheRecorder) {
    bars->callbackPlay = note("play");
    bars->callbackPause = note("pause");
    bars->setPlayHead(120);
    bars->playerController()->setSpeed(4);
    bars->playerController()->setLoop(true);
    bars->setPlaybackCameraLocked(true);
    // Showing the pause button means that the lesson plays: both bars report `isPlaying()` after
    // it. It accounts for the first "play" in the list at the end, and the two bars that follow
    // for one each.
    bars->setPauseButton();
    bars->setDirty(true);
    bars->playerController()->setLabelVisibleEnabled(true);

    toRecorder();
    EXPECT_EQ(bars->playHead(), 120);
    EXPECT_EQ(bars->speed(), 4);
    EXPECT_TRUE(bars->loop());
    EXPECT_TRUE(bars->isPlaybackCameraLocked());
    EXPECT_TRUE(bars->recorderController()->isPlaying());
    // Visible labels on the player become label editing on the recorder, and turn back into plain
    // visible labels on the return.
    EXPECT_TRUE(bars->recorderController()->isLabelEditMode());
    EXPECT_TRUE(bars->isDirty());
    EXPECT_FALSE(bars->playerController());

    toPlayer();
    EXPECT_EQ(bars->playHead(), 120);
    EXPECT_EQ(bars->speed(), 4);
    EXPECT_TRUE(bars->loop());
    EXPECT_TRUE(bars->isPlaybackCameraLocked());
    EXPECT_TRUE(bars->playerController()->isPlaying());
    EXPECT_TRUE(bars->isLabelVisibleMode());
    EXPECT_TRUE(bars->isDirty());
    EXPECT_FALSE(bars->recorderController());
    // One child, not two: the bar that left is taken out of the view, not hidden under the new
    // one.
    EXPECT_EQ(view->numChildren(), 1);
    // The bar that goes does not pause: each new one plays on as the old one did.
    EXPECT_THAT(heard, ElementsAre("play", "play", "play"));
}

/// The display tool asks on the stage whether the labels are on before it saves or restores; the answer, and what the
/// host is told to show, is what the label button of the bar shown says. The editing bar has one label button, which
/// shows the labels for editing and takes them away again, and follows a restored state as the player's toggle does.
TEST_F(Switch, TheLabelModeIsWhatTheLabelButtonOfTheBarShownSays) {
    std::optional<bool> answer;
    stage().on(EventType<bool>{"__top_secret_informing_LabelMode__"}, Owner::none(), [&](bool on) { answer = on; });
    // Emptied before each question, so an old answer cannot pass for a new one. The answer is read
    // straight after the dispatch, so the reply has to come within that call; no reply gives an
    // empty optional, which equals neither true nor false.
    const auto ask = [&] {
        answer.reset();
        stage().dispatch(EventType<>{"__top_secret_informLabelMode__"});
        return answer;
    };
    bars->callbackShowLabels = note("show");
    bars->callbackHideLabels = note("hide");
    bars->callbackStartAddLabelMode = note("edit");
    bars->callbackEndAddLabelMode = note("end");
    EXPECT_EQ(ask(), true) << "a lesson's labels show when it comes";

    toRecorder();
    EXPECT_EQ(ask(), true);
    EXPECT_TRUE(bars->isLabelVisibleMode() && bars->isLabelEditMode());
    // Drops what the host heard while the bars were swapped, so the lists below hold only the
    // effects of the click and of the notification.
    heard.clear();
    click(recorderBar().btnLabel());
    EXPECT_EQ(ask(), false);
    EXPECT_FALSE(bars->isLabelVisibleMode() || bars->isLabelEditMode());
    EXPECT_THAT(heard, ElementsAre("end", "hide"));
    NotificationCenter::dispatchEvent({}, NotificationCenter::LBLEVT___SHOW_LABELS);
    EXPECT_EQ(ask(), true);
    // The list still holds the first two words. The order is mirrored: editing ends before the
    // labels hide, and the labels show before editing starts.
    EXPECT_THAT(heard, ElementsAre("end", "hide", "show", "edit"));

    toPlayer();
    EXPECT_EQ(ask(), true);
    EXPECT_TRUE(bars->isLabelVisibleMode());
    EXPECT_FALSE(bars->isLabelEditMode());
}

TEST_F(Switch, SubtitlesMadeInTheRecorderAreThePlayersAndMarkTheLessonChanged) {
    toRecorder();
    bars->setPlayHead(30);
    click(recorderBar().btnSubtitle());
    advance(1s);
    ASSERT_EQ(bars->subtitles().size(), 1u);
    EXPECT_TRUE(bars->isDirty());

    // Cleared by hand after the subtitle set it, so the last check tells whether handing the
    // subtitles to the player marks the lesson changed by itself.
    bars->setDirty(false);
    toPlayer();
    EXPECT_EQ(bars->subtitles().size(), 1u);
    EXPECT_TRUE(bars->playerController()->hasSubtitles());
    EXPECT_FALSE(bars->isDirty());
}

TEST_F(Switch, TheHostsCallbacksAreLookedUpWhenTheBarActs) {
    toRecorder();
    std::vector<int> frames;
    // Set when the recorder bar already exists: a bar that had copied the callbacks when it was
    // made would never call this one.
    bars->callbackGoToFrame = {Owner::none(), [&](int frame) { frames.push_back(frame); }};
    bars->setPlayHead(10);
    // Pressed and released with no time between, the button makes one step: from frame 10 to 11.
    mouseDown(centreOf(*recorderBar().btnForward()));
    mouseUp(centreOf(*recorderBar().btnForward()));
    EXPECT_THAT(frames, ElementsAre(11));

    toPlayer();
    // With true the play head moves and the host is not told, so 200 is missing from `frames`;
    // with false the host gets the frame, here 150.
    bars->updatePlayhead(200, true);
    EXPECT_EQ(bars->playHead(), 200);
    bars->updatePlayhead(150, false);
    EXPECT_THAT(frames, ElementsAre(11, 150));
}

TEST_F(Switch, ScreenshotsAndTheDrawingToolsHideTheBar) {
    const auto post = [](const Notification& type) { NotificationCenter::dispatchEvent({}, type); };
    // The bar has two separate reasons to hide and returns when neither is left. In the first
    // round the picture ends while the tools are open, so it stays hidden. In the second the tools
    // close while a picture is being taken, and only the end of the picture brings it back.
    post(NotificationCenter::ON_OPENING_DRAWING_TOOLS);
    EXPECT_FALSE(playerBar().visible());
    post(NotificationCenter::ON_SCREENSHOT_START);
    post(NotificationCenter::ON_SCREENSHOT_END);
    EXPECT_FALSE(playerBar().visible()) << "a picture taken over the drawing tools leaves the bar under them";

    post(NotificationCenter::ON_SCREENSHOT_START);
    post(NotificationCenter::ON_CLOSING_DRAWING_TOOLS);
    EXPECT_FALSE(playerBar().visible()) << "the picture is still being taken";
    post(NotificationCenter::ON_SCREENSHOT_END);
    EXPECT_TRUE(playerBar().visible());

    // Hiding belongs to the switch, not to one bar, so the recorder made next must come up hidden
    // too. The player is left through its controller, as its button is hidden with the bar.
    bars->setShowUI(false);
    bars->playerController()->exit();
    advance(1s);
    ASSERT_TRUE(bars->recorderController());
    EXPECT_FALSE(bars->recorderController()->ui()->visible());
}

TEST_F(Switch, SlidesAreHandedOutAsCopiesAndEachModeCallbackOnce) {
    bars->setSlides(lessons::IPlayerRecorderController::Slides{make<animator::SlideData>()});
    const auto first = bars->slides(), second = bars->slides();
    ASSERT_EQ(first.size(), 1u);
    // Two pointers for the same slide: each call makes its own copies.
    EXPECT_NE(first[0], second[0]);
    // An empty optional means that no slides were brought, and the present ones stay. An empty
    // list is something else: it gives a lesson with no slides, as `SwitchWithSlides` uses it.
    bars->setSlides(std::optional<lessons::IPlayerRecorderController::Slides>{});
    EXPECT_EQ(bars->slides().size(), 1u);

    int calls = 0;
    const Callback<QString> callback{Owner::none(), [&] { ++calls; }};
    bars->addCallbackSlidePanelModeChange(callback);
    // The same callback added again is not kept twice, hence one call for one change of mode.
    bars->addCallbackSlidePanelModeChange(callback);
    bars->playerController()->callbackSlidesPanelModeChange("slideEditModeDrag");
    EXPECT_EQ(calls, 1);
}

/// The switch of a lesson without slides, its slides panel opened, which makes the lesson's first slide.
struct SwitchWithSlides : Switch {
    SwitchWithSlides() {
        bars->setSlides(lessons::IPlayerRecorderController::Slides{});
        NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
        // The panel makes its first slide over some time, so the fixture polls for the name
        // instead of expecting it at once.
        EXPECT_TRUE(advanceUntil([this] { return slideNames().size() == 1; }, 5s));
        advance(1s);
    }
    player::ISlidesPanel& panel() { return *playerBar().slidesPanel(); }
    QStringList slideNames() {
        QStringList names;
        // Gives an empty list while there is no panel or the panel has no slides yet, so it can be
        // polled from the start.
        if (const auto panel = playerBar().slidesPanel(); panel && panel->slides())
            for (const auto& slide : *panel->slides())
                names << slide->name();
        return names;
    }
};

TEST_F(SwitchWithSlides, ASavedLessonClosesItsSlidesPanelWithoutAQuestion) {
    panel().markSelectedItemAsDirty();
    ASSERT_TRUE(panel().hasDirtySlides());
    // A slide marked in the panel marks the lesson as well; both flags must be up before the save,
    // or their being down afterwards would prove nothing.
    ASSERT_TRUE(bars->isDirty());

    // What the lesson module does once its project is saved.
    static_cast<lessons::IPlayerRecorderController&>(*bars).setDirty(false);
    // Clearing the lesson's flag has to reach the panel's slides, or the click below would bring
    // up a question and leave the panel open.
    EXPECT_FALSE(panel().hasDirtySlides());
    click(playerBar().btnSlides());
    advance(2s);
    EXPECT_FALSE(bars->isSlidesBuilderOpen()) << "nothing unsaved, so nothing to ask";
    EXPECT_FALSE(bars->isDirty());
}

TEST_F(SwitchWithSlides, SavesTakeNoNumbersFromTheNextNewSlide) {
    // Each `slides()` call copies the slides. Were a copy to take a number from the counter, the
    // next new slide would be "Slide 4" after these two calls instead of "Slide 2".
    for (int save = 0; save < 2; ++save)
        EXPECT_EQ(bars->slides().size(), 1u);
    panel().createSlide();
    ASSERT_TRUE(advanceUntil([this] { return slideNames().size() == 2; }, 5s));
    bars->slides();
    panel().createSlide();
    ASSERT_TRUE(advanceUntil([this] { return slideNames().size() == 3; }, 5s));
    EXPECT_THAT(slideNames(), ElementsAre("Slide 1", "Slide 2", "Slide 3"));
    EXPECT_EQ(bars->slides()[1]->name(), "Slide 2") << "a copy keeps its slide's number";
}

/// A lesson read from its file while the edit bar shows, handed over as the lesson module does: its subtitles, then its
/// slides. Reading put the counter back to the one slide of the lesson shown before.
TEST_F(SwitchWithSlides, ANewSlideFollowsTheSlidesOfALessonOpenedWhileTheEditBarShows) {
    lessons::IPlayerRecorderController::Slides four;
    for (int i = 0; i < 4; ++i)
        four.push_back(make<animator::SlideData>());
    const struct {
        const char* lesson;
        std::optional<lessons::IPlayerRecorderController::Slides> slides;
    } cases[] = {
        {"of four slides", four},
        // The slides shown stay: the subtitles, which come first, number after them.
        {"that brings no slides", std::nullopt},
    };
    for (const auto& [lesson, slides] : cases) {
        SCOPED_TRACE(lesson);
        bars->playerController()->exit();
        advance(1s);
        ASSERT_TRUE(bars->recorderController());
        // Puts the counter where reading the file leaves it. If the switch did not move it on, the
        // next slide would take a number that one of the four already has.
        animator::SlideData::setCounter(1);
        bars->setSubtitles({});
        bars->setSlides(slides);
        bars->openPlayerInterface();
        advance(1s);
        ASSERT_TRUE(bars->playerController());

        // The expected name follows from the highest id and not from the count, because the second
        // case goes on with the slides that the first one left.
        int highest = 0;
        for (const auto& slide : *panel().slides())
            highest = std::max(highest, slide->id);
        const auto count = slideNames().size();
        panel().createSlide();
        ASSERT_TRUE(advanceUntil([&] { return slideNames().size() == count + 1; }, 5s));
        EXPECT_EQ(slideNames().last(), "Slide " + QString::number(highest + 1))
            << slideNames().join(", ").toStdString();
    }
}

TEST_F(Switch, DestroyTakesTheBarAwayAndForgetsTheHost) {
    bars->callbackPlay = note("play");
    bars->destroy();
    EXPECT_FALSE(view->numChildren());
    EXPECT_FALSE(PlayerRecorderController::instance());
    // A key listener left behind would call the play callback set above. The fixture still holds
    // the switch, so it is `destroy()` and not the destructor that has to let go of the keys and
    // of `instance()`.
    press(Key::Space);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Switch, NeitherBarTakesTouchesAboveItself) {
    const QPointF scene(640, 300);
    const auto hitsNothingOfTheBars = [&] {
        // No hit at all passes, and so does a hit outside the view; a bar whose touch area reached
        // up over the scene would be found here and take the scene's touches.
        auto* hit = stage().targetAt(scene);
        return !hit || !hit->isWithin(view.get());
    };
    EXPECT_TRUE(hitsNothingOfTheBars());
    toRecorder();
    EXPECT_TRUE(hitsNothingOfTheBars());
}

} // namespace
} // namespace lm::test
