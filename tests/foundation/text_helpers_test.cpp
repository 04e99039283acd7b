/*
 * Checks helpers that cut, clean, encode and format text, and the small object literals. Most
 * tests hand expectAll pairs of actual and expected strings, so one wrong pair does not hide the
 * next. Two string toolkits are tested side by side, and functions of the same name differ in
 * detail, so they cannot be exchanged freely. The format tests depend on the session's language,
 * which is set before the first call.
 */
#include "foundation/globals/session.h"
#include "foundation/util/format_util.h"
#include "foundation/util/html_entities.h"
#include "foundation/util/object_util.h"
#include "foundation/util/string_util.h"
#include "foundation/util/util.h"
#include "platform/display/text/text_field.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

using Toolbox = nembrel::StringUtil;
/// What came out, and what should have.
using Cases = std::initializer_list<std::pair<QString, QString>>;

// Converting to std::string makes a failure print readable text.
void expectAll(Cases cases) {
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

TEST(StringUtil, TheShellsHelpers) {
    // At a limit of 10, ten characters stay whole, while eleven become nine plus the ellipsis,
    // which counts as one. This trim takes a form feed away; the toolbox's trim below leaves it.
    // Capitals follow a space, hyphen, slash, dot or bracket but not an underscore, and the ç
    // stays small.
    expectAll({
        {StringUtil::trunkate("0123456789", 10), "0123456789"},
        {StringUtil::trunkate("0123456789a", 10), "012345678…"},
        {StringUtil::trim("\f a b\r\n"), "a b"},
        {StringUtil::capitalize("água d'oro ça a-(b/c.d_e MiX"), "Água D'oro ça A-(B/C.D_e MiX"},
        {StringUtil::removeAccents("Größe ØøÐ|éé"), "Grosse OøI|ee"},
    });
    EXPECT_TRUE(StringUtil::isEmpty(" \t\v"));
    EXPECT_FALSE(StringUtil::isEmpty(" a "));
}

TEST(StringUtil, TheFrameworksToolbox) {
    // Counts and positions have their own edge rules: removing 0 characters takes one, -1 takes
    // none, and a position past the end appends. Merged paths get a single slash at each joint
    // while those of a protocol survive, and the flag adds or strips the last slash. A mask
    // supplies fixed characters up to the next digit it lacks, so "12" in "99.-99" gives "12.-".
    expectAll({
        {Toolbox::trim("\r\n a\f"), "a\f"},
        {Toolbox::removeLastChars("abc", 0), "ab"},
        {Toolbox::removeLastChars("abc", 5), ""},
        {Toolbox::removeLastChars("abc", -1), "abc"},
        {Toolbox::insertAt("ab", "-", 9), "ab-"},
        {Toolbox::replace("abc", "", "-"), "a-b-c"},
        {Toolbox::replaceAt("abc", "--", 1), "a--c"},
        {Toolbox::repeat("ab", -1), ""},
        {Toolbox::getContentBetween("{a:{1}}", "{", "}"), "a:{1}"},
        {Toolbox::getContentBetween("a|b", "|", "|"), "|"},
        {Toolbox::cleanString("é é/ß/ß"), "e_e_ss_ss"},
        {Toolbox::removeEmphasis("éé ß"), "ee a"},
        {Toolbox::getAddressbarString(" Água + Sal, 2.0 "), "agua--sal-20"},
        {Toolbox::mergeToPath({"/a/", "/b"}), "/a/b"},
        {Toolbox::mergeToPath({"https://host/", "/b"}, true), "https://host/b/"},
        {Toolbox::mergeToPath({"http://", "host", "b/"}, false), "http://host/b"},
        {Toolbox::mergeToPath({"file:///a", "b"}), "file:///a/b"},
        {Toolbox::getFileName("C:\\x/y\\archive.tar.gz"), "archive.tar"},
        {Toolbox::getFileName("README"), ""},
        {Toolbox::format("12", "99.-99"), "12.-"},
        {Toolbox::format("1", "99.99"), "1"},
        {Toolbox::format("12.3456", "99.99"), "12.3456"},
    });
    for (const char* accepted : {"a@bc.de", "@bc.de", "a b.c@de"})
        EXPECT_TRUE(Toolbox::validateEmail(accepted)) << accepted;
    // The first two have a single character on one side of the dot, the next has two at signs,
    // then one lacks a dot and the last holds a plus.
    for (const char* refused : {"a@b.de", "a@bc.d", "a@@bc.de", "a@bc", "a+b@cd.ef"})
        EXPECT_FALSE(Toolbox::validateEmail(refused)) << refused;
    // The line break matters: in a regular expression a plain dollar also matches just before a
    // final one.
    for (const char* refused : {"", "01", "-1", "1.0", "1\n"})
        EXPECT_FALSE(Toolbox::isNumeric(refused)) << refused;
    // The second argument is a unit that must repeat as a whole, not a set of letters, so "aba"
    // fails.
    EXPECT_TRUE(Toolbox::containsOnly("abab", "ab"));
    EXPECT_FALSE(Toolbox::containsOnly("aba", "ab"));
}

TEST(StringUtil, PlainPositionsMapIntoHtml) {
    // Tags take no plain position, an entity takes one, and a closing paragraph counts as one
    // character. In "a</P>b" position 2 therefore lies behind the tag, at 5. A position past the
    // end gives the length, 3 for "a<b".
    const std::tuple<const char*, int, int> cases[] = {{"<b>ab</b>", 1, 4}, {"&amp;x", 1, 5}, {"a</P>b", 2, 5},
                                                       {"a<b>c", 1, 1},     {"&lt;;x", 3, 6}, {"a<b", 9, 3},
                                                       {"<b>a", 0, 0},      {"a", -1, -1}};
    for (const auto& [html, plain, expected] : cases)
        EXPECT_EQ(Toolbox::calculateHtmlPosition(html, plain), expected) << html;
}

TEST(StringUtil, AnOverflowingFieldIsCutAfterItsLastVisibleLine) {
    const auto field = make<display::TextField>(300, 0, "first line\nsecond line\nthird line");
    // The height comes from the measured layout, so exactly two lines fit whatever the font's
    // metrics are.
    field->setHeight(field->layout().lines()[1].bounds.bottom());
    Toolbox::trunkText(*field);
    // The three dots stand in for the second line's break and its last two letters.
    EXPECT_EQ(field->text(), "first line\nsecond li...");
}

TEST(HtmlEntities, EveryEntityIsResolvedExactlyOnce) {
    // An ordinary space becomes &nbsp; while a real no-break space stays as it is, which keeps the
    // way back unambiguous. Decoding "&amp;lt;" must stop at "&lt;", and numeric, upper-case or
    // unknown names pass through untouched.
    expectAll({
        {HtmlEntities::encode("a<b & c/'Ρ\u00a0"), "a&lt;b&nbsp;&amp;&nbsp;c&frasl;&apos;&Rho;\u00a0"},
        {HtmlEntities::decode("&amp;lt; &&thetasym;&sigmaf;"), "&lt; &ϑς"},
        {HtmlEntities::decode("&#233;&AMP;&shy;&;&"), "&#233;&AMP;&shy;&;&"},
    });
    QString everything;
    for (char16_t c = 1; c < 0x2700; ++c)
        everything += QChar(c);
    // An encoded ampersand still contains just one, so the count equals the number of characters
    // that have an entity.
    EXPECT_EQ(HtmlEntities::encode(everything).count('&'), 239);
    // Comparing inside EXPECT_TRUE keeps a failure from printing nearly ten thousand characters.
    EXPECT_TRUE(HtmlEntities::decode(HtmlEntities::encode(everything)) == everything);
}

TEST(Formats, FollowTheUsersLanguageUnlessOneIsGiven) {
    session().languageTag = "pt-br";
    const QDateTime day = DateUtil::fromSqlDate("2020-12-31");
    EXPECT_EQ(day, QDateTime({2020, 12, 31}, {0, 0}));
    // The time is 101 * 3600 + 2 * 60 + 5 = 363725 seconds; hours are not folded into days. The
    // hexadecimal length is a minimum, so 1 does not shorten "ff".
    expectAll({
        {NumberUtil::formatNumber(1234.5), "1234,50"},
        {NumberUtil::formatNumber(0.5, 2, "en"), "0.50"},
        {NumberUtil::formatNumber(2, 0), "2"},
        {NumberUtil::defaultDecimalSeparator(), ","},
        {DateUtil::toShortDateSpeech(day), "31/12/2020 - 00:00"},
        {Util::convertTime(363725).join(' '), "101 02 05 101:02:05"},
        {Util::getHexString(255, 4), "0x00ff"},
        {Util::getHexString(255, 1, false), "ff"},
    });
    EXPECT_TRUE(DateUtil::toLongDateString(day, "de").contains("Dezember"));
}

TEST(ObjectUtil, ReadsAndWritesOneLevelLiterals) {
    const Value object = ObjectUtil::createObject("{a: 1, b:'x', c:TRUE, d: true, e}");
    // The space before the last true makes it text, whereas the number tolerates one. The entry
    // without a colon is dropped.
    EXPECT_EQ(ObjectUtil::object2String(object), "{a:1, b:'x', c:true, d:' true'}");
    EXPECT_TRUE(ObjectUtil::createObject("a:1").isNull());
}

TEST(ObjectUtil, ComparesOneWayAndInDepth) {
    const Value small = Value::map({{"list", Value::list({1, "two"})}});
    const Value large = ObjectUtil::clone(small);
    large.set("more", true);
    // Each entry of the first argument must be matched in the second; extra entries in the second
    // do not count.
    EXPECT_TRUE(ObjectUtil::compareObjects(small, large));
    EXPECT_FALSE(ObjectUtil::compareObjects(large, small));

    // The change is made in the clone's nested list. Had the clone shared that list, both would
    // still be equal.
    large["list"].asList()->items[1] = "three";
    EXPECT_FALSE(ObjectUtil::compareObjects(small, large));
}

} // namespace
} // namespace lm
