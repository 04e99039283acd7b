/*
 * Works the table with Tab, Space, the arrows and Escape, and follows where the focus goes when
 * choosers close, panels are rebuilt or covered, and the screenshot frame comes and goes. The
 * focus is first put on a control as if by keyboard, and later checks ask both which control holds
 * it and whether it is shown. Where a panel is replaced, its buttons are looked up again, since
 * the old ones belong to the old panel.
 */
#include "periodic_table/table_harness.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "platform/kit/base/focus_manager.h"
#include "projects/pictures/print_screen_handler.h"
#include "services/lang/term.h"

namespace lm::kelvorn {
namespace {

using namespace testing;

/// The table worked by keyboard alone.
class KeyboardFocus : public TableHarness {
public:
    kit::Control* focused() { return kit::FocusManager::focusedControl(); }
    void focusByKeyboard(kit::Control& control) {
        // The cause matters: the tests also expect the focus to be shown, as for someone who came
        // by keyboard.
        kit::FocusManager::active()->setFocus(&control, kit::FocusCause::Keyboard);
    }

    /// The name of each control that Tab reaches in one round, from where the focus is.
    QStringList round() {
        QStringList names;
        // Holds the controls already reached, a null one included, so a focus that is lost twice
        // ends the round too.
        std::set<const kit::Control*> reached;
        // Thirty steps bound the round in case no control ever comes up twice.
        for (int step = 0; step < 30; ++step) {
            press(Key::Tab);
            advanceFrames();
            const kit::Control* control = focused();
            // The round ends at the first repeat, which is not named again. With A, B and C and
            // the focus on A, Tab reaches B, C and A, then B once more, giving three names.
            if (!reached.insert(control).second)
                break;
            // A chooser's button is named by the chooser.
            names << (!control                      ? QString("nothing")
                      : control->speech().isEmpty() ? control->parent()->speech()
                                                    : control->speech());
        }
        return names;
    }
};

TEST_F(KeyboardFocus, AChoiceInTheTableTabWithAnElementPickedLeavesTheTeacherOnTheChooser) {
    open();
    for (const int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        // Selected anew for each chooser, because the choice before has cleared the selection.
        app().selectElement(element("Fe"));
        openTab(SideListPanel::TAB_ID_TABLE);
        LMPickerList& chooser = picker(index);
        const QString before = chooser.button().label();
        focusByKeyboard(chooser.button());
        // Space opens the list, Down moves to another entry and the second Space takes it.
        press(Key::Space);
        rest();
        press(Key::Down);
        press(Key::Space);
        rest();

        EXPECT_NE(chooser.button().label(), before) << "chosen";
        EXPECT_EQ(selected(), "");
        EXPECT_THAT(openPanels(), ElementsAre("side"));
        EXPECT_EQ(ui().listPanel().currentTab(), SideListPanel::TAB_ID_TABLE);
        EXPECT_EQ(focused(), &chooser.button());
        EXPECT_TRUE(chooser.button().showsFocus());
    }

    // A pick still turns an open panel to the element list.
    app().selectElement(element("Fe"));
    EXPECT_EQ(ui().listPanel().currentTab(), SideListPanel::TAB_ID_ELEMENTS);
}

TEST_F(KeyboardFocus, APanelBuiltAnewForTheWindowTakesTheFocusOnTheSameControl) {
    open();
    tapCube("Fe");
    // Holding the old callout keeps its memory in use, so a new one cannot get the same address
    // and the comparison below means something.
    const auto callout = ref(&ui().floatingInfo());
    focusByKeyboard(*test::findAll<kit::Button>(*callout).front());
    resize(800, 600);
    advanceFrames();
    ASSERT_NE(&ui().floatingInfo(), callout.get()) << "a callout made for the smaller window";
    ASSERT_TRUE(focused());
    EXPECT_TRUE(focused()->isWithin(&ui().floatingInfo()));
    EXPECT_TRUE(focused()->showsFocus());

    press(Key::Space);
    rest();
    EXPECT_THAT(openPanels(), ElementsAre("info"));
    const auto panel = ref(&ui().infoPanel());
    focusByKeyboard(infoButton("next"));
    resize(1600, 1000);
    advanceFrames();
    ASSERT_NE(&ui().infoPanel(), panel.get()) << "a panel made for the larger window";
    // This looks the button up in the new panel, so it proves that the focus moved over by role
    // and not by object.
    EXPECT_EQ(focused(), &infoButton("next"));
    EXPECT_TRUE(focused()->showsFocus());
    // Shows that the focused button really works in the new panel: iron steps to cobalt.
    press(Key::Space);
    rest();
    EXPECT_EQ(selected(), "Co");
}

TEST_F(KeyboardFocus, TabPassesOverThePanelsButtonsThatTheSidePanelCoversUntilTheyShowAgain) {
    open();
    openInfo("Fe");
    // The names are read while all the buttons show, since they are compared after the side panel
    // has covered two of them.
    const QString close = infoButton("close").speech(), next = infoButton("next").speech();
    const QString previous = infoButton("previous").speech();
    openTab(SideListPanel::TAB_ID_TABLE);
    const QStringList covered = round();
    EXPECT_THAT(covered, AllOf(Contains(previous), Not(Contains(close)), Not(Contains(next))));
    // The side panel's own chooser must be in the round, so the covered buttons are not missing
    // merely because Tab went nowhere.
    EXPECT_THAT(covered, Contains(app().dataCtrl().layoutList.getAttr("label")));

    ui().hideListPanel();
    rest();
    EXPECT_THAT(round(), AllOf(Contains(previous), Contains(close), Contains(next)));
}

TEST_F(KeyboardFocus, TheScreenshotFrameKeepsTheKeysToItselfAndOneEscapeGivesTheFocusBack) {
    open();
    openTab(SideListPanel::TAB_ID_TABLE);
    LMPickerList& scale = picker(2);
    focusByKeyboard(scale.button());
    const QString category = picker(1).button().label();
    press(Key::P, {.control = true});
    rest();
    ASSERT_TRUE(PrintScreenHandler::instance());
    // Exactly these two, in either order: with the frame open, Tab must not reach the table behind
    // it.
    EXPECT_THAT(round(), UnorderedElementsAre(term("SCREENSHOT_TAKE"), term("SCREENSHOT_CLOSE")));
    // Down and Up could cancel each other out; the third press leaves one step over, so keys that
    // leaked through would show in the chooser.
    for (const Key key : {Key::Down, Key::Up, Key::Down})
        press(key);
    rest();
    EXPECT_EQ(picker(1).button().label(), category);

    press(Key::Escape);
    rest();
    EXPECT_FALSE(PrintScreenHandler::instance());
    EXPECT_THAT(openPanels(), ElementsAre("side")) << "one Escape closes the frame alone";
    EXPECT_EQ(focused(), &scale.button());
    EXPECT_TRUE(scale.button().showsFocus());

    // Its close button by keyboard.
    press(Key::P, {.control = true});
    rest();
    ASSERT_TRUE(PrintScreenHandler::instance());
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->speech(), term("SCREENSHOT_TAKE")) << "the keyboard goes in with the frame";
    // One Tab leads from the take button to the close button, as the frame holds just these two.
    press(Key::Tab);
    press(Key::Space);
    rest();
    EXPECT_FALSE(PrintScreenHandler::instance());
    EXPECT_EQ(focused(), &scale.button());
}

TEST_F(KeyboardFocus, TheInformationPanelTakesTheFocusFromTheCalloutAndGivesItToTheElementListsTab) {
    open();
    tapCube("Fe");
    focusByKeyboard(*test::findAll<kit::Button>(ui().floatingInfo()).front());
    press(Key::Space);
    rest();
    ASSERT_THAT(openPanels(), ElementsAre("info"));
    ASSERT_TRUE(focused());
    EXPECT_TRUE(focused()->isWithin(&ui().infoPanel()));
    EXPECT_TRUE(focused()->showsFocus());

    press(Key::Escape);
    rest();
    EXPECT_THAT(openPanels(), IsEmpty());
    // The callout that the focus came from is gone by now, so the focus goes to a control that
    // remains.
    EXPECT_EQ(focused(), &ui().listPanel().tabButton(SideListPanel::TAB_ID_ELEMENTS));
    EXPECT_TRUE(focused()->showsFocus());
}

} // namespace
} // namespace lm::kelvorn
