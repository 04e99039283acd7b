/*
 * Checks text from its markup to its pixels: HTML and style sheets become formatted runs, a layout
 * breaks text into lines and maps between characters and points, and a field draws it. Many
 * expected numbers rest on two fonts of known widths, an outline font and a small bitmap font that
 * blockFont() registers before use. Some tests compute a result twice, once whole and once limited
 * to a view or a length, and require the two to agree.
 */
#include "platform/display/text/bitmap_font.h"
#include "platform/display/text/fonts.h"
#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/files.h"
#include "support/harness.h"

#include <QFontInfo>

namespace lm::display {
namespace {

using test::colorOf;
using testing::ElementsAre;

class Text : public test::Harness {
protected:
    /// Every character is 12 wide.
    const TextFormat mono{.font = "Liberation Mono", .size = 20};

    /// "A" is a block of 8 × 10 that advances 10, and 7 before another "A".
    static TextFormat blockFont(double size) {
        // The native size is 10, so size 20 doubles the numbers here: an "A" advances 20, and 14
        // before another "A".
        registerBitmapFont(make<BitmapFont>(Texture::fromColor(32, 32), R"(<font>
            <info face="Block" size="-10"/><common lineHeight="12" base="10"/>
            <chars><char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10"/>
                   <char id="66" x="8" y="0" width="8" height="10" xadvance="10"/><char id="32" xadvance="5"/></chars>
            <kernings><kerning first="65" second="65" amount="-3"/></kernings></font>)"));
        return {.font = "Block", .size = size, .color = 0xFF0000};
    }

    static QStringList linesOf(const TextLayout& layout) {
        QStringList lines;
        for (const LineMetrics& line : layout.lines())
            lines.append(layout.text().mid(line.start, line.length));
        return lines;
    }
};

TEST_F(Text, WrapsBetweenWordsAndInsideOverlongOnes) {
    // At 12 a character, 90 holds seven. The blank after "two" would be the eighth, yet it hangs
    // over the edge instead of moving "two" down, and the ten letters split into seven and three.
    EXPECT_THAT(linesOf({"one two three\n\nabcdefghij", mono, {90, true}}),
                ElementsAre("one two ", "three", "", "abcdefg", "hij"));
    EXPECT_THAT(linesOf({"AB AB BBBBB\n", blockFont(10), {45, true}}), ElementsAre("AB AB ", "BBBB", "B", ""));
}

TEST_F(Text, CaretsAndPointsMapBothWaysInAlignedLines) {
    for (TextFormat format : {mono, blockFont(20)}) {
        format.align = TextAlign::Right;
        const TextLayout layout("AB BA\nB", format, {70, true});
        // With the bitmap font "AB BA" is 90 wide and wraps at 70; in the outline font it is 60
        // and stays whole.
        ASSERT_EQ(layout.lines().size(), format.font == "Block" ? 3u : 2u);
        EXPECT_NEAR(layout.charBounds(6)->right(), 70, 1);
        EXPECT_FALSE(layout.charBounds(5));
        for (int index = 0; index <= 7; ++index)
            EXPECT_EQ(layout.caretIndexAt(layout.caretBounds(index).center()), index) << format.font.toStdString();
        EXPECT_EQ(layout.caretIndexAt({1e9, 1e9}), 7);
    }
}

TEST_F(Text, ASelectionSeenThroughAViewHasTheBoxesOfTheLinesInViewAlone) {
    // Six characters a line, each line 23 high: "abcde " twelve times over.
    const TextLayout layout(QString("abcde ").repeated(12), mono, {80, true});
    ASSERT_EQ(layout.lines().size(), 12u);
    const auto all = layout.rangeBounds(3, 70);
    ASSERT_EQ(all.size(), 12u);
    const double pitch = layout.lines()[1].bounds.top() - layout.lines()[0].bounds.top();
    struct Case {
        double top, bottom;
        int start, end;
        std::size_t firstLine, lines;
    };
    for (const auto& [top, bottom, start, end, firstLine, lines] : {
             Case{-1e9, 1e9, 3, 70, 0, 12},
             Case{pitch * 4 + 1, pitch * 6 - 1, 3, 70, 4, 2},
             Case{pitch * 4 + 1, pitch * 6 - 1, 32, 70, 5, 1},
             Case{pitch * 4 + 1, pitch * 6 - 1, 3, 20, 0, 0},
             Case{pitch * 20, pitch * 30, 3, 70, 0, 0},
             Case{pitch * 4 + 1, pitch * 6 - 1, 40, 40, 0, 0},
         }) {
        SCOPED_TRACE(testing::Message() << top << " to " << bottom << ", " << start << " to " << end);
        const auto boxes = layout.rangeBounds(start, end, QRectF(0, top, 80, bottom - top));
        ASSERT_EQ(boxes.size(), lines);
        const auto whole = layout.rangeBounds(start, end);
        for (std::size_t index = 0; index < lines; ++index) {
            const QRectF& expected = whole[firstLine - std::size_t(layout.lineAt(start)) + index];
            EXPECT_EQ(boxes[index], expected);
        }
    }
}

TEST(ShownText, ABoxShowsTheBeginningThatItsLinesHoldAndAnEllipsisWhereTextWasLeftOut) {
    const QString pair = QString::fromUcs4(U"\U0001F600");
    struct Case {
        QString text;
        TextRoom room;
        QString shown;
    };
    // A room is lines, characters across and whether lines wrap: {2, 5, true} holds ten letters of
    // an unbroken run. A cut drops a blank before the ellipsis, and drops a surrogate pair whole
    // where only one of its halves would fit. A closing line break counts as text left out when
    // its empty line does not fit.
    const std::vector<Case> cases{
        {"short", {2, 10, false}, "short"},
        {"abcdefg\nxy", {2, 5, false}, "abcde…\nxy"},
        {"abcdefghijkl\nxy", {2, 5, true}, "abcdefghij…"},
        {"ab cd ef\nxy\nz", {3, 5, true}, "ab cd ef\nxy…"},
        // A run that no line can break is cut where its eighth line ends; ideographs break anywhere.
        {"ab " + QString(60, 'x') + " cd", {12, 5, true}, "ab " + QString(40, 'x') + "…"},
        {QString(60, QChar(0x4E00)), {12, 5, true}, QString(60, QChar(0x4E00))},
        {"a\nb\nc\nd", {3, 5, false}, "a\nb\nc…"},
        {"a\nb\n", {2, 5, false}, "a\nb…"},
        {"abcd " + QString(50, 'e'), {1, 5, false}, "abcd…"},
        {"abcd" + pair + "x", {1, 5, false}, "abcd…"},
        {QString(10'000'000, 'z') + "\nlast", {2, 3, false}, "zzz…"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(shownPart(each.text, each.room), each.shown) << each.text.left(20).toStdString();
    EXPECT_EQ(charactersAcross(1000, 20), 500);

    // Formats stay with their characters, and the ellipsis takes the last one's.
    const StyledText cut = shownPart(StyledText::fromHtml("ab <b>cdefgh</b>", {}), {2, 4, true});
    EXPECT_EQ(cut.text, "ab cdefg…");
    ASSERT_EQ(cut.runs.size(), 3u);
    EXPECT_FALSE(cut.formatAt(2).bold);
    EXPECT_TRUE(cut.formatAt(7).bold);
    EXPECT_TRUE(cut.formatAt(8).bold);
}

TEST_F(Text, AnEmptyTextIsOneLineHigh) {
    EXPECT_EQ(TextLayout("", mono).size(), QSizeF(0, TextLayout("x", mono).size().height()));
    EXPECT_EQ(TextLayout("", mono).caretBounds(3).x(), 0);
}

TEST_F(Text, HtmlBecomesTheTextThatABrowserShows) {
    // Entities are decoded once, so a doubly escaped ampersand keeps one level, and an unknown
    // entity stays as written. A "<" before a blank is text, while a comment, a script with its
    // content and a closing tag without an opening one vanish.
    const std::pair<const char*, const char*> cases[] = {
        {"<p>a</p><p></p><p>b<br/>c</p>", "a\n\nb\nc"},
        {"x<ul><li>a</li><li>b</li></ul>y", "x\n• a\n• b\ny"},
        {"&lt;b&gt; &amp;amp; &uuml;&#176;&nbsp;&unknown;", "<b> &amp; ü°\u00A0&unknown;"},
        {"1 < 2 <!-- c --><img src='/etc/passwd'><script>x</script></i>3", "1 < 2 3"},
    };
    for (const auto& [html, shown] : cases)
        EXPECT_EQ(StyledText::fromHtml(html, mono).text.toStdString(), shown);
    // The last argument condenses blanks: those at a paragraph's start go, and a run that crosses
    // a tag becomes one blank.
    EXPECT_EQ(StyledText::fromHtml("<p> a\n  <b> b</b></p>\n<p>c</p>", mono, {}, true).text, "a b\nc");
}

TEST_F(Text, HtmlReadOnlyAsFarAsABoxShowsBeginsAsTheWholeDoesWithTheSameFormats) {
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const QString sheet = ".n { color: #00ff00 }";
    const QStringList sources{
        "<p>ab <b>cd<i>ef</i></b> gh</p><p>" + QString(40, 'x') + "</p>",
        "a&amp;b&lt;c&#176;d&unknown;e&nbsp;&nbsp;f" + QString(30, 'g'),
        "a\r\nb\r\nc\rd" + pair + pair + pair + "e<br>f<li>g</li><img id=i width=4 height=4>h",
        "<!-- <b> -->a<style>b{x}</style>c<script>d</script><title>t</title>e<![CDATA[ x ]]>f<?pi?>g",
        "1 < 2 <!-- never closed <b>bold</b> <!-- again " + QString(50, 'z'),
        "<span class=n>" + QString("word  \n  ").repeated(20) + "</span><a href='x'>link</a>",
        // Long runs of text, read in pieces: none may end within an entity, a line end or a pair.
        ("ab&amp;c\r\nd" + pair + "e&#176;f&nbsp; ").repeated(60),
        "x" + ("ab&amp;c\r\nd" + pair + "e&#176;f&nbsp; ").repeated(60),
        "xy" + ("ab&amp;c\r\nd" + pair + "e&#176;f&nbsp; ").repeated(60),
    };
    for (const QString& html : sources) {
        for (const bool condense : {false, true}) {
            const StyledText whole = StyledText::fromHtml(html, mono, sheet, condense);
            // Limits up to 90 are tried one by one, so that cuts fall inside the entities, tags
            // and pairs near the beginning; beyond that, steps of 37 keep the number of readings
            // down.
            for (qsizetype most = 0; most < 1200; most += most < 90 ? 1 : 37) {
                SCOPED_TRACE(html.left(30).toStdString() + " within " + std::to_string(most));
                const StyledText cut = StyledText::fromHtml(html, mono, sheet, condense, most);
                EXPECT_EQ(cut.text, whole.text.left(cut.text.size()));
                // Reading may stop only past the limit or at the end of the text, so a result no
                // longer than the limit is known to be complete.
                EXPECT_TRUE(cut.text.size() > most || cut.text == whole.text) << cut.text.size();
                for (int index = 0; index < cut.text.size(); ++index)
                    EXPECT_EQ(cut.formatAt(index), whole.formatAt(index)) << index;
                // For a limit of 20 the room is one line of 9 characters. The two texts are
                // compared only where the room's reach lies within the limit; a shorter cut could
                // miss text that decides the ellipsis.
                const TextRoom room{1, int(std::max<qsizetype>(1, most / 2) - 1), false};
                if (reachOf(room) <= most)
                    EXPECT_EQ(shownPart(cut, room).text, shownPart(whole, room).text);
            }
        }
    }
}

TEST_F(Text, TagsAndStyleSheetsFormatTheirRuns) {
    const auto text = StyledText::fromHtml(
        "<font size='30' color=#FF0000>a<B>b</B></font><a href=\"x\">c</a><span class='n'>d</span>e", mono,
        "a:link { color: #0000ff; text-decoration: underline } .n { font-size: 9px }");
    EXPECT_EQ(text.formatAt(1), (TextFormat{.font = mono.font, .size = 30, .color = 0xFF0000, .bold = true}));
    EXPECT_EQ(text.formatAt(2), (TextFormat{.font = mono.font, .size = 20, .color = 0x0000FF, .underline = true}));
    EXPECT_EQ(text.formatAt(3).size, 9);
    EXPECT_EQ(text.formatAt(4), mono);
}

TEST_F(Text, ALinkIsFoundOnEveryLineThatItTouches) {
    const auto field =
        make<TextField>(100, 200, "see <a href='https://a.example/?x=1&amp;y=2'>the <i>long</i></a> way", mono);
    field->setIsHtml(true);
    const auto at = [&](int index) {
        return field->linkAt(field->textOrigin() + field->layout().charBounds(index)->center());
    };
    // The italic word and the line end inside the link do not split it. At 12 a character "see the
    // " fills the first line, so index 9 is the "o" of "long" on the second.
    ASSERT_EQ(field->layout().links().size(), 1u);
    EXPECT_EQ(field->layout().lineAt(9), 1);
    EXPECT_EQ(at(1), "");
    EXPECT_EQ(at(5), "https://a.example/?x=1&y=2");
    EXPECT_EQ(at(9), at(5));
    EXPECT_EQ(at(14), "");
}

TEST_F(Text, AFieldFollowsItsTextAlongTheChosenSides) {
    const auto field = make<TextField>("aaa bbb", mono);
    const double line = field->height();
    EXPECT_NEAR(field->width(), 84, 1);
    field->setAutoSize(AutoSize::Vertical);
    // At 50 only four characters fit across, so the words take a line apiece. With the height
    // following, a set width changes the box and not the scale.
    field->setWidth(50);
    EXPECT_EQ(field->bounds(), QRectF(0, 0, 50, 2 * line));
    EXPECT_EQ(field->scaleX(), 1);
}

TEST_F(Text, BitmapGlyphsAreScaledKernedAndTinted) {
    const auto field = show(make<TextField>("AA?B", blockFont(20)));
    // The width is 20 + 20 - 6 + 20 = 54: the "?" has no glyph and adds nothing.
    EXPECT_EQ(field->bounds(), QRectF(0, 0, 54, 24));
    const QImage shot = capture();
    // The first glyph's offsets of 1 and 2 double to (2, 4), so that pixel is red and its
    // neighbours to the left and above are not.
    EXPECT_EQ(colorOf(shot, 2, 4), 0xFF0000u);
    EXPECT_EQ(colorOf(shot, 1, 4), 0xFFFFFFu);
    EXPECT_EQ(colorOf(shot, 2, 3), 0xFFFFFFu);
    EXPECT_THROW(make<BitmapFont>(Texture::fromColor(1, 1), "<font/>"), Error);
}

TEST_F(Text, ARegisteredFileKeepsItsOwnWeight) {
    registerFont("Thin", runtime::readFile("/usr/share/fonts/truetype/open-sans/OpenSans-Light.ttf"));
    EXPECT_EQ(QFontInfo(outlineFont({.font = "Thin"})).weight(), QFont::Light);
    EXPECT_THROW(registerFont("Broken", "no font"), Error);
}

TEST_F(Text, SmallTextAndHeadlinesAreDrawnAtTheScreensDensity) {
    const auto field = show(make<TextField>("I", TextFormat{.font = "Liberation Sans", .bold = true}));
    setPixelRatio(3);
    for (const int size : {18, 60}) {
        field->setFontSize(size);
        const QImage shot = capture();
        int black = 0, grey = 0;
        for (int x = 0; x < 90; ++x) {
            const Rgb color = colorOf(shot, x, 2 * size);
            black += color == 0;
            grey += color != 0 && color != 0xFFFFFF;
        }
        // At size 60 the stem must give more than 15 black pixels. Its two edges may leave one
        // grey pixel each; a drawing enlarged from a lower density would smear over more.
        EXPECT_GT(black, size / 4) << size;
        EXPECT_LE(grey, 2) << size;
    }
}

} // namespace
} // namespace lm::display
