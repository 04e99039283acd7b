/*
 * Runs the HTML panel on a test stage and checks its slides, its layout, its row of buttons and
 * the web page inside it. The tests get a panel from open(), which leaves it at the start of its
 * slide, and slide() then advances frames until it has come to rest. What the display does follows
 * from advancing frames. What the page does, such as joining, loading or having an edit refused,
 * arrives as events and is awaited with waitUntil(), mostly with frames advanced inside the
 * condition. Two parameterised suites repeat the checks of labels and of the drawn page for four
 * languages.
 */
#include "controls/buttons/text_button.h"
#include "dialogs/dialog_fixture.h"
#include "foundation/designpatterns/notification_center.h"
#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/html_editor.h"
#include "html_panel/html_panel.h"
#include "html_panel/kilnserver/message.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/kit/buttons/button.h"
#include "platform/runtime/sockets.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

#include "support/find.h"

#include <QWidget>

namespace lm {
namespace {

using namespace testing;
using NC = NotificationCenter;

// Sets the first port for editor servers in its constructor, so the range is in place before a
// test makes its first panel.
struct Panel : test::DialogFixture {
    Panel() { EditorSocketServer::firstPort() = test::freePortRange(); }

    // The stage gets its size before the panel is made, because the panel takes its width from it.
    // The panel is returned with its slide still to run; a test that needs it at rest calls
    // slide() next.
    Ref<HTMLPanel> open(int stageWidth, bool editable = true) {
        resize(stageWidth, 800);
        advanceFrames();
        auto panel = make<HTMLPanel>(editable);
        show(panel);
        return panel;
    }
    /// The x of each frame until the slide ends.
    std::vector<double> slide(const Ref<HTMLPanel>& panel) {
        // The place before the first frame is an entry too, so a slide of n frames gives n + 1
        // values.
        std::vector<double> xs{panel->x()};
        // The bound of 60 frames ends the loop even if the slide never does; the test then fails
        // on a wrong position instead of hanging.
        for (int i = 0; i < 60 && panel->isSliding(); ++i) {
            advanceFrames();
            xs.push_back(panel->x());
        }
        return xs;
    }
};

// A third of 1500 is 500. The panel starts at -520, 20 further out than its own width.
TEST_F(Panel, TakesAThirdOfTheStageAtLeast400AndSlidesInFromBeyondItsWidth) {
    const auto wide = open(1500);
    EXPECT_EQ(wide->width(), 500);
    EXPECT_EQ(wide->x(), -520);
    EXPECT_EQ(wide->right(), 0) << "the page lies left of the screen";
    const auto xs = slide(wide);
    EXPECT_EQ(xs.back(), 0);
    // 0.4 s at 30 frames a second.
    EXPECT_LE(xs.size(), 14u);
    // Twelve frames and the starting place make 13 entries; the two bounds allow one more or one
    // fewer.
    EXPECT_GE(xs.size(), 12u);
    // right() is not x plus width: at x 0 the panel is 500 wide, but the page's edge is at 450, 50
    // less.
    EXPECT_EQ(wide->right(), 450) << "the page ends before the handle's inset";
    wide->dispose();

    // A third of 900 would be 300, so the minimum of 400 applies.
    EXPECT_EQ(open(900)->width(), 400);
}

TEST_F(Panel, CollapsesToAStripAndComesBackToItsWidth) {
    const auto panel = open(1500);
    slide(panel);
    panel->toggle();
    slide(panel);
    EXPECT_TRUE(panel->isCollapsed());
    // Collapsed, the panel is 400 wide at x -350, which leaves a strip of 50 on the stage. The
    // earlier width of 500 must be remembered apart from this one, as the second toggle brings it
    // back.
    EXPECT_EQ(panel->width(), 400);
    EXPECT_EQ(panel->x(), -350);

    panel->toggle();
    slide(panel);
    EXPECT_FALSE(panel->isCollapsed());
    EXPECT_EQ(panel->width(), 500);
    EXPECT_EQ(panel->x(), 0);
}

TEST_F(Panel, AHideDuringASlideComesBackToWhereTheSlideWasGoing) {
    const auto panel = open(1500);
    // Five frames of about twelve, so the hide falls in the middle of the slide; the assertion
    // after it makes sure of that.
    advanceFrames(5);
    ASSERT_LT(panel->x(), 0);
    panel->hide();
    slide(panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->visible());

    panel->show();
    slide(panel);
    // The panel returns to the slide's goal of 0, not to the negative x it had when hide() was
    // called.
    EXPECT_EQ(panel->x(), 0);

    // Taken away at once, it does not count as hidden.
    panel->hideImmediately();
    // isHidden() and visible() are separate answers: after hideImmediately() the panel is neither
    // hidden nor visible.
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(panel->visible());
}

TEST_F(Panel, DiscardingAsksThenEmptiesAndCloses) {
    const auto panel = open(2400);
    slide(panel);
    panel->setContent("<p>Notes</p>");
    QStringList events;
    // The handler copies the type, since the loop's variable is gone when the event comes, but
    // refers to the shared list, so that the order across both types is kept.
    for (const auto& type : {HTMLEditorEvent::ON_CHANGE, HTMLEditorEvent::ON_CLEAR_AND_CLOSE})
        panel->on(type, Owner::none(), [&events, type](const QString& content) {
            // A null content is written as "null", while an empty one would leave only the space,
            // so the test can tell the two apart.
            events << QString(type.text()) + (content.isNull() ? " null" : " " + content);
        });
    // The first of the row.
    const auto buttons = test::findAll<TextButton>(*panel);
    ASSERT_EQ(buttons.size(), 3u);
    click(buttons.front());
    // Time for the question to appear. Nothing may be reported until it is answered.
    advanceFrames(20);
    EXPECT_THAT(events, IsEmpty());
    // The question lies on the stage and not within the panel, so the button is looked for from
    // the stage.
    const auto yes = test::findButton(stage(), Word::YES());
    ASSERT_NE(yes, nullptr);
    click(yes);
    advanceFrames(20);
    EXPECT_THAT(events, ElementsAre("onChange null", "onClearAndClose null"));
    // Both are accepted, because the slide out may still be under way after these frames.
    EXPECT_TRUE(panel->isHiding() || panel->isHidden());
    EXPECT_TRUE(panel->getContent().isNull());
}

TEST_F(Panel, TheEditButtonNamesWhatAPressDoesHoweverTheModeWasSet) {
    const auto panel = open(2400);
    slide(panel);
    const auto buttons = test::findAll<TextButton>(*panel);
    ASSERT_EQ(buttons.size(), 3u);
    // The same button object is watched through all the steps, so the panel has to change it in
    // place rather than put a new one in the row.
    const auto& edit = buttons[1];
    // Label and icon must both fit the mode. An icon that is not an image gives null and counts as
    // not shown.
    const auto shows = [&](bool editing) {
        const auto icon = as<display::Image>(edit->icons().normal);
        const auto named = assets().getTexture(editing ? "html-edit-end" : "html-edit-start");
        return edit->label() == term(editing ? "END_TEXT_EDIT" : "START_TEXT_EDIT") && icon && icon->texture() == named;
    };
    EXPECT_TRUE(panel->editMode());
    EXPECT_TRUE(shows(true));
    // The steps build on one another: each starts from the mode the one before it left, beginning
    // with editing on.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"pressed", [&] { click(edit); }},
        {"pressed again", [&] { click(edit); }},
        {"set off", [&] { panel->setEditMode(false); }},
        {"set on", [&] { panel->setEditMode(true); }},
        {"no longer editable", [&] { panel->setEditable(false); }},
        {"editable again, and set on",
         [&] {
             panel->setEditable(true);
             panel->setEditMode(true);
         }},
    };
    for (const auto& [step, run] : steps) {
        SCOPED_TRACE(step);
        run();
        advanceFrames(2);
        // Compared with the mode the panel reports, not with a fixed value: what is tested is that
        // button and mode agree.
        EXPECT_TRUE(shows(panel->editMode())) << "editing " << panel->editMode();
    }
}

TEST_F(Panel, F7ReadsTheTextAloudAndStopsIt) {
    const auto panel = open(1500);
    slide(panel);
    panel->setContent("<p>Iron is a <b>metal</b>.</p>");
    press(Key::F7);
    // The label names what the next press does, so it reads "stop_reading" while the text is being
    // read.
    EXPECT_EQ(panel->readAloudLabel(), "stop_reading");
    press(Key::F7);
    EXPECT_EQ(panel->readAloudLabel(), "read_text");
}

TEST_F(Panel, ANotEditablePanelShowsOnlyTheReadAloudButton) {
    const auto panel = open(2400, false);
    slide(panel);
    EXPECT_FALSE(panel->editMode());
    // Asking for edit mode has no effect on a panel that is not editable.
    panel->setEditMode(true);
    EXPECT_FALSE(panel->editMode());
    const auto buttons = test::findAll<TextButton>(*panel);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front()->label(), term("read_text"));
}

TEST_F(Panel, TheRowKeepsItsGapsWithLabelsAndWithIconsOnly) {
    window().setVisible(true);
    const auto panel = open(1500);
    slide(panel);
    // The gaps after discard, separator, edit, separator: with labels 20 each; with icons only the separators follow
    // their buttons at once, and edit and read aloud keep theirs.
    const struct {
        double width;
        bool hasLabels;
        std::array<double, 4> gaps;
    } rows[] = {{1200, true, {20, 20, 20, 20}}, {500, false, {0, 20, 0, 20}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        panel->setWidth(row.width);
        panel->updateSize();
        advanceFrames();
        const auto buttons = test::findAll<TextButton>(*panel);
        ASSERT_EQ(buttons.size(), 3u);
        // Without labels a button holds a single space, not an empty string.
        EXPECT_EQ(buttons[0]->label() != " ", row.hasLabels);
        std::vector<Ref<display::Quad>> separators;
        // The separators are known only by their shape: 2 wide and taller than that. Another quad
        // of this shape in the panel would break the count below.
        for (const auto& quad : test::findAll<display::Quad>(*panel))
            if (quad->width() == 2 && quad->height() > 2)
                separators.push_back(quad);
        ASSERT_EQ(separators.size(), 2u);
        const std::vector<display::DisplayObject*> order = {buttons[0].get(), separators[0].get(), buttons[1].get(),
                                                            separators[1].get(), buttons[2].get()};
        // The gap is the next item's x less this one's right edge: an item at 10 that is 100 wide,
        // followed by one at 130, gives 20. The x values are compared unconverted, so the items
        // must share one coordinate space.
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            EXPECT_EQ(order[i + 1]->x() - (order[i]->x() + order[i]->width()), row.gaps[i]) << "after item " << i;
        saveShot(row.hasLabels ? "html_panel_row_labels" : "html_panel_row_icons");
    }
}

TEST_F(Panel, DrawingToolsHideAShownPanelAndBringItBack) {
    const auto panel = open(1500);
    slide(panel);
    NC::dispatchEvent({}, NC::ON_OPENING_DRAWING_TOOLS);
    slide(panel);
    EXPECT_TRUE(panel->isHidden());
    NC::dispatchEvent({}, NC::ON_CLOSING_DRAWING_TOOLS);
    slide(panel);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->x(), 0);
}

TEST_F(Panel, DraggingTheHandleMovesTheEdgeAsFarAsThePointerAndKeepsTheHandleUnderIt) {
    // The width expected is 500 plus the distance, so -60 gives 440, still above the minimum of
    // 400. The distance of 200 is dragged in 10 and in 40 steps, since the number of moves must
    // not change the result.
    const struct {
        double by;
        int steps;
        double width;
    } drags[] = {{200, 10, 700}, {200, 40, 700}, {90, 3, 590}, {-60, 10, 440}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.by);
        const auto panel = open(1500);
        slide(panel);
        ASSERT_EQ(panel->width(), 500);
        // The handle is the first plain button of the panel, the tab the second.
        std::vector<Ref<kit::Button>> grips;
        // Text buttons are found as plain buttons too, so the row's are left out here.
        for (const auto& button : test::findAll<kit::Button>(*panel))
            if (!as<TextButton>(button))
                grips.push_back(button);
        ASSERT_EQ(grips.size(), 2u);
        const auto& handle = grips.front();
        // The grab is 4 to the right of the handle's left edge, halfway down the stage of 800.
        const QPointF from(handle->localToGlobal(QPointF()).x() + 4, 400);
        const QPointF to = from + QPointF(drag.by, 0);
        // Written with this-> because the loop's variable hides the fixture's method of the same
        // name.
        this->drag(from, to, drag.steps);
        advanceFrames(2);
        EXPECT_EQ(panel->width(), drag.width);
        EXPECT_EQ(panel->x(), 0);
        const QRectF under = handle->boundsIn(nullptr);
        EXPECT_LE(under.left(), to.x());
        EXPECT_GE(under.right(), to.x());
        panel->dispose();
    }
}

TEST_F(Panel, ARestoredStateBringsBackPlaceWidthAndThePagesBounds) {
    const auto panel = open(1500);
    slide(panel);
    panel->setContent("<p>Kept</p>");
    // The state is returned and also kept by the panel, which is why restoreState() works below
    // without an argument.
    const HTMLPanelMemento kept = panel->storeState();
    // With a width of 500 the page takes 450, begins 16 below the panel's top and is 96 less high
    // than the panel.
    EXPECT_EQ(kept.webviewBounds, QRectF(0, panel->y() + 16, 450, panel->height() - 96));

    panel->resizeBy(150);
    panel->setContent("<p>Changed</p>");
    advanceFrames();
    // Had the bounds not changed, finding the old ones after the restore would prove nothing.
    ASSERT_NE(panel->editor()->webviewBounds(), kept.webviewBounds);
    panel->restoreState();
    EXPECT_EQ(panel->width(), 500);
    EXPECT_EQ(panel->getContent(), "<p>Kept</p>");
    // Checked before any frame has run, so the bounds come from the state itself; the check after
    // the next frame shows that the layout does not move them.
    EXPECT_EQ(panel->editor()->webviewBounds(), kept.webviewBounds);
    advanceFrames();
    EXPECT_EQ(panel->editor()->webviewBounds(), kept.webviewBounds) << "the panel's own layout agrees";

    // The state is used once.
    panel->resizeBy(150);
    panel->restoreState();
    // 500 plus 150: the second restore finds no state and leaves the width alone.
    EXPECT_EQ(panel->width(), 650);

    // A panel made for another stage takes the page's place from the state, until its own layout runs.
    resize(1500, 600);
    // Made but not shown, and for a stage of 600 instead of 800, so that its own bounds differ
    // from the kept ones.
    const auto other = make<HTMLPanel>();
    ASSERT_NE(other->editor()->webviewBounds(), kept.webviewBounds);
    other->restoreState(kept);
    EXPECT_EQ(other->editor()->webviewBounds(), kept.webviewBounds);
    EXPECT_EQ(other->x(), kept.x);
    EXPECT_EQ(other->getContent(), "<p>Kept</p>");
    other->dispose();
}

TEST_F(Panel, ANotEditablePanelGivesTheKeyboardBackToTheStageAfterEachLoad) {
    window().setVisible(true);
    QWidget& window = this->window().overlayParent();
    // Focus on the window itself, or on nothing, counts as outside the page; only a widget within
    // the window counts as inside.
    const auto isInPage = [&] {
        const QWidget* focus = window.focusWidget();
        return focus && focus != &window && window.isAncestorOf(focus);
    };
    // The editable panel is the counterpart: it keeps the focus through a reload, so losing it in
    // the second run is due to the panel not being editable.
    for (const bool editable : {true, false}) {
        SCOPED_TRACE(editable);
        const auto panel = open(1500, editable);
        bool joined = false;
        panel->editor()->on(HTMLEditor::JOINED, Owner::none(), [&] { joined = true; });
        ASSERT_TRUE(waitUntil([&] {
            advanceFrames();
            return joined;
        }));
        slide(panel);
        // The user clicks into the text, then the page loads again.
        panel->editor()->assignFocus();
        // The focus must have reached the page before the reload, or the last check would hold for
        // the panel that is not editable without anything being given back.
        ASSERT_TRUE(waitUntil([&] {
            advanceFrames();
            return isInPage();
        }));
        int loads = 0;
        panel->editor()->on(Webview::PAGE_LOADED, Owner::none(), [&] { ++loads; });
        panel->editor()->reload();
        ASSERT_TRUE(waitUntil([&] {
            advanceFrames();
            return loads > 0;
        }));
        advanceFrames(3);
        EXPECT_EQ(isInPage(), editable);
        panel->dispose();
        advanceFrames();
    }
}

TEST_F(Panel, AnEditTooLargeToKeepIsToldAtOnceInTheUsersLanguageAndTheKeptTextStays) {
    Language::forAbbreviation("de")->activate();
    User::getInstance().setLanguageByAbbreviation("de");
    window().setVisible(true);
    const auto panel = open(1500);
    // Beneath the dialogs, as a module's panel lies.
    stage().addChildAt(panel, 0);
    panel->setContent("<p>Behalten</p>");
    bool joined = false;
    panel->editor()->on(HTMLEditor::JOINED, Owner::none(), [&] { joined = true; });
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        return joined;
    }));
    int refusals = 0;
    panel->editor()->on(HTMLEditor::CONTENT_REFUSED, Owner::none(), [&] { ++refusals; });
    // The argument is a JavaScript expression, hence the quotes within the quotes, so a large text
    // can be built in the page by a short script. Setting innerHTML fires no input event, so one
    // is dispatched by hand to make it count as typing.
    const auto typeIntoPage = [&](const QString& html) {
        panel->editor()->runPageScript("var area = document.getElementById('document'); area.innerHTML = " + html +
                                       "; area.dispatchEvent(new Event('input'));");
    };
    // The 2 is the bound in MiB that is set further down, before anything is typed.
    const QString told = term("HTML_EDITOR_TOO_LONG", QString::number(2));
    // Makes sure the German text was found, so that the search for it on the stage means
    // something.
    ASSERT_TRUE(told.startsWith("Dieser Text"));
    const auto isTold = [&] { return test::visibleTexts(stage()).contains(told); };

    // A picture pasted in makes the document larger than the program keeps. The bound is lowered from its 64 MiB,
    // which the message server's tests hold, so that little has to travel through the page's socket before the
    // refusal.
    kilnserver::ChunkJoin::maxSize.get() = 2 * 1024 * 1024;
    // 3 MiB of letters are over the lowered bound of 2 MiB.
    typeIntoPage("'<p>' + 'x'.repeat(3 * 1024 * 1024) + '</p>'");
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        return isTold();
    }));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(panel->getContent(), "<p>Behalten</p>");
    // A value no answer will have, so that the wait can tell an answer from none.
    QString answer = "(none)";
    panel->getEditorsContent({Owner::none(), [&](const QString& content) { answer = content; }});
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        return answer != "(none)";
    }));
    EXPECT_EQ(answer, "<p>Behalten</p>") << "asked while too large, the kept text answers";
    // Another second and more frames give a repeated message the chance to appear before the
    // count.
    advance(1s);
    advanceFrames(10);
    EXPECT_EQ(test::visibleTexts(stage()).count(told), 1) << "told once";
    saveShot("html_panel_too_long");

    // Shortened, the text is kept again.
    typeIntoPage("'<p>kurz</p>'");
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        return panel->getContent() == "<p>kurz</p>";
    }));
}

/// The labels of the row in each language, at the narrowest panel where the English ones all show.
class PanelLabels : public Panel, public WithParamInterface<const char*> {};

TEST_P(PanelLabels, ShowWhereTheEnglishOnesShow) {
    const QString language = GetParam();
    Language::forAbbreviation(language)->activate();
    User::getInstance().setLanguageByAbbreviation(language);
    // A third of 2460 is 820, the narrowest width meant in the comment above.
    const auto panel = open(2460);
    slide(panel);
    EXPECT_EQ(panel->width(), 820);
    panel->setContent("<p>Ferro</p>");
    for (const bool editing : {true, false}) {
        for (const bool reading : {false, true}) {
            SCOPED_TRACE(QString("editing %1, reading %2").arg(editing).arg(reading).toStdString());
            panel->setEditMode(editing);
            // F7 switches reading over, so it is pressed only when the state differs from the one
            // wanted; reading carries on from one round into the next.
            if (reading != panel->isReadingAloud())
                press(Key::F7);
            ASSERT_EQ(panel->isReadingAloud(), reading);
            panel->updateSize();
            advanceFrames();
            const auto buttons = test::findAll<TextButton>(*panel);
            ASSERT_EQ(buttons.size(), 3u);
            QStringList labels;
            for (const auto& button : buttons)
                labels << button->label();
            // The labels are compared in the order of the row: discard, edit, read aloud.
            EXPECT_THAT(labels, ElementsAre(term("component::htmlpanel_discard"),
                                            term(editing ? "END_TEXT_EDIT" : "START_TEXT_EDIT"),
                                            term(reading ? "stop_reading" : "read_text")));
            if (editing && reading)
                saveShot("html_panel_labels_" + language);
        }
    }
    // Narrower, the row gives up its labels, in every language alike.
    resize(1500, 800);
    // The panel first takes in the smaller stage and then gets its width, so that 500 is the width
    // the last layout works with.
    panel->updateSize();
    panel->setWidth(500);
    panel->updateSize();
    advanceFrames();
    for (const auto& button : test::findAll<TextButton>(*panel))
        EXPECT_EQ(button->label(), " ");
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLabels, Values("en", "pt-br", "de", "es"));

class PanelLooks : public Panel, public WithParamInterface<const char*> {};

TEST_P(PanelLooks, TheRealPageShowsInTheUsersLanguage) {
    const QString language = GetParam();
    Language::forAbbreviation(language)->activate();
    User::getInstance().setLanguageByAbbreviation(language);
    window().setVisible(true);
    const auto panel = open(1500);
    panel->setContent("<h2>Ferro</h2><p>Metal de transição, número atómico <b>26</b>. Überall — ¿verdad?</p>"
                      "<ul><li>Dichte 7,87 g/cm³</li><li>Schmelzpunkt 1538 °C</li></ul>");
    slide(panel);
    bool joined = false;
    panel->editor()->on(HTMLEditor::JOINED, Owner::none(), [&] { joined = true; });
    ASSERT_TRUE(waitUntil([&] { return joined; }));
    QImage page;
    // The picture can be null, or still without text, until the page has drawn, so a new one is
    // taken on each try.
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        page = panel->editor()->pagePicture();
        // The document's heading is drawn dark on white, below the toolbar.
        if (page.isNull())
            return false;
        // Looks for one dark pixel, grey below 100, in the area from (10, 90) up to (120, 200).
        // The limits stop at the picture's own size, so a small picture is not read beyond its
        // edge.
        for (int y = 90; y < std::min(page.height(), 200); ++y)
            for (int x = 10; x < std::min(page.width(), 120); ++x)
                if (qGray(page.pixel(x, y)) < 100)
                    return true;
        return false;
    }));
    // toSize() rounds the bounds to whole pixels, as a picture has no fractions.
    EXPECT_EQ(page.size(), panel->editor()->webviewBounds().size().toSize());
    saveShot("html_panel_" + language);
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLooks, Values("en", "pt-br", "de", "es"));

} // namespace
} // namespace lm
