/*
 * Exercises the modal dialogs through real keys and clicks: how they stack, which callback each
 * way out runs, where the focus goes, what is spoken and whether they fit the window. The
 * callbacks and the observed notifications append to one shared list, calls, so its contents prove
 * the order as well as the fact of each answer. Loops over several cases must therefore empty that
 * list between rounds, and each round has to leave no modal open for the next.
 */
#include "controls/focus/focus_policy.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/modals/authentication_panel.h"
#include "dialogs/modals/prompts.h"
#include "input/accessibility/accessibility.h"
#include "model/records/user.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/sliced_image.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "support/fake_machine.h"

namespace lm::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Modals = DialogFixture;

TEST_F(Modals, OneEscapeClosesOnlyTheUpperOfTwoAlerts) {
    noteNotification(NotificationCenter::ON_CLOSED_MODAL);
    Modal::alert("lower", note("lower"));
    Modal::alert("upper", note("upper"));
    EXPECT_THAT(visibleTexts(stage()), Not(Contains("lower")));

    press(Key::Escape);
    // For an alert the notification comes before the callback. Only one pair is recorded, so the
    // Escape was not passed on to the lower alert.
    EXPECT_THAT(calls, ElementsAre("ON_CLOSED_MODAL", "upper"));
    EXPECT_THAT(visibleTexts(stage()), Contains("lower"));
    // The shell stays blocked until the last alert has gone, not just the upper one.
    EXPECT_TRUE(shellState().blocksUserInteraction);

    press(Key::Space); // The focus has returned to the lower alert's button.
    EXPECT_THAT(calls, ElementsAre("ON_CLOSED_MODAL", "upper", "ON_CLOSED_MODAL", "lower"));
    EXPECT_FALSE(shellState().blocksUserInteraction);
}

TEST_F(Modals, TheEscapeThatClosesADialogReachesNothingBeneathIt) {
    // A page that closes a panel of its own on Escape, listening since before the dialog.
    int heardByThePage = 0;
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, Owner::none(),
                     [&](const display::KeyboardEvent& event) { heardByThePage += event.key == Key::Escape; });
    Modal::alert("about", note("about"));
    press(Key::Escape);
    EXPECT_THAT(calls, ElementsAre("about"));
    EXPECT_EQ(heardByThePage, 0);

    // With no dialog open the same key does arrive, which shows that the zero above came from the
    // dialog and not from a deaf listener.
    press(Key::Escape);
    EXPECT_EQ(heardByThePage, 1);
}

TEST_F(Modals, EachWayOutOfAQuestionRunsItsOwnCallback) {
    // Yes announces the closing first and then runs its callback, while the other ways out run
    // theirs first and then announce cancelling and closing. Without a cancel callback the C
    // button runs none, but Escape falls back to the one for no.
    const struct {
        QString button; // Empty for Escape.
        bool hasCancelCallback;
        QStringList expected;
    } cases[] = {{"Y", true, {"ON_CLOSED_MODAL", "yes"}},
                 {"N", true, {"no", "ON_CANCELED_MODAL", "ON_CLOSED_MODAL"}},
                 {"C", true, {"cancel", "ON_CANCELED_MODAL", "ON_CLOSED_MODAL"}},
                 {"C", false, {"ON_CANCELED_MODAL", "ON_CLOSED_MODAL"}},
                 {"", true, {"cancel", "ON_CANCELED_MODAL", "ON_CLOSED_MODAL"}},
                 {"", false, {"no", "ON_CANCELED_MODAL", "ON_CLOSED_MODAL"}}};
    noteNotification(NotificationCenter::ON_CANCELED_MODAL);
    noteNotification(NotificationCenter::ON_CLOSED_MODAL);
    for (const auto& [button, hasCancelCallback, expected] : cases) {
        Modal::confirm("Save?", note("yes"), note("no"), hasCancelCallback ? note("cancel") : nullptr, "Y", "N", "C");
        button.isEmpty() ? press(Key::Escape) : clickButton(button);
        // Taking the list out with exchange leaves it empty for the next case.
        EXPECT_EQ(std::exchange(calls, {}), expected) << button.toStdString();
    }
}

TEST_F(Modals, EnterPressesTheFocusedButtonWhichIsTheDefaultOneAtFirst) {
    // Tab goes from Y to N to C and then round again, so three Tabs and Enter answer yes just as
    // Enter alone does.
    const struct {
        std::vector<Key> keys;
        QStringList expected;
    } cases[] = {{{Key::Enter}, {"yes"}},
                 {{Key::NumpadEnter}, {"yes"}},
                 {{Key::Tab, Key::Enter}, {"no"}},
                 {{Key::Tab, Key::Tab, Key::Enter}, {"cancel"}},
                 {{Key::Tab, Key::Tab, Key::Tab, Key::Enter}, {"yes"}}};
    int heardByThePage = 0;
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, Owner::none(),
                     [&](const display::KeyboardEvent& event) { heardByThePage += event.key == Key::Enter; });
    for (const auto& [keys, expected] : cases) {
        Modal::confirm("Save?", note("yes"), note("no"), note("cancel"), "Y", "N", "C");
        advanceFrames();
        // The last key is held back, because it closes the dialog and the focus has to be looked
        // at before that.
        for (const Key key : keys | std::views::take(keys.size() - 1))
            press(key);
        // Where Tab has moved the focus, it shows.
        const auto* focused = kit::FocusManager::focusedControl();
        ASSERT_TRUE(focused);
        // More than one key means that Tab was pressed. With Enter alone the default button has
        // the focus but does not show it.
        EXPECT_EQ(focused->showsFocus(), keys.size() > 1);
        press(keys.back());
        EXPECT_EQ(std::exchange(calls, {}), expected) << keys.size();
        EXPECT_FALSE(Modal::current());
    }
    Modal::alert("Saved.", note("ok"));
    press(Key::Enter);
    EXPECT_THAT(calls, ElementsAre("ok"));
    // Counts over all the dialogs above: none of their Enter presses reached the page.
    EXPECT_EQ(heardByThePage, 0);
}

// Escape takes the most specific handler there is: the one for Escape, else the one for
// cancelling, else the one for not confirming. The three dialogs each add one of these, and the
// last must answer escape although it has a cancel handler too.
TEST_F(Modals, APromiseGetsTheOptionAndEscapeFallsBack) {
    const Callback<bool> onNo{Owner::none(), [&](bool option) { calls << (option ? "no, ticked" : "no"); }};
    Modal::confirm2("Update?", {}, {}, {}, "Never ask again")->onNotConfirmed(onNo);
    clickButton("Never ask again");
    press(Key::Escape);
    Modal::confirm2("Update?")->onNotConfirmed(onNo).onCancel(note("cancel"));
    press(Key::Escape);
    Modal::confirm2("Update?")->onCancel(note("cancel")).onEscapeKeyCancel(note("escape"));
    press(Key::Escape);
    EXPECT_THAT(calls, ElementsAre("no, ticked", "cancel", "escape"));
}

TEST_F(Modals, ADialogOpenedByTheNoButtonStaysAndNothingIsLeftBehind) {
    const auto askAndRefuse = [&] {
        // The alert opens inside the callback, while the question is still on its way out, so the
        // closing of the question must not take the new dialog with it.
        Modal::confirm("Sure?", {}, [] { Modal::alert("Then not"); });
        clickButton(Word::NO());
        EXPECT_THAT(visibleTexts(stage()), ElementsAre("Then not", "OK"));
        clickButton("OK");
        mouseLeave();
        advance(1s);
    };
    // The first round is not measured, since it may create objects that are made once and kept.
    // Only a second, identical round has to end with the count it began with.
    askAndRefuse();
    const auto objects = Object::liveCount();
    askAndRefuse();
    EXPECT_EQ(Object::liveCount(), objects);
}

TEST_F(Modals, ABlockAlertHasNoWayOut) {
    Modal::blockAlert("This version has <b>expired</b>.");
    press(Key::Escape);
    // Neither a further alert nor another Escape may lift the lock.
    Modal::alert("Later");
    press(Key::Escape);
    EXPECT_TRUE(Modal::isProgramLocked());
    EXPECT_TRUE(shellState().blocksUserInteraction);
}

TEST_F(Modals, WhereToSaveAnswersAfterItHasClosed) {
    const PromptAskWhereToSave::Choice choice{Owner::none(), [&](const QString& destination, bool editable) {
                                                  EXPECT_FALSE(Modal::current());
                                                  calls << destination + (editable ? "" : ", locked");
                                              }};
    PromptAskWhereToSave::show(choice, true);
    advanceFrames();
    // The option is switched by clicking the middle of its label. It starts ticked, so one click
    // turns editable off and the answer ends in "locked".
    for (const auto& text : findAll<kit::TextRenderer>(stage()))
        if (text->text() == term("MAKE_FILE_EDITABLE"))
            click(centreOf(*text));
    clickButton(Word::SAVE_LOCAL());
    // The answer is not given during the click but shortly after, when the callback can already
    // find no current modal.
    EXPECT_THAT(calls, IsEmpty());
    advance(10ms);

    PromptAskWhereToSave::show(choice, false, {}, note("cancelled"));
    press(Key::Escape);
    EXPECT_THAT(calls, ElementsAre("local, locked", "cancelled"));
}

TEST_F(Modals, AChoiceReportsItsIndex) {
    MultipleChoice::show({Owner::none(), [&](int index) { calls << QString::number(index); }}, "Camera",
                         {"Front", "Back", "Desk"});
    clickButton("Back");
    advance(1s);
    // Indices count from zero, so the second entry, Back, is 1.
    EXPECT_THAT(calls, ElementsAre("1"));
}

TEST_F(Modals, AFileNameMustNotBeBlank) {
    PromptFileName::show({Owner::none(), [&](const QString& name, const QString& description) {
                              calls << name;
                              // A description left untouched arrives as a null string, not merely
                              // an empty one.
                              EXPECT_TRUE(description.isNull());
                          }});
    advance(200ms);
    type("  ");
    press(Key::Enter);
    EXPECT_THAT(calls, IsEmpty());

    // The two blanks are still in the field, which holds 40 characters: of the 50 typed, 38 fit.
    // The name is handed over with its leading blanks, not trimmed.
    type(QString(50, 'x'));
    press(Key::Enter);
    EXPECT_THAT(calls, ElementsAre("  " + QString(38, 'x')));
    EXPECT_FALSE(Modal::current());
}

TEST_F(Modals, TheNameDialogSaysItsFieldsByTheirNamesAndEscapeCancelsIt) {
    installFocusPolicy();
    fakeProcesses();
    Accessibility::init();
    Accessibility::setSpeechEnabled(true);
    advance(3s);
    const auto spoken = [] { return hearSpeech(); };
    const std::pair<const char*, QStringList> languages[] = {
        {"en", {"Name, text field", "Description, text field"}},
        {"de", {"Name, Eingabefeld", "Beschreibung, Eingabefeld"}},
    };
    for (const auto& [language, expected] : languages) {
        SCOPED_TRACE(language);
        User::getInstance().setLanguageByAbbreviation(language);
        // Listening also empties what has been heard, so this drops anything said before the
        // dialog opens, such as on the change of language.
        spoken();
        PromptFileName::show({Owner::none(), [&](const QString& name, const QString&) { calls << name; }},
                             note("cancelled"), "Iron");
        advance(1s);
        // The name field is spoken without a key press because it has the focus from the start;
        // Tab then moves on to the description.
        QStringList said = spoken();
        press(Key::Tab);
        advance(1s);
        said << spoken();
        EXPECT_EQ(said, expected);
        press(Key::Escape);
        advance(1s);
        EXPECT_FALSE(Modal::current());
        EXPECT_THAT(calls, ElementsAre("cancelled"));
        calls.clear();
    }
}

TEST_F(Modals, AnAlertFitsTheWindowWhateverItsText) {
    resize(1280, 720);
    QString garbage;
    // The remainder runs from 0 to 93, giving the characters 0x21 to 0x7E: all printable ASCII but
    // the space, so there is no blank to break a line at. It includes < and &, which a text with
    // markup could stumble over.
    for (int i = 0; i < 12000; ++i)
        garbage += QChar(0x21 + (i * 7919) % 0x5E);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << "Line " + QString::number(i) + " of a long report.";
    const std::pair<const char*, std::function<void()>> alerts[] = {
        {"bytes without a space", [&] { Modal::alert(garbage); }},
        {"many lines", [&] { Modal::alert(lines.join("<br>")); }},
        {"a question", [&] { Modal::confirm(garbage, note("yes"), note("no")); }},
    };
    // The window and the bounds below are both in stage coordinates, so they can be compared
    // directly.
    const QRectF window(0, 0, nativeStage().stageWidth(), nativeStage().stageHeight());
    for (const auto& [name, open] : alerts) {
        SCOPED_TRACE(name);
        open();
        advance(500ms);
        // The first nine-slice image found in the modal is taken as the panel's background, and
        // its bounds as those of the panel.
        const QRectF panel = findAll<display::Scale9Image>(*Modal::current()).front()->boundsIn(nullptr);
        EXPECT_TRUE(window.contains(panel)) << panel.height() << " high in a window of " << window.height();
        const auto buttons = findAll<kit::Button>(*Modal::current());
        ASSERT_FALSE(buttons.empty());
        for (const auto& button : buttons)
            EXPECT_TRUE(panel.contains(button->boundsIn(nullptr)));
        saveShot(QString("dialog-long-") + QString(name).replace(' ', '-'));
        // A real click also proves that the button can be reached, and it clears the stage for the
        // next alert.
        click(buttons.back());
        advanceFrames();
        EXPECT_FALSE(Modal::current()) << "its button closes it";
    }
}

TEST_F(Modals, GermanTextsStayInsideTheirPanels) {
    Language::forAbbreviation("de")->activate();
    resize(1280, 900);
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"alert",
         [] { Modal::alert(Message::SERVICE_CONNECTION_FAILED() + " <a href='https://example.org'>Hilfe</a>"); }},
        {"confirm",
         [] {
             Modal::confirm2(Message::SERVICE_CONNECTION_FAILED(), "SPEICHERN", "NICHT SPEICHERN", "ABBRECHEN",
                             "Nicht mehr fragen");
         }},
        {"where", [] { PromptAskWhereToSave::show({}, true); }},
        {"name", [] { PromptFileName::show({}); }},
        {"choice",
         [] {
             MultipleChoice::show({}, "Kamera wählen", {"Vorderseite", "Rückseite", "Dokumentenkamera"});
         }},
        {"authentication", [] {
             // Without a stored login show() opens nothing, and Modal::current() would be null
             // when it is dereferenced below.
             User::getInstance().storeLoginInfos("ada", "engine");
             AuthenticationPanel::show();
         }}};
    for (const auto& [name, open] : dialogs) {
        open();
        advance(500ms);
        saveShot(QString("dialog-") + name);
        const QRectF panel = findAll<display::Scale9Image>(*Modal::current()).front()->boundsIn(nullptr);
        // Controls of zero width take up no room and are passed over; every other one must lie
        // wholly inside the panel.
        for (const auto& control : findAll<kit::Control>(*Modal::current()))
            EXPECT_TRUE(control->width() == 0 || panel.contains(control->boundsIn(nullptr)))
                << name << ": " << control->className().toStdString();
        // Closed directly rather than by a button, as the dialogs share no common one. The next
        // must not open on top of this.
        Modal::current()->close();
    }
}

} // namespace
} // namespace lm::test
