/*
 * Tests labels, input boxes, text areas and the plates that show text, mostly by typing, clicking
 * and pasting as a user would and then reading the text back. Much of it concerns limits: how text
 * is shortened to a width, a number of lines or a number of characters, and whether a key is
 * refused or a whole text cut. The Editing fixture adds a label that turns into an input on a
 * double tap. What listeners report is gathered in order in the harness, so the sequence of events
 * can be checked too.
 */
#include "controls/text/editable_label.h"
#include "controls/text/font_awesome.h"
#include "controls/text/interactive_text_field_text_renderer.h"
#include "controls/text/lm_text_area.h"
#include "controls/text/message_box.h"
#include "controls/text/text_box.h"
#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_field.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/term.h"
#include "support/accessibility_harness.h"
#include "support/find.h"

namespace lm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Text = test::AccessibilityHarness;

TEST_F(Text, ALabelKeepsAsMuchAsFitsItsMaximalWidth) {
    // Measures a text in a label of its own with the same size, so that the limits below follow
    // the font and are not fixed numbers.
    const auto widthOf = [&](const QString& text) {
        const auto probe = show(make<LMLabel>(30));
        probe->setText(text);
        return probe->width();
    };
    const auto label = show(make<LMLabel>(30));
    label->setWidth(400);
    label->setText("0123456789");

    // Each limit is tried at the exact width and one pixel below it, where the text must become
    // shorter. The dots stay even if they do not fit, and 0 stands for no limit.
    const std::pair<double, const char*> cases[] = {{widthOf("0123456789"), "0123456789"},
                                                    {widthOf("0123456789") - 1, "012345..."},
                                                    {widthOf("012..."), "012..."},
                                                    {widthOf("012...") - 1, "01..."},
                                                    {1, "..."},
                                                    {0, "0123456789"}};
    for (const auto& [limit, shown] : cases) {
        label->setMaximalWidth(limit);
        EXPECT_EQ(label->textRenderer().text(), shown);
        // The label is as wide as the text it shows, despite the width of 400 set above.
        EXPECT_EQ(label->width(), widthOf(shown));
        EXPECT_EQ(label->isTruncated(), label->textRenderer().text().endsWith("..."));
        EXPECT_EQ(label->text(), "0123456789");
    }
}

TEST_F(Text, EachLinkOpensWhereItsTextIs) {
    const auto label = show(make<LMLabel>(30, 0x000000, false, TextAlign::Left, true));
    label->setText("R&amp;D &amp; <b><a href='https://one.example'>one</a></b> <A HREF='https://no.example'>no</A> "
                   "<a href=\"https://two.example\">two</a>");
    const auto& layout = label->textRenderer().layout();
    // Tags are gone and entities are decoded, so the positions used below are those of the visible
    // characters.
    ASSERT_EQ(layout.text(), "R&D & one no two");
    // Clicks the middle of every character, linked or not. Each of the two links has three letters
    // and so opens three times; the plain text and the link in capital letters open nothing.
    for (int index = 0; index < layout.text().size(); ++index)
        click(layout.charBounds(index)->center());
    EXPECT_EQ(test::fakeDesktop().openedUrls,
              QStringList(3, "https://one.example") + QStringList(3, "https://two.example"));

    label->setUseBitmapFonts(true);
    EXPECT_FALSE(dynamic_cast<InteractiveTextFieldTextRenderer*>(&label->textRenderer()));
}

TEST_F(Text, AnInputReportsThroughItsHandler) {
    const auto input = show(make<LMInput>(0));
    // Size and padding are worked out during validation, so they can be read only after it.
    input->validate();
    EXPECT_EQ(input->size(), 38);
    EXPECT_EQ(input->padding().top, 19);
    input->inputHandler().onFocusIn(note("in")).onEnter(note("enter")).onFocusOut(note("out"));
    input->inputHandler().onChange({Owner::none(), [&](kit::TextInput&, const QString& text) { heard << text; }});

    click(input);
    type(" a");
    press(Key::Enter);
    click(QPointF(900, 500));
    // A change hands over the whole text so far, not the key: first a space, then the space with
    // the a. The click outside the box is what ends the focus.
    EXPECT_THAT(heard, ElementsAre("in", " ", " a", "enter", "out"));
}

TEST_F(Text, ATextAreaKeepsToItsLines) {
    // At this width one word fits on a line, and the space after it still belongs to that line, so
    // two lines keep two words and two spaces. Runs of blanks and tabs become one space, and a
    // line break at the end counts as opening a line.
    const struct {
        int maxLines;
        const char *given, *kept;
    } cases[] = {
        {1, "WWWW WWWW WWWW", "WWWW "},
        {2, "WWWW WWWW WWWW WWWW", "WWWW WWWW "},
        {3, "WWWW WWWW WWWW WWWW", "WWWW WWWW WWWW "},
        {2, "a   b\nc\td\ne", "a b\nc d"},
        {4, "a\nb\nc\nd\ne", "a\nb\nc\nd"},
        {3, "a\nb\n", "a\nb\n"},
    };
    // Given the text on the stage, and given it before it is shown: it keeps to its lines once it shows.
    for (const bool beforeShown : {false, true}) {
        for (const auto& [maxLines, given, kept] : cases) {
            const auto area = make<LMTextArea>(30);
            if (!beforeShown)
                show(area);
            area->setWidth(160);
            area->setMaxLines(maxLines);
            area->setText(given);
            if (beforeShown)
                show(area);
            advanceFrames();
            EXPECT_EQ(area->text(), QString(kept)) << given << (beforeShown ? ", given before it showed" : "");
        }
    }
}

TEST_F(Text, ATextAreaCorrectsItsTextBeforeListenersGetIt) {
    const auto area = show(make<LMTextArea>());
    const auto copy = make<LMLabel>();
    area->setMaxChars(5);
    area->setValidateHandler([](const QString& text) { return text.toUpper(); });
    // Binds the copy's text to the area's, so the copy shows what listeners are given.
    area->addListener(copy, "text", "text");
    area->on(display::KeyboardEvent::EDIT_KEY, Owner::none(), note("key"));

    area->setFocus();
    type("helium");
    EXPECT_EQ(area->text(), "HELIU");
    EXPECT_EQ(copy->text(), "HELIU");
    // All six keys are reported, although the last letter was refused because the area was full.
    EXPECT_EQ(heard.size(), 6);
}

TEST_F(Text, AFullTextAreaRefusesWholeKeysAndAPasteKeepsItsBeginning) {
    const QString sentence = "The shells fill one after another, two in the first, eight in the second and the rest in "
                             "the third";
    const auto area = show(make<LMTextArea>(30));
    area->setWidth(300);
    area->setMaxLines(2);
    area->setFocus();
    // More than two lines can hold, so the area fills up somewhere within the sentence.
    type(sentence);
    const QString typed = area->text();
    EXPECT_LT(typed.size(), sentence.size()) << "the box filled";
    EXPECT_TRUE(sentence.startsWith(typed)) << "a beginning of what was typed, in order: " << typed.toStdString();
    ASSERT_TRUE(area->fullNote());
    EXPECT_TRUE(area->fullNote()->parent());
    EXPECT_THAT(test::visibleTexts(*area->fullNote()), ElementsAre(term("TEXT_BOX_FULL")));
    EXPECT_GT(area->fullNote()->width(), 2 * area->fullNote()->height()) << "a pill around the whole note";
    type("i.");
    EXPECT_EQ(area->text(), typed) << "a narrow key at the end of a full box is refused too";

    // Taking away one character makes room, and the note goes at once.
    press(Key::Backspace);
    EXPECT_EQ(area->text(), typed.chopped(1));
    EXPECT_FALSE(area->fullNote()->parent());
    // Types again from the character just removed: that one fits, and what follows is refused as
    // before.
    type(sentence.mid(typed.size() - 1));
    EXPECT_EQ(area->text(), typed) << "the same key no longer fits";

    test::fakeDesktop().clipboard = sentence;
    // Emptied first, so the paste has the same room as the typing had and must end at the same
    // character.
    area->setText("");
    press(Key::V, {.control = true});
    EXPECT_EQ(area->text(), typed) << "a paste keeps as much of its beginning as fits";
    EXPECT_TRUE(area->fullNote()->parent());

    area->setText("[]");
    // Puts the cursor between the brackets. What is pasted there must be shortened itself, without
    // pushing out the closing bracket.
    area->selectRange(1, 1);
    press(Key::V, {.control = true});
    const QString pasted = area->text();
    EXPECT_TRUE(pasted.startsWith("[The shells") && pasted.endsWith("]")) << pasted.toStdString();
    // Strips both brackets, leaving the part that came from the clipboard.
    EXPECT_TRUE(sentence.startsWith(pasted.mid(1).chopped(1)));

    area->setText(sentence);
    EXPECT_TRUE(sentence.startsWith(area->text())) << "a text set whole is shortened from its end";
    EXPECT_FALSE(area->fullNote()->parent());
}

TEST_F(Text, EveryBoxWithALimitTakesATextSetWholeAsFarAsItsBeginningFits) {
    const auto oneLine = show(make<LMInput>());
    oneLine->textEditor().setMaxChars(5);
    const auto area = show(make<LMTextArea>());
    area->setMaxChars(5);
    const auto limited = show(make<LMInput>());
    // A limit given as a function, in place of a number of characters, must cut in the same way.
    limited->textEditor().setLimit([](const QString& text) { return text.size() <= 5; });
    // The accented case has six code units; a plain cut after five would leave the e without its
    // accent, so the e goes as well.
    const std::pair<QString, QString> cases[] = {
        {"helium", "heliu"},
        {"neon", "neon"},
        // A letter and its accent are one character to the eye: both go, or neither.
        {QString("heli") + u'e' + QChar(0x0301), "heli"},
        {"", ""},
    };
    for (const auto& [name, box] : std::initializer_list<std::pair<const char*, Ref<LMInput>>>{
             {"one line", oneLine}, {"an area", area}, {"a limit of its own", limited}}) {
        for (const auto& [given, kept] : cases) {
            box->setText(given);
            EXPECT_EQ(box->text(), kept) << name << ": " << given.toStdString();
        }
        // The cut must keep the formatting of what remains: the raised e is at index 1.
        box->textEditor().setHtmlText("<p>h<sup>e</sup>lium</p>");
        EXPECT_EQ(box->text(), "heliu") << name << ", from HTML";
        EXPECT_TRUE(box->textEditor().isSuperscriptAt(1)) << name;
        EXPECT_FALSE(box->textEditor().isFull()) << name << ": a text set leaves the box free for keys that fit";
    }
}

TEST_F(Text, AKeyInTheMiddleOfABoxFullOfCharactersIsRefused) {
    const auto area = show(make<LMTextArea>());
    area->setMaxChars(5);
    const auto input = show(make<LMInput>());
    input->textEditor().setMaxChars(5);
    for (const auto& box : std::initializer_list<Ref<LMInput>>{area, input}) {
        box->setFocus();
        type("helium");
        EXPECT_EQ(box->text(), "heliu");
        // With the cursor at the start, an insertion would fit if the last letter were dropped;
        // the key has to be refused instead.
        press(Key::Home);
        type("x");
        EXPECT_EQ(box->text(), "heliu") << "the end of the text stays";
        EXPECT_TRUE(box->fullNote() && box->fullNote()->parent());
        // Delete removes the h and leaves room for one character: x goes in, y is refused.
        press(Key::Delete);
        type("xy");
        EXPECT_EQ(box->text(), "xeliu");
        box->clearFocus();
        EXPECT_FALSE(box->fullNote()->parent()) << "the note shows only while the box is being typed in";
    }
}

class Editing : public test::AccessibilityHarness {
public:
    // The label is a member initializer and exists by now; the text is set before the listener is
    // added, so setting it is not noted as a change.
    Editing() {
        kit::FocusManager::enable(stage());
        label->setText("Title");
        label->callbackInputEnd = note("end");
        label->on(kit::Control::CHANGE, Owner::none(), note("change"));
    }

    void doubleTap() {
        // The pause keeps an earlier click from being counted as part of this double tap.
        advance(1s);
        click(OnLabel);
        click(OnLabel);
        advance(50ms);
    }

    static constexpr QPointF OnLabel{20, 20}, Elsewhere{900, 500};
    Ref<EditableLabel> label = show(make<EditableLabel>(30));
};

TEST_F(Editing, ADoubleTapSelectsAllAndEnterKeepsWhatWasTyped) {
    // A single click must not open the input.
    click(OnLabel);
    EXPECT_FALSE(label->input());
    doubleTap();
    type("Neon");
    press(Key::Enter);
    EXPECT_EQ(label->text(), "Neon");
    // The end of editing is reported before the change, and taking the notes empties them for the
    // next step.
    EXPECT_THAT(takeHeard(), ElementsAre("end", "change"));

    doubleTap();
    // Everything is selected after the double tap, so one Backspace clears the text. An empty
    // entry is kept as a single space.
    press(Key::Backspace);
    click(Elsewhere);
    EXPECT_EQ(label->text(), " ");

    label->setIsEditable(false);
    label->edit();
    EXPECT_FALSE(label->input());
}

TEST_F(Editing, SelectingByADragThatEndsOutsideGoesOnEditing) {
    doubleTap();
    // The drag ends where a click would close the input, but as it began inside, it counts as
    // selecting.
    drag(OnLabel, Elsewhere);
    EXPECT_THAT(heard, IsEmpty());
    click(Elsewhere);
    // Editing ends without a change, because the text is the same as before.
    EXPECT_THAT(heard, ElementsAre("end"));
}

TEST_F(Text, TheIconTableIsThatOfVersion45) {
    const auto& names = FontAwesome::iconNames();
    EXPECT_EQ(names.size(), 694);
    // Several names share one character, so there are fewer distinct characters than names;
    // fa-close and fa-times below are such a pair.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 605);
    EXPECT_EQ(FontAwesome::icon("fa-circle-o-notch", 40, 0)->text(), QChar(0xF1CE));
    EXPECT_EQ(names["fa-close"], names["fa-times"]);
    // An unknown name gives an empty text and no error.
    EXPECT_EQ(FontAwesome::icon("fa-microchip", 40, 0)->text(), "");
}

TEST_F(Text, ATextBoxFitsItsTextOnceAFrameAndWrapsIt) {
    const auto box = show(make<TextBox>());
    box->setText("short");
    advanceFrames();
    const QSizeF small = box->bounds().size();
    box->setText(QString("word ").repeated(40));
    // The box still has its former size, since it is fitted to the new text on the next frame.
    EXPECT_EQ(box->bounds().size(), small);
    advanceFrames();
    EXPECT_EQ(box->width(), 1036 + 20 + 40);
    EXPECT_GT(box->height(), 2 * small.height());

    box->setText(" \t");
    // A text of blanks draws no plate: a point inside the box has the same colour as one far
    // outside it.
    EXPECT_EQ(colorAt({12, 12}), colorAt({1200, 700}));
}

TEST_F(Text, PlatesShowAtMostTheirLinesOfAVeryLongText) {
    // One word without a space, so the text has to be broken inside the word and cannot be cut
    // between words.
    const QString text(20'000, 'x');
    const auto box = show(make<TextBox>());
    box->setText(text);
    advanceFrames();
    const auto message = show(make<MessageBox>());
    message->setText(text);
    for (const auto& [field, lines] : {std::pair{test::find<display::TextField>(*box), TextBox::MostLines},
                                       {test::find<display::TextField>(*message), MessageBox::MostLines}}) {
        ASSERT_TRUE(field);
        EXPECT_LE(std::ssize(field->layout().lines()), lines);
        // The layout is given a shortened text, the ellipsis included, which spares it the work of
        // measuring all 20,000 characters.
        EXPECT_LE(field->layout().text().size(), 4'000);
        EXPECT_TRUE(field->layout().text().endsWith(display::Ellipsis));
    }
    EXPECT_EQ(box->text(), text) << "the text stays whole";
}

TEST_F(Text, AMessageBoxFadesOutOfSightUnlessItIsCalledBack) {
    const auto box = show(make<MessageBox>());
    box->setText(QString("word ").repeated(10));
    box->setMaxTextWith(300);
    // The width is the 300 allowed to the text and 40 more around it.
    EXPECT_EQ(box->width(), 340);

    box->fadeOut();
    // Calls the box back in the middle of its fade. The second that follows is enough for the
    // first fade to have ended, so it would show if it still hid the box.
    advance(200ms);
    box->fadeIn();
    advance(1s);
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->alpha(), 1);
    box->fadeOut();
    advance(1s);
    EXPECT_FALSE(box->visible());
}

} // namespace
} // namespace lm
