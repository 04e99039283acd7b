/*
 * Drives the whole sample program with clicks, drags and keys and checks what the player's bar,
 * its slides panel and a slide show leave on the stage. Each test begins with the atom already
 * loaded by the base fixture and opens the panel through openPanel(), on which addSlide() and
 * closePanel() depend. Steps that take time wait with advanceUntil() for a state and then advance
 * a little more, so that positions and questions are read at rest. Objects on the stage are mostly
 * looked up anew, because shows, panels and dialogs come and go between steps.
 */
#include "controls/buttons/icon_buttons.h"
#include "dialogs/feedback/mini_counter.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "platform/runtime/window/application.h"
#include "player/bar/player_ui.h"
#include "player/bar/slides_slot.h"
#include "player/buttons/player_button.h"
#include "player/display/ui_display_tool.h"
#include "player/subtitles/subtitles_renderer.h"
#include "praxel_program.h"
#include "services/lang/term.h"
#include "slides/list/slide_item_renderer.h"
#include "slides/show/slide_show_controller_ui.h"

namespace lm::lessons {
namespace {

/// The atom in the whole program, with its slides panel opened and closed by the bar's slides button.
struct PlayerSlides : PraxelProgram<> {
    // Null while the stage holds no bar, so code that polls during a change has to test it before
    // use.
    player::PlayerUI* bar() {
        const auto bars = test::findAll<player::PlayerUI>(stage());
        return bars.empty() ? nullptr : bars.front().get();
    }
    int slideCount() {
        // Zero stands for a missing bar, panel or list as well as for an empty list, which lets
        // the waits below call this before the panel exists.
        const auto panel = bar() ? bar()->slidesPanel() : nullptr;
        return panel && panel->slides() ? int(panel->slides()->size()) : 0;
    }

    /// Opens the panel, with the first slide that an empty lesson gets.
    void openPanel() {
        // Opening goes through the notification; the click on the slides button is left to
        // closePanel().
        NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
        ASSERT_TRUE(advanceUntil([&] { return bar() && bar()->slidesPanel() && slideCount() >= 1; }, 10s));
        advance(1s);
    }
    void addSlide() {
        // Taken before the click, so the wait is for exactly one slide more: from 1 after
        // openPanel() to 2.
        const int before = slideCount();
        click(*bar()->btnAddSlide());
        ASSERT_TRUE(advanceUntil([&] { return slideCount() == before + 1; }, 5s));
        advance(1s);
    }
    /// Closes the panel by the slides button and gives the question that this brought, if any.
    QString closePanel() {
        click(*bar()->btnSlides());
        advance(1s);
        // An empty string means that no dialog came up. A question that did come up stays open,
        // and the caller has to answer it.
        return Modal::current() ? test::visibleTexts(*Modal::current()).value(0) : QString();
    }
    void turnCamera() {
        drag({560, 300}, {700, 330}, 12);
        advance(1s);
    }
};

// The three parts build on each other: the slide added in the first is the one at index 1 that the
// last part selects.
TEST_F(PlayerSlides, OnlyASlideThatDiffersFromTheSceneIsAskedAboutWhenThePanelCloses) {
    openPanel();
    addSlide();
    EXPECT_EQ(closePanel(), "") << "a new slide is a change of the lesson, not of the slide";
    EXPECT_FALSE(bar()->slidesPanel());
    EXPECT_TRUE(ApplicationModule::instance()->needsSaveBeforeExit()) << "the lesson asks when it is left";

    openPanel();
    click(*bar()->btnPlaySlides());
    ASSERT_TRUE(advanceUntil([&] { return !test::findAll<slides::SlideShowControllerUI>(stage()).empty(); }, 5s));
    advance(1s);
    press(Key::Right);
    advance(1s);
    click(*test::findAll<slides::SlideShowControllerUI>(stage()).front()->btnStop());
    // Stopping brings the slides panel back by itself, so closePanel() can follow without another
    // openPanel().
    ASSERT_TRUE(advanceUntil([&] { return bar()->slidesPanel() && bar()->showingSlidesPanel(); }, 5s));
    advance(1s);
    EXPECT_EQ(closePanel(), "") << "after a slide show";

    openPanel();
    bar()->slidesPanel()->setSelectedIndex(1);
    // The scene gets time to settle on the chosen slide, so that the camera turn is the difference
    // asked about.
    advance(2s);
    turnCamera();
    EXPECT_EQ(closePanel(), term("SLIDE_HAS_CHANGES__SAVE_BEFORE_SWITCH")) << "the scene moved away from the slide";
    click(*test::findButton(stage(), "No"));
    advance(1s);
    EXPECT_FALSE(bar()->slidesPanel());
}

// The order makes the case: the view is turned, then the camera is locked, and only then does the
// panel open.
TEST_F(PlayerSlides, ThePanelOpenedOverALockedCameraGivesTheViewBackWithoutMarkingASlide) {
    auto& player = *module<PraxelModule>().mainUI()->player();
    turnCamera();
    player.callbackCameraLock(true);
    advance(1s);
    openPanel();
    EXPECT_EQ(closePanel(), "") << "giving the user's view back is no change of the slide";
}

TEST_F(PlayerSlides, ACaptionInASlideShowStandsAboveTheShowsBar) {
    openPanel();
    click(*bar()->btnPlaySlides());
    ASSERT_TRUE(advanceUntil([&] { return !test::findAll<slides::SlideShowControllerUI>(stage()).empty(); }, 5s));
    advance(1s);
    // A slide of another model brings its subtitles up, as a lesson that loads does.
    auto& caption = *bar()->subtitleRenderer();
    caption.setActualSubtitle(make<animator::Subtitle>("The electrons fill the shells", 0, 30));
    caption.show();
    advance(1s);
    // Both rectangles are taken in the same coordinates, with y growing downwards, so a bottom
    // smaller than the bar's top means that the caption ends above the bar.
    const QRectF showBar = test::findAll<slides::SlideShowControllerUI>(stage()).front()->boundsIn(nullptr);
    const QRectF shown = caption.background().boundsIn(nullptr);
    ASSERT_TRUE(caption.visible());
    EXPECT_LT(shown.bottom(), showBar.top()) << "the show's bar leaves the caption whole";
    // Clearing the bar must not push the caption out at the top of the window.
    EXPECT_GT(shown.top(), 0);

    click(*test::findAll<slides::SlideShowControllerUI>(stage()).front()->btnStop());
    // The panel can be showing while the bar still moves; the caption's place is read only after
    // both conditions hold.
    ASSERT_TRUE(advanceUntil([&] { return bar()->showingSlidesPanel() && !bar()->isMoving(); }, 5s));
    advance(1s);
    // ShownY is in unscaled units, so it is multiplied by the scale: at a scale of 2 the caption
    // stands at twice the constant.
    EXPECT_EQ(caption.shownY(), player::SubtitlesRenderer::ShownY * uiScale()) << "back above the player's bar";
}

TEST_F(PlayerSlides, TheNoteOfASlideInTheShowReachesDownToTheWindowsBottom) {
    openPanel();
    auto& first = *bar()->slidesPanel()->slides()->front();
    // The note is put on the slide before the show begins, so the show already finds it there.
    first.annotation = make<Annotation>();
    first.annotation->text = "<p>The electrons fill the shells</p>";
    click(*bar()->btnPlaySlides());
    ASSERT_TRUE(advanceUntil([&] { return !test::findAll<slides::SlideShowControllerUI>(stage()).empty(); }, 5s));
    advance(2s);
    const auto& note = ApplicationModule::instance()->htmlPanel();
    ASSERT_TRUE(note && !note->isHidden());
    // Beside the note the view begins, and the show's bar stands within the view: nothing else would fill the corner
    // beneath the note.
    const QRectF showBar = test::findAll<slides::SlideShowControllerUI>(stage()).front()->boundsIn(nullptr);
    ASSERT_GE(showBar.left(), note->right());
    const QImage window = capture();
    int dark = 0;
    // Scans from the top of the show's bar to the window's bottom, and from the left edge to the
    // note's right edge. A grey value below 64 counts as dark: 50 counts, 200 does not. One such
    // pixel fails the test, so an annotation long enough to bring dark text down here would fail
    // it too.
    for (int y = int(showBar.top()); y < window.height(); ++y)
        for (int x = 0; x < int(note->right()); ++x)
            dark += qGray(window.pixel(x, y)) < 0x40;
    EXPECT_EQ(dark, 0) << "the corner beneath the note shows the note, not the bare window";
}

/// The menu bar slides away as a show begins and back as it ends, for longer than the player's bar moves; the display
/// tool stands in the room that both leave it once they are still, as a change of the window's size would put it.
TEST_F(PlayerSlides, TheDisplayToolStandsWhereTheBarsLeaveItThroughAShowAndAfter) {
    const auto toolY = [&] { return test::findAll<player::UIDisplayTool>(stage()).front()->y(); };
    const auto showBar = [&] { return test::findAll<slides::SlideShowControllerUI>(stage()); };
    openPanel();
    // Read before the show as the height that the tool must return to at the end.
    const double beside = toolY();
    click(*bar()->btnPlaySlides());
    ASSERT_TRUE(advanceUntil([&] { return !showBar().empty(); }, 5s));
    advance(2s);
    const double inShow = toolY();
    // The resizes force a new layout with the bars at rest. A tool placed while they still moved
    // would show a different y afterwards. The second size must be the one the window had when
    // inShow was read, or the two heights could not be compared.
    resize(1920, 1080);
    advance(1s);
    resize(1280, 720);
    advance(1s);
    EXPECT_EQ(inShow, toolY()) << "the show's room, before and after a round trip to full screen";

    click(*showBar().front()->btnStop());
    ASSERT_TRUE(advanceUntil([&] { return bar()->showingSlidesPanel() && !bar()->isMoving(); }, 5s));
    advance(2s);
    EXPECT_EQ(beside, toolY()) << "back beside the slides panel";
}

TEST_F(PlayerSlides, TheWindowClosedJustAfterADeletionAsksWhetherToSaveTheLesson) {
    openPanel();
    addSlide();
    // This brings up the deletion's own question, which is still unanswered when the window is
    // asked to close.
    test::findAll<slides::SlideItemRenderer>(stage()).front()->deleteFlow();
    advance(500ms);
    window().requestClose();
    advance(500ms);
    ASSERT_TRUE(Modal::current());
    EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), term("ASK_SAVE_BEFORE_CLOSING")) << "over the other";
    // Escape takes away the upper question first; the search for "Yes" covers the whole stage and
    // is meant for the deletion's question beneath.
    press(Key::Escape);
    advance(500ms);
    click(*test::findButton(stage(), "Yes"));
    // The waits add up over the passes, since each pass advances another second: by these steps
    // the requests come 0, 1001 and 2101 ms after the deletion is confirmed.
    for (const Millis settling : {0ms, 1ms, 100ms}) {
        SCOPED_TRACE(settling.count());
        advance(settling);
        window().requestClose();
        advance(500ms);
        ASSERT_FALSE(runtime::Application::exitCode()) << "the lesson has changes to save";
        ASSERT_TRUE(Modal::current());
        EXPECT_EQ(test::visibleTexts(*Modal::current()).value(0), term("ASK_SAVE_BEFORE_CLOSING"));
        // Dismisses the question without closing the program, so the next pass has to bring up a
        // new one.
        press(Key::Escape);
        advance(500ms);
    }
}

/// The count on the slides button follows every deletion: of a slide after the chosen one, of one before it, and of
/// the chosen one itself.
TEST_F(PlayerSlides, TheSlidesButtonCountsTheSlidesLeftAfterEveryDeletion) {
    openPanel();
    for (int added = 0; added < 4; ++added)
        addSlide();
    const auto count = [&] { return test::visibleTexts(*bar()->slidesCounter()).value(0); };
    // One slide from openPanel() and four added. The text on the button is compared here, while
    // slideCount() reads the list itself.
    ASSERT_EQ(count(), "5");
    bar()->slidesPanel()->setSelectedIndex(2);
    advance(2s);
    const auto remove = [&](int index) {
        // The slide is fetched by its place in the list and its tile found by identity, so the
        // order in which the tiles are found does not matter.
        const auto slide = (*bar()->slidesPanel()->slides())[index];
        for (const auto& tile : test::findAll<slides::SlideItemRenderer>(stage()))
            if (tile->slide() == slide)
                tile->deleteFlow();
        advance(500ms);
        click(*test::findButton(stage(), "Yes"));
        advance(1s);
    };
    // Each index refers to the list as it is by then. With slides A to E and C chosen at index 2,
    // removing 4 takes E, removing 0 takes A and moves C to index 1, and removing 1 takes C
    // itself.
    const std::pair<const char*, int> deletions[] = {
        {"after the chosen one", 4}, {"before it", 0}, {"the chosen one", 1}};
    int left = 5;
    for (const auto& [which, index] : deletions) {
        SCOPED_TRACE(which);
        remove(index);
        // Lowered before the comparison, so the passes expect 4, 3 and 2, and the next line checks
        // the button against the same number.
        ASSERT_EQ(slideCount(), --left);
        EXPECT_EQ(count(), QString::number(left));
    }
}

} // namespace
} // namespace lm::lessons
