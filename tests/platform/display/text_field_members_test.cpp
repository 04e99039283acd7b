#include "platform/display/image.h"
#include "platform/display/pixels.h"
#include "platform/display/text/char_restriction.h"
#include "platform/display/text/rich_text_xml.h"
#include "platform/display/text/scroll_text_field.h"
#include "platform/display/vector_sprite.h"
#include "platform/runtime/desktop.h"
#include "support/harness.h"

namespace lm::display {
namespace {

class TextFieldMembers : public test::Harness {
protected:
    TextFieldMembers() {
        resize(400, 300);
        nativeStage().setColor(0xFFFFFF);
    }

    /// An input field on the stage, with the focus and the caret at the end of its text.
    Ref<ScrollTextField> inputField(const QString& text, double width = 300, double height = 60) {
        auto field = nativeStage().addChild(make<ScrollTextField>(width, height));
        field->setType("input");
        field->setPlainText(text);
        click(field->localToGlobal({2, 5}));
        field->setSelection(field->length(), field->length());
        return field;
    }

    void paste(const QString& text) {
        runtime::desktop().setClipboardText(text);
        press(Key::V, {.control = true});
    }
};

TEST(CharRestriction, ReadsRangesExclusionsAndEscapes) {
    const struct {
        const char* pattern;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"A-Z", "aBc-DZ", "BDZ"},
        {"0-9.", "3.14 x", "3.14"},
        {"^0-9", "a1b2", "ab"},
        {"A-Z^Q", "PQR", "PR"},
        {"a-z^aeiou^e", "bead", "bed"},
        {"\\-\\^\\\\", "a-^\\b", "-^\\"},
        {"-a", "-ab", "-a"},
        {"a-", "a-b", "a-"},
        {"z-a", "m", "m"},
        {"", "abc", ""},
        {"\xC3\xA4-\xC3\xB6 ", "\xC3\xA4pfel \xC3\xB6l", "\xC3\xA4 \xC3\xB6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharRestriction(QString::fromUtf8(c.pattern)).filter(QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.kept))
            << c.pattern << " on " << c.typed;
    EXPECT_TRUE(CharRestriction("^").allows(U'\U0001F600'));
    EXPECT_EQ(CharRestriction("^a").filter(u"x\U0001F600a"_qs), u"x\U0001F600"_qs);
}

TEST_F(TextFieldMembers, ARestrictedFieldTakesOnlyTheAllowedCharactersOfTypingAndPasting) {
    auto field = inputField("AB");
    field->setRestrict("A-Z0-9");
    int changes = 0;
    field->on(ScrollTextField::CHANGE, Owner::none(), [&] { ++changes; });
    type("c1D!");
    EXPECT_EQ(field->plainText(), "AB1D");
    EXPECT_EQ(changes, 2);

    // A paste keeps what is allowed of it; one with nothing allowed leaves the selection standing.
    paste("x-Y 2z");
    EXPECT_EQ(field->plainText(), "AB1DY2");
    field->setSelection(0, 2);
    paste("???");
    EXPECT_EQ(field->selectedText(), "AB");
    EXPECT_EQ(changes, 3);

    // The program's own text is not restricted, and no restriction takes everything again.
    field->setPlainText("lower case!");
    field->replaceText(0, 0, "- ");
    EXPECT_EQ(field->plainText(), "- lower case!");
    field->setRestrict(std::nullopt);
    field->setSelection(field->length(), field->length());
    type("?");
    EXPECT_EQ(field->plainText(), "- lower case!?");
    field->setRestrict("");
    type("a");
    EXPECT_EQ(field->plainText(), "- lower case!?");
}

TEST_F(TextFieldMembers, ALimitedFieldCutsTypingAndPastingToWhatFits) {
    auto field = inputField("abc");
    field->setMaxChars(5);
    type("defg");
    EXPECT_EQ(field->plainText(), "abcde");
    // Replacing a selection frees its room first.
    field->setSelection(1, 3);
    paste("XYZW");
    EXPECT_EQ(field->plainText(), "aXYde");
    EXPECT_EQ(field->caretIndex(), 3);
    // A character of two units is kept whole or not at all.
    field->setMaxChars(6);
    field->setSelection(0, 1);
    paste(u"\U0001F600\U0001F600"_qs);
    EXPECT_EQ(field->plainText(), u"\U0001F600XYde"_qs);
    field->setMaxChars(7);
    field->setSelection(6, 6);
    paste(u"\U0001F600"_qs);
    EXPECT_EQ(field->plainText(), u"\U0001F600XYde"_qs);

    // The program may set a longer text, which the user can then only shorten; 0 and below mean no limit.
    field->setPlainText("0123456789");
    EXPECT_EQ(field->plainText(), "0123456789");
    field->setSelection(10, 10);
    type("x");
    press(Key::Enter);
    EXPECT_EQ(field->length(), 10);
    press(Key::Backspace);
    EXPECT_EQ(field->plainText(), "012345678");
    field->setMaxChars(-3);
    EXPECT_EQ(field->maxChars(), 0);
    type("xyz");
    EXPECT_EQ(field->plainText(), "012345678xyz");

    // Restriction and limit together: the limit counts what the restriction lets through.
    field->setPlainText("");
    field->setRestrict("0-9");
    field->setMaxChars(3);
    paste("a1b2c3d4");
    EXPECT_EQ(field->plainText(), "123");
}

TEST_F(TextFieldMembers, ALineWiderThanTheFieldScrollsAcrossAndKeepsTheCaretInView) {
    auto field = inputField("", 120, 24);
    field->setMultiline(false);
    field->setWordWrap(false);
    EXPECT_EQ(field->maxScrollH(), 0);
    int scrolls = 0;
    field->on(ScrollTextField::SCROLL, Owner::none(), [&] { ++scrolls; });
    type("short");
    EXPECT_EQ(field->scrollH(), 0);
    type(" and then a great deal longer than the box");
    const int widest = int(std::ceil(field->textWidth()));
    EXPECT_EQ(field->maxScrollH(), widest - 120);
    EXPECT_EQ(field->scrollH(), field->maxScrollH());
    EXPECT_GT(scrolls, 0);
    // The last character shows at the right edge, the first is out of view.
    const auto last = field->charBoundaries(field->length() - 1);
    ASSERT_TRUE(last);
    EXPECT_LE(last->right(), 120.5);
    EXPECT_GT(last->right(), 100);
    EXPECT_FALSE(field->charBoundaries(0));
    // A click finds the character under it in the scrolled text.
    const int under = field->charIndexAtPoint({last->left() + 1, last->center().y()});
    EXPECT_EQ(under, field->length() - 1);

    press(Key::Home);
    EXPECT_EQ(field->scrollH(), 0);
    EXPECT_TRUE(field->charBoundaries(0));
    field->setScrollH(-10);
    EXPECT_EQ(field->scrollH(), 0);
    field->setScrollH(100000);
    EXPECT_EQ(field->scrollH(), field->maxScrollH());

    // A shorter text takes the scroll back; a wrapping field never scrolls across.
    field->setPlainText("tiny");
    EXPECT_EQ(field->maxScrollH(), 0);
    EXPECT_EQ(field->scrollH(), 0);
    field->setWordWrap(true);
    field->setPlainText("a great deal longer than the box, over several lines");
    EXPECT_EQ(field->maxScrollH(), 0);
}

TEST_F(TextFieldMembers, TextRunsGiveOneFormatEachCutToTheRange) {
    auto field = nativeStage().addChild(make<ScrollTextField>(300, 60));
    // "ab" plain, "cd" bold (written in two pieces), "e" red in a link.
    field->setHtmlText(R"(ab<b>c</b><b>d</b><a href="event:x"><font color="#ff0000">e</font></a>)");
    const auto spans = [&](int begin, int end) {
        QStringList found;
        for (const TextRun& run : field->textRuns(begin, end))
            found << QString("%1-%2%3%4%5")
                         .arg(run.beginIndex)
                         .arg(run.endIndex)
                         .arg(run.format.bold ? " bold" : "")
                         .arg(run.format.color == 0xFF0000 ? " red" : "")
                         .arg(run.href.isEmpty() ? "" : " " + run.href);
        return found.join(", ");
    };
    const struct {
        int begin, end;
        const char* runs;
    } cases[] = {
        {0, std::numeric_limits<int>::max(), "0-2, 2-4 bold, 4-5 red event:x"},
        {1, 3, "1-2, 2-3 bold"},
        {3, 3, ""},
        {4, 2, ""},
        {-5, 1, "0-1"},
        {4, 99, "4-5 red event:x"},
        {5, 9, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spans(c.begin, c.end), c.runs) << c.begin << " to " << c.end;

    // A plain field is one run.
    field->setPlainText("plain");
    ASSERT_EQ(field->textRuns().size(), 1u);
    EXPECT_EQ(field->textRuns().front().endIndex, 5);
}

TEST_F(TextFieldMembers, RichTextXmlRoundTripsFormatsAndParagraphs) {
    const TextFormat base{.font = "Sans", .size = 14};
    const QString html = R"(<p align="center">Title <b>bold</b></p><p>x<sup>2</sup> &amp; )"
                         R"(<a href="event:go"><font color="#00aa00" size="20">link</font></a></p>)"
                         R"(<p><span style="letter-spacing:2px;leading:3px">spaced</span>  two  blanks</p>)";
    const StyledText styled = StyledText::fromHtml(html, base);
    const struct { int begin, end; } ranges[] = {{0, int(styled.text.size())}, {3, 20}, {6, 11}, {10, 11}, {0, 1}};
    for (const auto [begin, end] : ranges) {
        // Read against another base: every span carries its whole format.
        const auto read = rich_text::read(rich_text::write(styled, begin, end), TextFormat{.size = 30});
        ASSERT_TRUE(read) << begin;
        EXPECT_EQ(read->text, styled.text.mid(begin, end - begin)) << begin;
        // A paragraph's break has no format of its own to keep.
        for (int i = 0; i < read->text.size(); ++i) {
            if (read->text[i] == '\n')
                continue;
            const auto at = [](const StyledText& text, int index) {
                return *std::ranges::find_if(
                    text.runs, [&](const auto& r) { return r.start <= index && index < r.start + r.length; });
            };
            const StyledText::Run was = at(styled, begin + i), is = at(*read, i);
            EXPECT_EQ(is.format, was.format) << begin << " at " << i;
            EXPECT_EQ(is.href, was.href) << begin << " at " << i;
            EXPECT_EQ(is.script, was.script) << begin << " at " << i;
        }
    }
    // A text that ends with a break keeps it; an empty range is an empty document.
    const StyledText broken = StyledText::plain("a\n", base);
    EXPECT_EQ(rich_text::read(rich_text::write(broken, 0, 2), base)->text, "a\n");
    for (const auto [begin, end] : {std::pair{2, 2}, {2, 1}, {-4, 0}})
        EXPECT_EQ(rich_text::write(styled, begin, end), R"(<richtext version="1"/>)");
    // What XML cannot hold is left out, so that what is written always reads back.
    const QString odd = u"a\x01"
                        "b\tc\rd\uFFFE\U0001F600"_qs +
                        QChar(0xD800) + "e";
    const StyledText awkward{.text = odd, .runs = {{.length = int(odd.size())}}};
    const auto readBack = rich_text::read(rich_text::write(awkward, 0, int(odd.size())), base);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->text, u"ab\tcd\U0001F600e"_qs);
    EXPECT_EQ(rich_text::read("<richtext><p><span>a&#13;b\r\nc</span></p></richtext>", base)->text, "a\nb\nc");
    // Hand-written rich text may leave out spans and attributes.
    const auto written = rich_text::read(
        "<richtext>\n  <p align='right'>plain <span bold='true'>bold</span></p>\n  <p>next</p>\n</richtext>", base);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->text, "plain bold\nnext");
    EXPECT_EQ(written->formatAt(0).align, TextAlign::Right);
    EXPECT_EQ(written->formatAt(0).size, 14);
    EXPECT_TRUE(written->formatAt(7).bold);
    EXPECT_EQ(written->formatAt(12).align, TextAlign::Left);
    // Markup that is not well-formed, or no rich text, is refused.
    for (const char* bad : {"<richtext version=\"1\"><p><span>x</p></richtext>", "<html><p>x</p></html>", "plain", ""})
        EXPECT_FALSE(rich_text::read(bad, base)) << bad;
}

TEST_F(TextFieldMembers, InsertingXmlTextKeepsItsFormatsAndAPasteIsRestricted) {
    auto source = nativeStage().addChild(make<ScrollTextField>(300, 60));
    source->setHtmlText("one <b>two</b>\nthree");
    auto field = nativeStage().addChild(make<ScrollTextField>(300, 60));
    field->setHtmlText("[]");
    ASSERT_TRUE(field->insertXmlText(1, 1, source->xmlText(4, 11)));
    EXPECT_EQ(field->plainText(), "[two\nthr]");
    EXPECT_EQ(field->caretIndex(), 8);
    const auto runs = field->textRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_EQ(runs[1].beginIndex, 1);
    EXPECT_EQ(runs[1].endIndex, 4);
    EXPECT_EQ(field->numLines(), 2);

    // The range is clamped and an end before the beginning inserts; bad XML changes nothing.
    const struct {
        int begin, end;
        const char* result;
    } cases[] = {{-3, 1, "twotwo\nthr]"}, {99, 0, "[two\nthr]two"}, {5, 2, "[two\ntwothr]"}, {1, 9, "[two"}};
    for (const auto& c : cases) {
        field->setHtmlText("[two\nthr]");
        ASSERT_TRUE(field->insertXmlText(c.begin, c.end, source->xmlText(4, 7)));
        EXPECT_EQ(field->plainText(), c.result) << c.begin << " to " << c.end;
    }
    field->setHtmlText("keep");
    EXPECT_FALSE(field->insertXmlText(0, 4, "<richtext><p>unclosed</richtext>"));
    EXPECT_EQ(field->plainText(), "keep");

    // Pasted rich text keeps the allowed characters with their formats, as many as fit.
    field->setPlainText("");
    field->setHtmlText("");
    field->setRestrict("a-z");
    field->setMaxChars(5);
    ASSERT_TRUE(field->insertXmlText(0, 0, source->xmlText(), true));
    EXPECT_EQ(field->plainText(), "onetw");
    ASSERT_EQ(field->textRuns().size(), 2u);
    EXPECT_TRUE(field->textRuns()[1].format.bold);
    // Not pasting, the program's rich text goes in whole.
    ASSERT_TRUE(field->insertXmlText(0, 5, source->xmlText(), false));
    EXPECT_EQ(field->plainText(), "one two\nthree");
}

TEST_F(TextFieldMembers, AnImageInTheTextIsADisplayObjectFoundByItsId) {
    QTemporaryDir folder;
    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString file = folder.filePath("red.png");
    ASSERT_TRUE(red.save(file));

    auto field = nativeStage().addChild(make<ScrollTextField>(300, 100));
    field->setHtmlText(QString(R"(before <img id="pic" src="%1" width="40" height="30"> after)"
                               R"(<img id="far" src="https://example.invalid/x.png" width="10" height="10">)")
                           .arg(file));
    EXPECT_EQ(field->htmlText().count("<img"), 2);
    const Ref<Sprite> pic = field->imageReference("pic");
    ASSERT_TRUE(pic);
    EXPECT_FALSE(field->imageReference("none"));
    EXPECT_FALSE(field->imageReference(""));
    // A picture of the program's own shows at its size; one from elsewhere is never fetched.
    ASSERT_EQ(pic->numChildren(), 1);
    EXPECT_DOUBLE_EQ(pic->childAt(0)->width(), 40);
    EXPECT_EQ(field->imageReference("far")->numChildren(), 0);

    // It takes its width in the line, and stands on the baseline.
    const int at = int(field->plainText().indexOf(QChar(0x00A0)));
    EXPECT_EQ(at, 7);
    const QRectF room = *field->charBoundaries(at);
    EXPECT_NEAR(room.width(), 40, 1.5);
    EXPECT_GE(field->lineMetrics(0).bounds.height(), 30);
    const QImage shot = capture();
    const QPointF middle = field->localToGlobal(pic->position() + QPointF(20, 15));
    EXPECT_THAT(test::colorOf(shot, int(middle.x()), int(middle.y())), test::IsColor(0xFF0000));
    EXPECT_LE(pic->y() + 30, field->lineMetrics(0).ascent + 1);
    const QRectF after = *field->charBoundaries(at + 2);
    EXPECT_GE(after.left(), room.right());

    // What the program puts into it shows; an edit elsewhere keeps it.
    const Ref<Sprite> far = field->imageReference("far");
    auto mark = make<VectorSprite>();
    QPainterPath square;
    square.addRect(0, 0, 10, 10);
    mark->drawPath(square, toColor(0x0000FF), Qt::NoPen);
    far->addChild(mark);
    const QPointF inMark = field->localToGlobal(far->position() + QPointF(5, 5));
    EXPECT_THAT(colorAt(inMark), test::IsColor(0x0000FF));
    field->replaceText(0, 6, "now");
    EXPECT_EQ(field->imageReference("pic"), pic);
    EXPECT_EQ(field->plainText().left(4), "now ");
    // Its room is no format for the text that follows it.
    field->replaceText(5, 5, "x");
    EXPECT_EQ(field->textRuns(5, 6).front().format, field->format());
    // Written out as rich text and read back, it is the same picture.
    const auto runs = field->textRuns();
    const auto pictures = std::ranges::count_if(runs, [](const TextRun& run) { return bool(run.image); });
    EXPECT_EQ(pictures, 2);
    auto copy = nativeStage().addChild(make<ScrollTextField>(300, 100));
    copy->setHtmlText("");
    copy->insertXmlText(0, 0, field->xmlText());
    ASSERT_TRUE(copy->imageReference("pic"));
    EXPECT_EQ(copy->imageReference("pic")->numChildren(), 1);
    // Setting the text anew forgets it.
    field->setHtmlText("no pictures");
    EXPECT_FALSE(field->imageReference("pic"));
}

} // namespace
} // namespace lm::display
