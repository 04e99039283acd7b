#include "periodic_table/table_harness.h"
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
        advance(800ms);
        QStringList texts;
        for (const auto& process : std::exchange(test::fakeProcesses(), {})) {
            texts << process->command.arguments.last();
            process->endWithExit(0);
        }
        return texts;
    }
    QStringList after(Key key) {
        press(key);
        rest();
        return spoken();
    }
    static QString said(const QString& name, const QString& role) { return term(name) + ", " + term(role); }
};

TEST_P(ScreenReaderTour, TheKeyboardAloneHearsEachControlAndEachPickedElementOnce) {
    open(GetParam());
    rest();
    test::fakeProcesses();
    press(Key::F10);
    advance(3s);
    spoken();

    const QString tab = termKey("ROLE_TAB"), button = termKey("ROLE_BUTTON");
    const auto one = [](const QString& text) { return ElementsAre(text); };
    const std::pair<Key, Matcher<QStringList>> steps[] = {
        {Key::Tab, one(said("TAB_ELEMENTS", tab))},
        {Key::Space, IsEmpty()},
        {Key::Tab, one(said("TAB_TABLE", tab))},
        {Key::Tab, one(said("TAB_INFO", tab))},
        // The chooser of the order says the order chosen.
        {Key::Tab,
         ElementsAre(testing::Property(&QString::toStdString, EndsWith(", " + term("ROLE_DROP_DOWN").toStdString())))},
        {Key::Tab, one(said("TAB_ELEMENTS", "ROLE_LIST"))},
        {Key::Down, one(element("H")->name())},
        {Key::Down, one(element("He")->name())},
        {Key::Tab, one(said("CALLOUT_SHOW_INFO", button))},
        {Key::Space, one(element("He")->name())},
        {Key::Tab, one(Word::PROPERTIES() + ", " + term("ROLE_LIST"))},
        {Key::Tab, one(said("INFO_PANEL_CLOSE", button))},
        {Key::Tab, one(said("INFO_PANEL_ATOM", button))},
        {Key::Tab, one(said("INFO_PANEL_PREVIOUS", button))},
        {Key::Space, one(element("H")->name())},
        {Key::Tab, one(said("INFO_PANEL_NEXT", button))},
    };
    int step = 0;
    for (const auto& [key, expected] : steps)
        EXPECT_THAT(after(key), expected) << "step " << step++;
    EXPECT_EQ(selected(), "H");

    // The mouse picks as well.
    press(Key::Escape);
    rest();
    spoken();
    tapCube("Fe");
    rest();
    EXPECT_THAT(spoken(), ElementsAre(element("Fe")->name()));
    if (QString(GetParam()) == "de")
        EXPECT_EQ(element("Fe")->name() + ' ' + said("TAB_ELEMENTS", tab), "Eisen Elementliste, Registerkarte");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenReaderTour, Values("en", "de"));

} // namespace
} // namespace lm::kelvorn
