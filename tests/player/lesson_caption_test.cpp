/*
 * Runs the whole lesson program and checks the text, place and height of the caption after a
 * lesson has been played out, edited, recorded over or chosen again. The fixture's helpers move
 * between the player bar and the editing bar, which each have a caption of their own, so the tests
 * ask for the caption anew instead of keeping it. Loads and changes of bar take simulated time, so
 * the helpers advance the clock before they return or check.
 */
#include "animator/recorder/scene_animation_recorder.h"
#include "lessons/praxel_program.h"
#include "platform/runtime/folders.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/buttons/player_button.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "player/switch/player_recorder_controller.h"
#include "services/lang/word.h"
#include "support/fake_machine.h"
#include "support/find.h"

namespace lm::player {
namespace {

/// The atom's lesson in the whole program, and the caption of the bar on show.
struct LessonCaption : lessons::PraxelProgram<> {
    static constexpr const char* OwnFirstSubtitle = "An atom: a nucleus and its shells.";

    lessons::PraxelModule& praxel() { return module<lessons::PraxelModule>(); }
    PlayerRecorderController& bars() { return *PlayerRecorderController::instance(); }
    // Looks for a player bar first and falls back to the recorder's, so one of the two must be up.
    // The reference belongs to the bar on show; fetch it again after a switch.
    SubtitlesRenderer& caption() {
        if (const auto& player = bars().playerController())
            return *player->ui()->subtitleRenderer();
        return *bars().recorderController()->ui()->subtitleRenderer();
    }
    // Rounded down to a whole pixel: a stage of 1024 with a box of 301 gives 361.5, so 361.
    double centred() { return std::floor((stage().stageWidth() - caption().backgroundSize().width()) / 2); }
    /// As the chooser does when the atom's tile is chosen.
    void chooseTheAtomAgain() {
        bool loaded = false;
        praxel().on(LPLEvent::LPL_LOADED, Owner::none(), [&loaded] { loaded = true; });
        NotificationCenter::dispatchEvent(
            {}, ON_LPL_CHOOSER_SELECT,
            Ref<Object>(praxel().appController()->modelManager().getAsset("praxel.female.atom")));
        // An expectation and not an assertion, so a load that times out still reaches offAll
        // below: the listener refers to a local flag that ends with this function.
        EXPECT_TRUE(advanceUntil([&] { return loaded; }, 20s));
        praxel().offAll(Owner::none());
        advance(3s);
    }
    RecorderUI& editingBar() {
        if (!bars().recorderController()) {
            click(*bars().playerController()->ui()->btnEdit());
            advance(2s);
        }
        return *bars().recorderController()->ui();
    }
    /// Selects the first subtitle on the editing bar's track, which opens the prompt.
    void editFirstSubtitle() {
        auto& bar = editingBar();
        click(*bar.subtitlesTimeline()->itemOf(bar.subtitlesTimeline()->subtitles()[0].get())->bar());
        advance(2s);
        ASSERT_TRUE(bar.subtitleEditor()->isOpen());
    }
    void leaveTheEditingBar() {
        click(*bars().recorderController()->ui()->btnExit());
        advance(3s);
        ASSERT_TRUE(bars().playerController());
    }
};

TEST_F(LessonCaption, PlayedToItsEndAndChosenAgainTheCaptionStandsInTheMiddle) {
    ASSERT_EQ(caption().textField().text(), OwnFirstSubtitle);
    EXPECT_EQ(caption().x(), centred());
    click(*bars().playerController()->ui()->btnPlay());
    advance(4s);
    ASSERT_EQ(bars().playHead(), bars().totalFrames()) << "played to its end";

    chooseTheAtomAgain();
    ASSERT_TRUE(caption().visible());
    EXPECT_EQ(caption().textField().text(), OwnFirstSubtitle);
    EXPECT_EQ(caption().x(), centred());
}

TEST_F(LessonCaption, AnEditEndedByALineBreakLeavesTheBoxOneLineTall) {
    // Measured while the lesson's own one-line caption shows, as the height that both bars must
    // keep.
    const double oneLine = caption().backgroundSize().height();
    editFirstSubtitle();
    press(Key::A, {.control = true});
    type("Short");
    // Enter puts a line break after the word and Escape ends the edit; the text is expected back
    // without the break.
    press(Key::Enter);
    press(Key::Escape);
    advance(2s);
    ASSERT_TRUE(caption().visible());
    EXPECT_EQ(caption().textField().text(), "Short");
    EXPECT_EQ(caption().backgroundSize().height(), oneLine) << "on the editing bar";
    leaveTheEditingBar();
    EXPECT_EQ(caption().backgroundSize().height(), oneLine) << "on the player bar";
}

TEST_F(LessonCaption, ChosenAgainAfterATakeTheLessonShowsItsOwnSubtitleAndNotTheEditedOne) {
    editFirstSubtitle();
    press(Key::A, {.control = true});
    type("Words of the take");
    press(Key::Escape);
    advance(2s);
    leaveTheEditingBar();
    bars().updatePlayhead(0, false);
    advance(1s);
    // Makes sure the edit did reach the player bar; otherwise finding the lesson's own subtitle at
    // the end would prove nothing.
    ASSERT_EQ(caption().textField().text(), "Words of the take");

    // A take, kept on the desktop.
    praxel().startRecordModus();
    // Gives the recorder time to come on the stage, since front() needs a list that is not empty.
    advance(600ms);
    const auto recorder = test::findAll<animator::SceneAnimationRecorder>(stage()).front();
    const auto bar = recorder->uiController();
    bar->callbackStartRecord();
    advanceFrames(20);
    bar->callbackStopRecord();
    ASSERT_NO_FATAL_FAILURE(closeRecorderKeepingTheTake(*recorder, "take.lpl"));

    chooseTheAtomAgain();
    bars().updatePlayhead(0, false);
    advance(1s);
    EXPECT_EQ(caption().textField().text(), OwnFirstSubtitle);
    EXPECT_EQ(caption().x(), centred());
}

} // namespace
} // namespace lm::player
