/*
 * Drives the table by keyboard and mouse with the screen reader on and compares what the speech
 * program was asked to say, in several languages. One fixture opens the table, switches the reader
 * on and collects the utterances; its aliases give further groups of tests their own lists of
 * languages. Reading the speech also empties it, so a test calls spoken() and drops the result
 * wherever earlier utterances would mix with those it checks. Expected texts are mostly put
 * together from the program's own terms, so that one test serves each language.
 */
#include "controls/text/interactive_text_field_text_renderer.h"
#include "periodic_table/model/data_controller.h"
#include "periodic_table/table_harness.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "projects/pictures/print_screen_handler.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "support/fake_machine.h"

namespace lm::kelvorn {
namespace {

using namespace testing;

class ScreenReaderTour : public TableHarness, public WithParamInterface<const char*> {
public:
    /// What the speech program was asked to say since the last look, once the focus has rested.
    QStringList spoken() {
        // The wait comes before the reading, so that an utterance held back until the focus rests
        // is counted with the key that caused it.
        advance(800ms);
        return test::hearSpeech();
    }
    /// The table in the test's language, at rest, with the screen reader switched on by F10.
    void openWithTheReaderOn() {
        open(GetParam());
        rest();
        test::fakeProcesses();
        press(Key::F10);
        advance(3s);
    }
    QStringList after(Key key) {
        press(key);
        rest();
        return spoken();
    }
    // Both arguments are keys of terms, not finished texts; the translation happens here.
    static QString said(const QString& name, const QString& role) { return term(name) + ", " + term(role); }
};

TEST_P(ScreenReaderTour, TheKeyboardAloneHearsEachControlAndEachPickedElementOnce) {
    openWithTheReaderOn();
    spoken();

    const QString tab = termKey("ROLE_TAB"), button = termKey("ROLE_BUTTON"), dropDown = termKey("ROLE_DROP_DOWN");
    // A list that takes the focus tells how to move through it.
    const QString hint = term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION");
    const SortOrderList& orders = app().dataCtrl().orderList;
    const auto one = [](const QString& text) { return ElementsAre(text); };
    // Each step starts from the focus and selection the one before it left, so their order
    // matters. The expected texts are all built before the first key is pressed and cannot draw on
    // anything a step changes.
    const std::pair<Key, Matcher<QStringList>> steps[] = {
        {Key::Tab, one(said("TAB_ELEMENTS", tab))},
        {Key::Space, IsEmpty()},
        {Key::Tab, one(said("TAB_TABLE", tab))},
        {Key::Tab, one(said("TAB_INFO", tab))},
        // The chooser of the order is said by its name and the order chosen.
        {Key::Tab, one(orders.getAttr("label") + ", " + orders.getOrders().front()->label + ", " + term(dropDown))},
        {Key::Tab, ElementsAre(said("TAB_ELEMENTS", "ROLE_LIST"), hint)},
        {Key::Down, one(element("H")->name())},
        {Key::Down, one(element("He")->name())},
        {Key::Tab, one(said("CALLOUT_SHOW_INFO", button))},
        // The callout's button goes with the callout, and the focus into the panel.
        {Key::Space, ElementsAre(element("He")->name(), Word::PROPERTIES() + ", " + term("ROLE_LIST"), hint)},
        {Key::Tab, one(said("INFO_PANEL_LINK", "ROLE_LINK"))},
        {Key::Tab, one(said("INFO_PANEL_CLOSE", button))},
        {Key::Tab, one(said("INFO_PANEL_ATOM", button))},
        {Key::Tab, one(said("INFO_PANEL_PREVIOUS", button))},
        {Key::Space, ElementsAre(element("H")->name(), said("INFO_PANEL_PREVIOUS", button))},
        {Key::Tab, one(said("INFO_PANEL_NEXT", button))},
    };
    int step = 0;
    for (const auto& [key, expected] : steps)
        EXPECT_THAT(after(key), expected) << "step " << step++;
    // The button for the previous element moved the selection from He back to H; the one for the
    // next was only focused, not pressed.
    EXPECT_EQ(selected(), "H");

    // The mouse picks as well.
    press(Key::Escape);
    // What Escape causes to be said is heard and dropped here, so that the tap on the cube is
    // judged alone.
    rest();
    spoken();
    tapCube("Fe");
    rest();
    EXPECT_THAT(spoken(), ElementsAre(element("Fe")->name()));
    // The other expectations come from the same terms as the speech and would agree even if a
    // wrong language were loaded; this one is spelled out.
    if (QString(GetParam()) == "de")
        EXPECT_EQ(element("Fe")->name() + ' ' + said("TAB_ELEMENTS", tab), "Eisen Elementliste, Registerkarte");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenReaderTour, Values("en", "de"));

using ChoicesAloud = ScreenReaderTour;

TEST_P(ChoicesAloud, EachDropDownIsSaidByItsNameAndChoiceAndEachNewChoiceAsItIsMadeAndTheLinkAsALink) {
    openWithTheReaderOn();
    openTab(SideListPanel::TAB_ID_TABLE);
    spoken();

    const DataController& data = app().dataCtrl();
    // The names stand in the order of the choosers in the tab, as picker(index) counts them:
    // layout, category, scale.
    const QString names[] = {data.layoutList.getAttr("label"), data.categoryList.getAttr("label"),
                             data.propertyList.getAttr("scales.label")};
    const QString hint = term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION");
    for (int index = 0; index < 3; ++index) {
        LMPickerList& chooser = picker(index);
        // The focus is given with the keyboard as its cause, as if Tab had brought it, which
        // spares the walk through the controls before it.
        kit::FocusManager::active()->setFocus(&chooser.button(), kit::FocusCause::Keyboard);
        EXPECT_THAT(spoken(),
                    ElementsAre(names[index] + ", " + chooser.button().label() + ", " + term("ROLE_DROP_DOWN")));
        // Opening names the list and how to move in it, but not the current choice, which was said
        // with the button.
        EXPECT_THAT(after(Key::Space), ElementsAre(names[index] + ", " + term("ROLE_LIST"), hint));
        // Down goes from the first row to the second, so the chooser must still stand at its first
        // choice when its turn comes. The choice then made stays in force for the rest of the
        // loop.
        const QString choice = chooser.dataProvider()->itemAt<LMPickerListItem>(1)->label;
        EXPECT_THAT(after(Key::Down), ElementsAre(choice));
        // The list closes, and the focus is said where it comes back.
        EXPECT_THAT(after(Key::Space), ElementsAre(names[index] + ", " + choice + ", " + term("ROLE_DROP_DOWN")));
        EXPECT_EQ(kit::FocusManager::focusedControl(), &chooser.button()) << index;
    }

    openTab(SideListPanel::TAB_ID_APPINFO);
    spoken();
    const auto links = test::findAll<LinkButton>(ui().listPanel());
    ASSERT_THAT(links, SizeIs(1));
    kit::FocusManager::active()->setFocus(links.front().get(), kit::FocusCause::Keyboard);
    // The link's name is the same in each language; only its role is translated.
    EXPECT_THAT(spoken(), ElementsAre("IUPAC, " + term("ROLE_LINK")));

    // The information panel's link is reached by Tab, said as a link, and opened by Space.
    ui().hideListPanel();
    rest();
    openInfo("Fe");
    // The link comes just before the close button in the Tab order, so Shift+Tab from there
    // reaches it by a real key press.
    kit::FocusManager::active()->setFocus(&infoButton("close"), kit::FocusCause::Keyboard);
    spoken();
    press(Key::Tab, {.shift = true});
    rest();
    EXPECT_THAT(spoken(), ElementsAre(term("INFO_PANEL_LINK") + ", " + term("ROLE_LINK")));
    after(Key::Space);
    EXPECT_THAT(test::fakeDesktop().openedUrls, ElementsAre(element("Fe")->link()));
}

// The alias makes this a suite with a name of its own, which lets it run in four languages while
// the tour runs in two.
INSTANTIATE_TEST_SUITE_P(Languages, ChoicesAloud, Values("en", "de", "es", "pt-BR"));

using PanelsAloud = ScreenReaderTour;

TEST_P(PanelsAloud, TheInformationPanelSaysWhereTheFocusIsAndClosedGivesItToTheElementListsTab) {
    openWithTheReaderOn();
    const QString hint = term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION");
    // Both ways of closing run in one session, so the second round also shows that the first left
    // nothing selected: Down must pick H again.
    for (const Key close : {Key::Space, Key::Escape}) {
        SCOPED_TRACE(close == Key::Space ? "Close" : "Escape");
        openTab(SideListPanel::TAB_ID_ELEMENTS);
        kit::FocusManager::active()->setFocus(test::find<kit::List>(ui().listPanel()).get(), kit::FocusCause::Keyboard);
        after(Key::Down);
        EXPECT_THAT(after(Key::Tab), ElementsAre(said("CALLOUT_SHOW_INFO", "ROLE_BUTTON")));
        // The callout's button goes with the callout, and the focus into the panel.
        EXPECT_THAT(after(Key::Space),
                    ElementsAre(element("H")->name(), Word::PROPERTIES() + ", " + term("ROLE_LIST"), hint));
        // Space needs the close button focused and that focus is itself spoken, so it is dropped.
        // Escape works from the list where the focus already is.
        if (close == Key::Space) {
            kit::FocusManager::active()->setFocus(&infoButton("close"), kit::FocusCause::Keyboard);
            spoken();
        }
        EXPECT_THAT(after(close), ElementsAre(said("TAB_ELEMENTS", "ROLE_TAB")));
        EXPECT_THAT(openPanels(), IsEmpty());
        // With the panels shut the tab button is still there to take the focus, and it must show
        // it, or a keyboard user would lose their place.
        EXPECT_EQ(kit::FocusManager::focusedControl(), &ui().listPanel().tabButton(SideListPanel::TAB_ID_ELEMENTS));
        EXPECT_TRUE(kit::FocusManager::focusedControl()->showsFocus());
    }
}

TEST_P(PanelsAloud, CtrlPAsTheFirstKeyFocusesTheFramesButtonAndTheFileChooserIsSaidForWhatItIs) {
    openWithTheReaderOn();
    spoken();
    // The test is about the very first key, so a focus set by the opening of the table would make
    // it meaningless.
    ASSERT_FALSE(kit::FocusManager::focusedControl()) << "no key has moved the focus yet";
    // Dialog and focused button form one utterance joined by a full stop, not two entries in the
    // list.
    const QString frame =
        term("SCREENSHOT_TOOL") + ", " + term("ROLE_DIALOG") + ". " + said("SCREENSHOT_TAKE", "ROLE_BUTTON");
    press(Key::P, {.control = true});
    rest();
    EXPECT_THAT(spoken(), ElementsAre(frame));
    ASSERT_TRUE(kit::FocusManager::focusedControl());
    EXPECT_TRUE(kit::FocusManager::focusedControl()->showsFocus());
    // Closed, it leaves the keyboard where Tab would have begun, and says so.
    EXPECT_THAT(after(Key::Escape), ElementsAre(said("TAB_ELEMENTS", "ROLE_TAB")));
    EXPECT_FALSE(PrintScreenHandler::instance());

    // While the system's file chooser stands, the window beneath it is not said; once it closes, the focus is.
    test::fakeDesktop().holdsDialogs = true;
    press(Key::P, {.control = true});
    rest();
    EXPECT_THAT(spoken(), ElementsAre(frame));
    // Space presses the frame's button. Since the dialog is held open, its title can be read here
    // and the silence beneath it checked before an answer is given.
    const QStringList opening = after(Key::Space);
    ASSERT_FALSE(test::fakeDesktop().dialogs.empty());
    ASSERT_FALSE(test::fakeDesktop().dialogs.back().title.isEmpty());
    EXPECT_THAT(opening, ElementsAre(test::fakeDesktop().dialogs.back().title + ", " + term("ROLE_DIALOG")));
    advance(3s);
    EXPECT_THAT(spoken(), IsEmpty());
    // The path must be set before answerDialog, which hands it to the waiting program.
    test::fakeDesktop().choices = {runtime::desktopPath("table.jpg")};
    test::fakeDesktop().answerDialog();
    rest();
    EXPECT_THAT(spoken(), ElementsAre(said("TAB_ELEMENTS", "ROLE_TAB")));
    EXPECT_TRUE(runtime::exists(runtime::desktopPath("table.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelsAloud, Values("en", "de"));

} // namespace
} // namespace lm::kelvorn
