/*
 * Checks the panel at the right edge, its folding groups and the forms inside them, mostly by
 * comparing positions and widths with sums of their parts. The panel is made with the fixture but
 * joins the stage when a test shows it, so groups are added first and `open` then waits out the
 * slide. Dragging goes through the panel's resizer, found afresh for each grip because it moves
 * with the width.
 */
#include "controls/text/lm_label.h"
#include "controls/widgets/ui_slider.h"
#include "lists/list_fixture.h"
#include "lists/panel/formular.h"
#include "lists/panel/right_panel.h"
#include "lists/panel/right_panel_group.h"
#include "lists/panel/section.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/layout/layout.h"

namespace lm::test {
namespace {

Ref<display::Quad> box(double width, double height) {
    return make<display::Quad>(width, height);
}

struct Panels : ListFixture {
    void open() {
        show(panel)->setIsOpen(true);
        advance(600ms);
    }
    Ref<RightPanelGroup> addGroup(const QString& title) {
        const auto group = make<RightPanelGroup>(title);
        panel->addPanelGroup(group);
        return group;
    }
    QPointF grip() { return centreOf(*find<PanelResizer>(*panel)); }
    /// So that the handle's left edge ends there.
    void dragHandleTo(double x) { drag(grip(), {x + 21, grip().y()}, 1); }

    const Ref<RightPanel> panel = make<RightPanel>(-1, true);
};

TEST_F(Panels, ItSlidesInBelowTheMenuBarAndDropsAChangeMeanwhile) {
    shellState().isMenuBarOpen = true;
    show(panel)->setIsOpen(true);
    advance(200ms);
    // This comes 200 ms into the slide, while the panel is still moving, so it is dropped and the
    // panel ends up open.
    panel->setIsOpen(false);
    advance(1s);
    EXPECT_EQ(panel->bounds(), QRectF(2048 - 580, 90, 580, 1536 - 90));
    // Ten pixels inside the panel's left edge, away from the handle, a touch goes through to the
    // stage.
    EXPECT_EQ(stage().targetAt({2048 - 570, 500}), &stage());

    resize(1500, 1000);
    EXPECT_EQ(panel->bounds(), QRectF(1500 - 580, 90, 580, 910));
    panel->setIsOpen(false);
    advance(600ms);
    EXPECT_FALSE(panel->visible());
    // A resize while closed must leave the remembered width alone.
    resize(1600, 1000);
    EXPECT_EQ(panel->fullWidth(), 580);
}

TEST_F(Panels, AHandleLetGoNearAnEdgeSpreadsOrCollapsesThePanel) {
    open();
    panel->setRightOffset(100);
    // Between the limits the width is 2064 less the handle's position: 200 gives 1864 and 1748
    // gives 316. One pixel further out the panel snaps, at 199 to its full 1966 and at 1749 to the
    // collapsed 58.
    const std::pair<double, int> cases[] = {{200, 1864}, {199, 2048 + 18 - 100}, {1748, 316}, {1749, 58}};
    for (const auto& [handleX, width] : cases) {
        dragHandleTo(handleX);
        EXPECT_EQ(panel->fullWidth(), width) << handleX;
    }

    panel->animateWidth(5000);
    advance(600ms);
    EXPECT_EQ(panel->fullWidth(), 1966);
    panel->animateWidth(0);
    advance(600ms);
    EXPECT_EQ(panel->fullWidth(), 58);
}

TEST_F(Panels, AHandleInTheRightStripGoesNoFurtherButComesBackOut) {
    open();
    panel->setRightOffset(400);
    const QPointF start = grip();
    mouseDown(start);
    for (const double x : {200, 300})
        mouseMove(start + QPointF(x, 0));
    EXPECT_EQ(panel->fullWidth(), 380);
    mouseMove(start - QPointF(100, 0));
    mouseUp(start - QPointF(100, 0));
    // The width follows each step of the pointer, not its distance from the start. It goes from
    // 580 to 380, stays there for the next 100, and the way back of 400 then gives 780.
    EXPECT_EQ(panel->fullWidth(), 780);
}

TEST_F(Panels, FoldingAGroupMovesThoseBelowIt) {
    const auto upper = addGroup("Light"), lower = addGroup("Colours");
    const auto column = make<kit::VerticalLayout>();
    column->setPadding(kit::Insets::all(10));
    upper->group().setLayout(column);
    upper->addElement(box(100, 200));
    open();
    EXPECT_EQ(upper->titleSection().width(), 486);
    // A title of 80, the content of 200 with 10 of padding above and below, and a gap of 50.
    EXPECT_EQ(lower->y(), 80 + 220 + 50);

    const auto tapTitle = [&] {
        click(centreOf(upper->titleSection()));
        advance(600ms);
    };
    // The group is not expandable yet, so this tap changes nothing.
    tapTitle();
    EXPECT_TRUE(upper->isOpen());
    upper->setExpandable(true);
    tapTitle();
    EXPECT_EQ(lower->y(), 80 + 20 + 50);
    // Added while folded, the box counts once the group opens: 200 + 30 + 20 of padding makes 250.
    upper->addElement(box(100, 30));
    tapTitle();
    EXPECT_EQ(lower->y(), 80 + 250 + 50);
}

TEST_F(Panels, AFormInAGroupFitsItsControlsToTheTitle) {
    const auto group = addGroup("Light");
    const auto form = group->addElement(make<Formular>());
    const auto slider = make<UISlider>();
    group->setExpandable(true);
    form->createFormItem("Brightness", slider, true);
    form->addSeparator();
    form->createFormItem("Shadows", make<kit::Check>());
    addGroup("Colours")->addElement(make<Section>("Surface", 486, SectionLook{false, palette::Ink}));
    open();
    saveShot("right-panel");
    EXPECT_DOUBLE_EQ(slider->boundsIn(group.get()).right(), 486);
    // A form that fits its controls to the group must come to rest and not keep asking for another
    // layout.
    EXPECT_FALSE(form->isInvalid());
}

TEST_F(Panels, RowsShareOneDividerAndALateSeparatorShows) {
    const auto form = show(make<Formular>());
    const auto shortCaption = box(100, 60), control = box(50, 41);
    form->addFormItem(make<FormItem>(shortCaption, control));
    advanceFrames();
    // The form has already been laid out by now, so the separator has to bring about a new layout
    // itself.
    form->addSeparator(Red);
    const auto second = make<FormItem>(box(140, 30), box(50, 30));
    form->addFormItem(second);

    // The wider caption of 140 in the second row sets the divider for both. The caption of 100
    // ends there too, so it starts at 40, and the control follows 10 further on. Its offset of (60
    // - 41) / 2 = 9.5 is cut to 9.
    EXPECT_EQ(shortCaption->x(), 40);
    EXPECT_EQ(control->position(), QPointF(150, 9));
    EXPECT_EQ(second->y(), 60 + 20 + 2 + 20);
    // The form is 140 + 10 + 50 = 200 wide, so x = 199 is the separator's last pixel.
    EXPECT_THAT(colorAt({199, 81}), IsColor(Red));

    form->maximumWidth = 501;
    form->hAlign = kit::HAlign::Center;
    form->xOffset = 15;
    form->separatorPaddingRight = 11;
    form->update();
    // The divider stands at the middle of 501, cut to 250, plus the offset of 15. The separator
    // loses its right padding of 11 and is 490 wide.
    EXPECT_EQ(shortCaption->bounds().right(), 265);
    EXPECT_EQ(find<FormSeparator>(*form)->width(), 490);
}

} // namespace
} // namespace lm::test
