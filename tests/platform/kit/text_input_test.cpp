/*
 * Types into text fields by simulated keys and composed input, and in one test through the real X
 * server, then compares the text, the lines as laid out and the clipboard. The value of a field
 * and what its layout shows are checked apart, since they differ while text is being composed and
 * in a password field.
 */
#include "platform/core/global.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/kit_harness.h"
#include "platform/kit/text/text_input.h"
#include "support/fake_machine.h"

#include <QProcess>
#include <QScopeGuard>

namespace lm::kit {
namespace {

using namespace testing;

constexpr Modifiers Ctrl{.control = true};
constexpr Modifiers Shift{.shift = true};

class TextInputs : public test::KitHarness {
public:
    template <class T = TextInput>
    Ref<T> inputAt(double y) {
        return showAt(make<T>(), {0, y, 200, 60});
    }
};

TEST_F(TextInputs, TypingSelectingClipboardAndUndo) {
    test::fakeDesktop();
    const auto input = inputAt(0);
    record(*input, {Control::FOCUS_IN, TextInput::ENTER, Control::FOCUS_OUT});
    click(input);
    type("noble gas");
    // Selects the last word. Cutting leaves "noble ", and pasting at the start puts "gas" before
    // it.
    press(Key::Left, {.control = true, .shift = true});
    press(Key::X, Ctrl);
    press(Key::Home);
    press(Key::V, Ctrl);
    EXPECT_EQ(input->text(), "gasnoble ");
    press(Key::Z, Ctrl);
    // The paste and the cut are steps of their own, so it takes two undos to get back.
    press(Key::Z, Ctrl);
    EXPECT_EQ(input->text(), "noble gas");

    input->textEditor().setMaxChars(12);
    test::fakeDesktop().clipboard = "\nes and more";
    press(Key::End);
    press(Key::V, Ctrl);
    press(Key::Enter);
    click({600, 600});
    type("x");
    // Nine characters leave room for three of the pasted ones, and the line break turns into a
    // space as the field has one line: " es". The "x" was typed after the click outside took the
    // focus, so it is lost.
    EXPECT_EQ(input->text(), "noble gas es");
    EXPECT_THAT(takeHeard(), ElementsAre("focusIn", "enter", "focusOut"));
}

TEST_F(TextInputs, ComposedTextShowsButCountsOnlyOnceCommittedAndGoesWhole) {
    const auto input = inputAt(0);
    record(*input, {Control::CHANGE});
    input->setFocus();
    EXPECT_TRUE(window().textEntry());
    // The first part is committed text, here none, and the second what is still being composed.
    window().handleInput(runtime::TextInput{{}, "´"});
    input->validate();
    EXPECT_EQ(input->textEditor().layout().text(), "´");
    EXPECT_THAT(takeHeard(), IsEmpty());

    window().handleInput(runtime::TextInput{"é"});
    window().handleInput(runtime::TextInput{"n\u0303😀"});
    // Each press takes a whole character as the reader sees it. The emoji is two UTF-16 units and
    // the n with its combining tilde two more, so four units go in two presses.
    press(Key::Backspace);
    press(Key::Backspace);
    EXPECT_EQ(input->text(), "é");
    input->dispose();
    EXPECT_FALSE(window().textEntry());
}

TEST_F(TextInputs, DeadKeysOfTheRealKeyboardMakeAccentedLetters) {
    // A window on the virtual screen, typed at through the X server, so that the keys pass the system's composing.
    resetGlobals();
    bool isActive = false;
    window().on(runtime::Window::ACTIVATE, Owner::none(), [&] { isActive = true; });
    window().setBounds({0, 0, 400, 200});
    window().setVisible(true);
    window().activate();
    // The typing tool sends keys to whichever window is active, so nothing may be typed before
    // this one is.
    ASSERT_TRUE(waitUntil([&] { return isActive; }));
    const auto input = inputAt(0);
    input->setFocus();

    // A layout with dead keys on ' ~ and ".
    ASSERT_EQ(QProcess::execute("setxkbmap", {"-layout", "us", "-variant", "intl"}), 0);
    // The layout belongs to the X server and not to this process, so it would stay changed for
    // whatever runs after.
    const auto restore = qScopeGuard([] { QProcess::execute("setxkbmap", {"-layout", "us"}); });
    QProcess::execute("xdotool", {"key", "--delay", "50", "dead_acute", "e", "dead_tilde", "n", "dead_diaeresis", "u"});
    // The keys arrive from another process in real time, which advancing the test's clock would
    // not bring about.
    EXPECT_TRUE(waitUntil([&] { return input->text() == "éñü"; })) << input->text().toStdString();
    restart();
}

TEST_F(TextInputs, APasswordIsMaskedAndKeptFromClipboardAndInputMethods) {
    test::fakeDesktop().clipboard = "before";
    FocusManager::enable(stage());
    const auto user = inputAt(0);
    const auto password = inputAt(100);
    password->textEditor().setDisplayAsPassword(true);
    click(user);
    type("me");
    press(Key::Tab);
    type("abc");
    press(Key::A, Ctrl);
    press(Key::C, Ctrl);
    advanceFrames();
    EXPECT_EQ(user->text() + password->text(), "meabc");
    EXPECT_EQ(password->textEditor().layout().text(), "•••");
    EXPECT_EQ(test::fakeDesktop().clipboard, "before");
    // The flag tells the input method side that the entry is secret, so that it does not learn or
    // suggest from it.
    EXPECT_TRUE(window().textEntry()->isSecret);
}

TEST_F(TextInputs, AnAreaTakesLineBreaksAndTheMouseSelects) {
    const auto area = inputAt<TextArea>(0);
    area->setFocus();
    type("one");
    press(Key::Enter);
    type("two");
    press(Key::Up);
    press(Key::Home);
    press(Key::End, Shift);
    type("1");
    // The caret went up to the first line and selected it from start to end, so "1" replaces "one"
    // and the break stays.
    EXPECT_EQ(area->text(), "1\ntwo");

    advanceFrames();
    // From the first line's start to a point right of and below the last character, so that the
    // whole text is selected.
    drag({0, 2}, {150, 55});
    press(Key::Delete);
    EXPECT_EQ(area->text(), "");
}

/// A text may be long, and setting it into lines costs its whole length: the focus that comes and goes as dialogs and
/// the busy overlay open and close over the field leaves the lines as they were set, and only an edit, or a composition
/// that the focus ends, sets them again.
TEST_F(TextInputs, AFocusThatComesAndGoesLeavesTheTextSetAsItWas) {
    const auto area = inputAt<TextArea>(0);
    area->setText("electrons fill the shells of the atom");
    area->validate();
    const auto linesNow = [&] {
        area->validate();
        // The address stands for the layout: the same one means that the lines were kept.
        // Validating first lets pending changes take effect.
        return &area->textEditor().layout().lines();
    };
    const auto* set = linesNow();
    area->setFocus();
    EXPECT_EQ(linesNow(), set) << "focus in";
    area->clearFocus();
    EXPECT_EQ(linesNow(), set) << "focus out";

    area->setFocus();
    type("s");
    EXPECT_NE(linesNow(), set) << "an edit";
    set = linesNow();
    window().handleInput(runtime::TextInput{{}, "´"});
    EXPECT_NE(linesNow(), set) << "a composition";
    set = linesNow();
    area->clearFocus();
    EXPECT_NE(linesNow(), set) << "the composition that the focus ends";
    // The composed accent is dropped when the focus goes, while the committed "s" stays.
    EXPECT_EQ(area->textEditor().layout().text(), "electrons fill the shells of the atoms");
}

TEST_F(TextInputs, RaisedCharactersStayRaisedAsTheTextAroundThemChanges) {
    TextEditor& editor = inputAt(0)->textEditor();
    editor.setHtmlText("5×10<sup>3</sup>");
    editor.replaceText(0, 1, "1.5");
    // The first edit made the text two longer, so the raised 3 moved from 4 to 6 and the end is at
    // 7. An empty range inserts there, and the flag raises the new character.
    editor.replaceText(7, 7, "2", true);
    EXPECT_EQ(editor.text(), "1.5×1032");
    // Goes one past each end of the eight characters, where the answer must be false.
    for (int index = -1; index <= 8; ++index)
        EXPECT_EQ(editor.isSuperscriptAt(index), index == 6 || index == 7) << index;
}

} // namespace
} // namespace lm::kit
