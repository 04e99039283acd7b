#include "controls/buttons/text_button.h"
#include "dialogs/dialog_fixture.h"
#include "foundation/designpatterns/notification_center.h"
#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/html_editor.h"
#include "html_panel/html_panel.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/runtime/sockets.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

#include "support/find.h"

namespace lm {
namespace {

using namespace testing;
using NC = NotificationCenter;

struct Panel : test::DialogFixture {
    Panel() { EditorSocketServer::firstPort() = test::freePortRange(); }

    Ref<HTMLPanel> open(int stageWidth, bool editable = true) {
        resize(stageWidth, 800);
        advanceFrames();
        auto panel = make<HTMLPanel>(editable);
        show(panel);
        return panel;
    }
    /// The x of each frame until the slide ends.
    std::vector<double> slide(const Ref<HTMLPanel>& panel) {
        std::vector<double> xs{panel->x()};
        for (int i = 0; i < 60 && panel->isSliding(); ++i) {
            advanceFrames();
            xs.push_back(panel->x());
        }
        return xs;
    }
};

TEST_F(Panel, TakesAThirdOfTheStageAtLeast400AndSlidesInFromBeyondItsWidth) {
    const auto wide = open(1500);
    EXPECT_EQ(wide->width(), 500);
    EXPECT_EQ(wide->x(), -520);
    EXPECT_EQ(wide->right(), 0) << "the page lies left of the screen";
    const auto xs = slide(wide);
    EXPECT_EQ(xs.back(), 0);
    // 0.4 s at 30 frames a second.
    EXPECT_LE(xs.size(), 14u);
    EXPECT_GE(xs.size(), 12u);
    EXPECT_EQ(wide->right(), 450) << "the page ends before the handle's inset";
    wide->dispose();

    EXPECT_EQ(open(900)->width(), 400);
}

TEST_F(Panel, CollapsesToAStripAndComesBackToItsWidth) {
    const auto panel = open(1500);
    slide(panel);
    panel->toggle();
    slide(panel);
    EXPECT_TRUE(panel->isCollapsed());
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
    advanceFrames(5);
    ASSERT_LT(panel->x(), 0);
    panel->hide();
    slide(panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->visible());

    panel->show();
    slide(panel);
    EXPECT_EQ(panel->x(), 0);

    // Taken away at once, it does not count as hidden.
    panel->hideImmediately();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(panel->visible());
}

TEST_F(Panel, DiscardingAsksThenEmptiesAndCloses) {
    const auto panel = open(2400);
    slide(panel);
    panel->setContent("<p>Notes</p>");
    QStringList events;
    for (const auto& type : {HTMLEditorEvent::ON_CHANGE, HTMLEditorEvent::ON_CLEAR_AND_CLOSE})
        panel->on(type, Owner::none(), [&events, type](const QString& content) {
            events << QString(type.text()) + (content.isNull() ? " null" : " " + content);
        });
    // The first of the row.
    const auto buttons = test::findAll<TextButton>(*panel);
    ASSERT_EQ(buttons.size(), 3u);
    click(buttons.front());
    advanceFrames(20);
    EXPECT_THAT(events, IsEmpty());
    const auto yes = test::findButton(stage(), Word::YES());
    ASSERT_NE(yes, nullptr);
    click(yes);
    advanceFrames(20);
    EXPECT_THAT(events, ElementsAre("onChange null", "onClearAndClose null"));
    EXPECT_TRUE(panel->isHiding() || panel->isHidden());
    EXPECT_TRUE(panel->getContent().isNull());
}

TEST_F(Panel, F7ReadsTheTextAloudAndStopsIt) {
    const auto panel = open(1500);
    slide(panel);
    panel->setContent("<p>Iron is a <b>metal</b>.</p>");
    press(Key::F7);
    EXPECT_EQ(panel->readAloudLabel(), "stop_reading");
    press(Key::F7);
    EXPECT_EQ(panel->readAloudLabel(), "read_text");
}

TEST_F(Panel, ANotEditablePanelShowsOnlyTheReadAloudButton) {
    const auto panel = open(2400, false);
    slide(panel);
    EXPECT_FALSE(panel->editMode());
    panel->setEditMode(true);
    EXPECT_FALSE(panel->editMode());
    const auto buttons = test::findAll<TextButton>(*panel);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front()->label(), term("read_text"));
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
    ASSERT_TRUE(waitUntil([&] { return joined; }, 60s));
    QImage page;
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        page = panel->editor()->pagePicture();
        // The document's heading is drawn dark on white, below the toolbar.
        if (page.isNull())
            return false;
        for (int y = 90; y < std::min(page.height(), 200); ++y)
            for (int x = 10; x < std::min(page.width(), 120); ++x)
                if (qGray(page.pixel(x, y)) < 100)
                    return true;
        return false;
    }));
    EXPECT_EQ(page.size(), panel->editor()->webviewBounds().size().toSize());
    saveShot("html_panel_" + language);
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLooks, Values("en", "pt-br", "de", "es"));

} // namespace
} // namespace lm
