/*
 * Opens an on-screen keyboard over a text field and works it by mouse and by physical keys. A key
 * press travels through the keyboard to its controller, which edits the field and keeps a matching
 * expression for calculation. The tests compare both, along with the list of triggered keys that
 * open() records.
 */
#include "input/keyboard/ui_keyboard.h"
#include "platform/kit/text/text_editor.h"
#include "support/accessibility_harness.h"

namespace lm {
namespace {

class OnScreenKeyboard : public test::AccessibilityHarness {
public:
    // Can be called repeatedly in a test: the old keyboard goes and the shared field is emptied,
    // but what was heard stays until takeHeard().
    void open(Ref<IKeyboardController> controller = UIKeyboard::createNumericLayout(), int paddingVertical = 0) {
        disposeAndClear(keyboard);
        field->setText({});
        keyboard = make<UIKeyboard>();
        keyboard->paddingHorizontal = 10;
        keyboard->paddingVertical = paddingVertical;
        keyboard->setController(std::move(controller));
        keyboard->setTextfield(field.get());
        keyboard->on(SoftKeyboardEvent::KEY_TRIGGERED, Owner::none(), [this](const SoftKeyboardEvent& event) {
            // A key of the layout is noted by its command; a typed character without a key stands
            // in angle brackets.
            heard << (event.keyController ? event.command : '<' + event.character + '>');
        });
        show(keyboard);
    }

    // The command must exist in the current layout, since the result is dereferenced unchecked.
    KeyController& key(const QString& command) { return *keyboard->getKeyByCommand(command); }

    void tapKeys(const QString& commands) {
        for (const QString& command : commands.split(' '))
            tap(centreOf(key(command)));
    }

    /// A raised character follows a "^".
    QString shown() const {
        QString text;
        for (int i = 0; i < field->text().size(); ++i)
            text += (field->isSuperscriptAt(i) ? "^" : "") + field->text().mid(i, 1);
        return text;
    }

    Ref<kit::TextEditor> field = make<kit::TextEditor>();
    Ref<UIKeyboard> keyboard;
};

TEST_F(OnScreenKeyboard, KeysEditTheFieldAndTheExpression) {
    useLanguage("de");
    // A second exponent key after a finished power starts a new factor, so 2^3 becomes 2^3×4. The
    // raised "x" after 10 is a placeholder that the next digit replaces. On an empty field "mul"
    // and "exponent" do nothing, but "sub" is accepted as a sign.
    const struct {
        const char *keys, *field, *expression;
    } cases[] = {
        {"2 exponent 3", "2^3", "pow(2,3)"},
        {"2 exponent 3 exponent 4", "2^3×4", "pow(2,3)×4"},
        {"5 10^x", "5×10^x", "5×10x"},
        {"5 10^x 3", "5×10^3", "5×pow(10,3)"},
        {"2 exponent sub 1", "2^-^1", "pow(2,-1)"},
        {"2 exponent 3 add exponent 4", "2^3+4", "pow(2,3)+4"},
        {"2 exponent 3 10^x", "2^3", "pow(2,3)"},
        {"7 div 1 . 5 exponent 2", "7÷1,5^2", "7÷pow(1.5,2)"},
        {"mul exponent sub 1", "-1", "-1"},
        {"2 exponent 3 clear", "0", "0"},
        {"2 exponent 3 clear add 7", "7", "7"},
    };
    for (const auto& [keys, text, expression] : cases) {
        open();
        tapKeys(keys);
        EXPECT_EQ(shown(), text) << keys;
        // The field follows the language, with a decimal comma in German, while the expression
        // keeps the point: "7÷1,5^2" against "7÷pow(1.5,2)".
        EXPECT_EQ(keyboard->controller()->inputText(), expression) << keys;
    }
}

TEST_F(OnScreenKeyboard, KeysShareTheirBordersAndEveryLineStaysFourUnitsWide) {
    open();
    // Keys are 100 wide and overlap by 2: four columns give 400 - 6 = 394, plus 10 of padding on
    // each side is 414. Five rows give 500 - 8 = 492.
    EXPECT_EQ(keyboard->bounds(), QRectF(0, 0, 414, 492));
    EXPECT_EQ(key("0").bounds(), QRectF(10, 392, 198, 100));
    EXPECT_EQ(key(".").x(), 206);
    tapKeys("2 exponent");
    mouseMove(centreOf(key("5")));
    saveShot("keyboard-numeric");

    const auto layout = UIKeyboard::createNumericLayout();
    layout->hideExponent();
    layout->hideTenToX();
    // Hiding twice must change nothing more.
    layout->hideTenToX();
    layout->showOptionsKey();
    open(layout);
    EXPECT_EQ(key("clear").label(), "Clear");
    // Spreads over three columns: 300 - 4 = 296.
    EXPECT_EQ(key("clear").width(), 296);
    EXPECT_EQ(key("options").bounds(), QRectF(10, 392, 100, 100));
    EXPECT_EQ(key("enter").x(), 304);
    // Drops the keys tapped on the first keyboard.
    takeHeard();
    tapKeys("4 options");
    EXPECT_EQ(takeHeard(), QStringList({"4", "options"}));
    EXPECT_EQ(shown(), "4");

    open(make<KeyboardLayout_SIMPLE_NUMERIC>(), 10);
    EXPECT_EQ(keyboard->bounds(), QRectF(0, 0, 316, 414));
    tapKeys("1 2 delete 3");
    EXPECT_EQ(shown(), "13");
    key("delete").setIsEnabled(false);
    tapKeys("delete");
    EXPECT_EQ(shown(), "13");
    EXPECT_THAT(colorAt(key("delete").position() + QPointF(8, 8)), test::IsColor(0xEFEFEF));
    saveShot("keyboard-digits");
}

TEST_F(OnScreenKeyboard, OnlyAReleaseOnThePressedKeyTriggersIt) {
    open();
    const QPointF seven = centreOf(key("7")), eight = centreOf(key("8"));
    // Neither the key pressed nor the key under the release may trigger.
    drag(seven, eight);
    EXPECT_TRUE(heard.isEmpty());

    mouseDown(seven);
    // 35 units off the centre is still inside the key but clear of its label.
    EXPECT_THAT(colorAt(seven + QPointF(35, 35)), test::IsColor(KeyController::HighlightColor));
    mouseMove(eight);
    EXPECT_THAT(colorAt(seven + QPointF(35, 35)), test::IsColor(0xFFFFFF));
    mouseMove(seven);
    mouseUp(seven);
    EXPECT_EQ(takeHeard(), QStringList{"7"});

    key("8").convertToDeadKey();
    tap(eight);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(OnScreenKeyboard, PhysicalKeysPressTheirKeysAndOthersArePassedOn) {
    open();
    type("7k");
    // By default a physical "7" is not turned into a key press, though the layout has that key.
    EXPECT_EQ(takeHeard(), QStringList{"<k>"});

    keyboard->setDispatchHardKeyboardEvents(true);
    type("7/2 \n");
    for (const Key other : {Key::Backspace, Key::Left, Key::Escape, Key::Shift})
        press(other);
    press(Key::C, {.control = true});
    EXPECT_EQ(shown(), "k7÷2");

    // Shift is let go first, so the release carries another character than the press.
    window().handleInput(runtime::KeyInput{true, Key::Digit8, U'*', "*", {.shift = true}});
    // The physical key is still down, so a tap on another key is ignored.
    tapKeys("1");
    EXPECT_EQ(shown(), "k7÷2×");
    // The release has to be matched by the physical key, not by its character, or "×" would stay
    // pressed and block the tap that follows.
    keyUp(Key::Digit8);
    tapKeys("1");
    EXPECT_EQ(shown(), "k7÷2×1");
}

TEST_F(OnScreenKeyboard, OneDisposedByItsOwnKeyLeavesNothingPressed) {
    open();
    keyboard->setDispatchHardKeyboardEvents(true);
    keyboard->on(SoftKeyboardEvent::KEY_TRIGGERED, keyboard, &UIKeyboard::dispose);
    // Never released: the keyboard disposes itself during the press, and the next one must still
    // accept taps.
    keyDown(Key::Digit8);

    open();
    keyboard->controller()->on(SoftKeyboardEvent::ENTER, keyboard, &UIKeyboard::dispose);
    tapKeys("1 enter");
    // After its disposal the keyboard must no longer pass typed characters to the field.
    type("k");
    EXPECT_EQ(shown(), "1");
}

} // namespace
} // namespace lm
