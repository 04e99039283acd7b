/*
 * Drives the drawing overlay inside a running shell and saves pictures of it along the way. Two
 * tests open the overlay with the menu bar's button and check through the panel's static instance
 * that nothing of it is left once it closes. The last builds panels and a notes layer itself, in
 * four languages, and gathers their labels to compare after the loop. Animations run only as the
 * harness advances time, so a click or a show is followed by an advance and some frames before the
 * result is read.
 */
#include "controls/buttons/text_button.h"
#include "drawing/annotations/annotations_layer.h"
#include "drawing/canvas_panel.h"
#include "drawing/drawings_toolbar.h"
#include "drawing/toolbar/color_picker.h"
#include "model/records/annotation.h"
#include "model/records/class_aliases.h"
#include "services/lang/language.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/stage/lumetra_root.h"
#include "support/shell/shell_harness.h"

namespace lm::drawing {
namespace {

class QuietModule final : public ApplicationModule {
public:
    static inline const QString VERSION = QStringLiteral("1.0");
    bool needsSaveBeforeExit() const override { return false; }
    void destroy() override {}
};

struct Pictures : lm::test::ShellHarness {
    Pictures() {
        // The size is set before the shell starts, so that the stage is laid out at it from the
        // beginning.
        windowSize = QSize(1600, 1000);
        startWith<QuietModule>(true);
        settle();
    }
};

TEST_F(Pictures, TheMenuBarsDrawButtonOpensAndClosesTheShellsOverlay) {
    auto& draw = LumetraTabBar::getInstance()->menubar().btnDraw();
    ASSERT_TRUE(draw.visible());
    click(draw);
    advance(1200ms);
    advanceFrames(2);
    auto* panel = CanvasPanel::instance();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->toolbarLayout(), 0u);
    EXPECT_EQ(panel->drawingToolbar().shownButtons().size(), 7u);
    // The panel's visible area begins below the tab bar. The bar stays uncovered, which is why the
    // second click further down can reach the same button.
    EXPECT_EQ(panel->visibleBounds().top(), LumetraTabBar::HEIGHT());
    saveShot("overlay-over-a-module");
    click(draw);
    advance(1500ms);
    advanceFrames(2);
    EXPECT_FALSE(CanvasPanel::instance());
}

TEST_F(Pictures, AnOverlayClosedBeforeItsToolbarSlidesInGoesAllTheSame) {
    // Closed within the moment that the toolbar waits before it slides in, as a quick second tap or a page that
    // takes the overlay away does: the toolbar's later opening must not keep the closed overlay and its canvas.
    auto& draw = LumetraTabBar::getInstance()->menubar().btnDraw();
    click(draw);
    advanceFrames(1);
    // A weak reference does not keep the panel alive. If it can still be locked at the end,
    // something else, such as a pending timer, is holding the closed overlay.
    const Weak<CanvasPanel> first = ref(CanvasPanel::instance());
    ASSERT_TRUE(first.lock());
    LumetraRoot::instance()->hideDrawTools();
    advance(1500ms);
    advanceFrames(2);
    EXPECT_FALSE(first.lock());
    EXPECT_FALSE(CanvasPanel::instance());
}

/// The overlay in its layouts with the colour picker open, and a note, in each language. Set LUMETRAS_SHOTS to look.
TEST_F(Pictures, TheOverlayThePickerAndANoteInEveryLanguage) {
    registerModelClassAliases();
    QStringList recordLabels, noteButtons;
    for (const char* language : {"en", "pt-br", "de", "es"}) {
        Language::forAbbreviation(language)->activate();
        for (const unsigned layout : {0u, 1u, 2u}) {
            const auto panel = show(make<CanvasPanel>(layout));
            advance(700ms);
            advanceFrames(3);
            auto& toolbar = panel->drawingToolbar();
            // The label is taken in one layout only, so that the list gains one entry for each
            // language.
            if (layout == 1)
                recordLabels << toolbar.btnRecord().label();
            click(toolbar.btnColorPicker());
            advance(700ms);
            advanceFrames(2);
            EXPECT_TRUE(toolbar.btnColorPicker().picker().isOpen());
            saveShot(QString("overlay-%1-layout%2").arg(language).arg(layout));
            // Each panel goes before the next is shown, so that no picture holds two overlays.
            panel->removeFromParent();
            panel->dispose();
        }
        const auto layer = show(make<AnnotationsLayer>());
        auto record = make<Annotation>();
        record->x = 400;
        record->y = 200;
        layer->add(record);
        advance(500ms);
        advanceFrames(2);
        noteButtons << layer->getAnnotationViewAt(0)->editButton()->label();
        saveShot(QString("note-%1").arg(language));
        layer->removeFromParent();
        layer->dispose();
    }
    // With duplicates removed, a count of four means that no two languages share a word. A label
    // left in English under another language would make it three.
    recordLabels.removeDuplicates();
    noteButtons.removeDuplicates();
    EXPECT_EQ(recordLabels.size(), 4) << recordLabels.join(", ").toStdString();
    EXPECT_EQ(noteButtons.size(), 4) << noteButtons.join(", ").toStdString();
    // Being different is not enough, as the words must also look like labels. An empty one fails
    // too, since it equals its own lower case.
    for (const auto& word : recordLabels + noteButtons)
        EXPECT_FALSE(word.contains('_') || word == word.toLower()) << word.toStdString();
}

} // namespace
} // namespace lm::drawing
