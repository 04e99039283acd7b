/*
 * Checks the word tables in Locale and the ordered map HashList. A Locale word is found by
 * context, language and key, and a lookup falls back step by step before it returns the key
 * itself. The tables and the current language are static state, so within a test each call builds
 * on those before it. The HashList tests cover order, caching of the value list and lookups that
 * ignore case.
 */
#include "animator/lang/locale.h"
#include "animator/model/hash_list.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

using testing::ElementsAre;

struct Words : test::Harness {
    // Two slashes part the singular from the plural. The context attribute on the second locale
    // has no effect when the caller names a context, so all three words land in the caller's.
    static constexpr const char* Taxonomy = R"(<data><locales>
        <locale lang="en"><word key="sph">sub-phylum//sub-phyla</word><word key="only_en">English</word></locale>
        <locale lang="pt" context="ignored"><word key="sph">sub-filo</word></locale>
    </locales></data>)";
};

TEST_F(Words, LessonWordsFallBackToEnglishThenToTheKey) {
    EXPECT_EQ(Locale::loadLocaleData(Taxonomy, "lpl_taxonomy"), 3u);
    EXPECT_EQ(Locale::w("sph", false, "", "lpl_taxonomy"), "sub-phylum");
    EXPECT_EQ(Locale::w("sph", true, "", "lpl_taxonomy"), "sub-phyla");
    Locale::setLang("pt");
    EXPECT_EQ(Locale::w("sph", false, "", "lpl_taxonomy"), "sub-filo");
    // The current language's singular is preferred to the English plural: the answer is sub-filo,
    // not sub-phyla.
    EXPECT_EQ(Locale::w("sph", true, "", "lpl_taxonomy"), "sub-filo") << "no plural of its own";
    EXPECT_EQ(Locale::w("only_en", false, "", "lpl_taxonomy"), "English");
    EXPECT_TRUE(Locale::hasKey("only_en", "lpl_taxonomy"));
    EXPECT_FALSE(Locale::hasContext("ignored"));

    // A key that is found nowhere is returned without its underscores and hyphens. With marking on
    // it comes back unaltered between asterisks, so a missing word stands out.
    EXPECT_EQ(Locale::w("no_such-key"), "nosuchkey");
    Locale::markUnavailables() = true;
    EXPECT_EQ(Locale::w("no_such-key"), "***no_such-key***");
}

TEST_F(Words, OnlyTheFourLanguagesAndTheBrazilianAliasAreTaken) {
    Locale::setLang("pt-br");
    EXPECT_EQ(Locale::lang(), "pt");
    // An unsupported language is ignored and the one before it stays.
    Locale::setLang("fr");
    EXPECT_EQ(Locale::lang(), "pt");
    Locale::setLang("PT-BR");
    EXPECT_EQ(Locale::lang(), "pt");
    Locale::setLang("de");
    EXPECT_EQ(Locale::lang(), "de");
    // Compared by character code, Ä would come after B; the collator sorts it with A.
    EXPECT_LT(Locale::collator().compare("Äpfel", "Birnen"), 0);
}

TEST_F(Words, APluralKeepsItsFirstTwoPiecesAndADumpReadsBack) {
    Locale::add("cell", "célula//células//extra", "pt", "SCENEANIMATION");
    Locale::add("ring", "anel//", "pt", "SCENEANIMATION");
    // Neither the dump nor the later load and lookups name a context, so it is set here first.
    Locale::setContext("SCENEANIMATION");
    const QByteArray dump = Locale::dumpLocaleData();
    // The opening bracket of the closing tag follows the plural directly, which shows that the
    // third piece was dropped when the word was added.
    EXPECT_TRUE(dump.contains("célula//células<")) << dump.toStdString();
    EXPECT_FALSE(dump.contains("extra"));
    Locale::clear("SCENEANIMATION");
    EXPECT_FALSE(Locale::hasContext("SCENEANIMATION"));
    EXPECT_EQ(Locale::loadLocaleData(dump), 2u);
    EXPECT_EQ(Locale::w("cell", true, "pt"), "células");
    // The empty piece after the slashes does not count as a plural, so the singular is used.
    EXPECT_EQ(Locale::w("ring", true, "pt"), "anel");
}

TEST_F(Words, ClearingOneContextKeepsTheOthers) {
    Locale::loadLocaleData(Taxonomy, "lpl_taxonomy");
    Locale::add("atom", "Atom", "en", "SCENEANIMATION");
    Locale::clear("SCENEANIMATION");
    EXPECT_EQ(Locale::w("sph", false, "en", "lpl_taxonomy"), "sub-phylum");
    Locale::clear();
    EXPECT_EQ(Locale::w("sph", false, "en", "lpl_taxonomy"), "sph");
    EXPECT_TRUE(Locale::hasContext("lpl_taxonomy")) << "a lookup leaves its context behind";
    // Broken XML and XML without any locales both count 0 words; neither throws.
    EXPECT_EQ(Locale::loadLocaleData("<not xml"), 0u);
    EXPECT_EQ(Locale::loadLocaleData("<data/>"), 0u);
}

// Setting an existing key replaces its value in place and returns its old index, so first stays
// ahead of second. The value list is built once and reused, and a remove that finds nothing leaves
// it alone.
TEST_F(Words, AHashListKeepsItsOrderAndItsCache) {
    HashList list;
    EXPECT_EQ(list.set("first", 1), 0u);
    EXPECT_EQ(list.set("second", 2), 1u);
    EXPECT_EQ(list.set("first", 3), 0u);
    EXPECT_THAT(list.values(), ElementsAre(Value(3), Value(2)));
    EXPECT_THAT(list.keys(), ElementsAre("first", "second"));

    const auto* cached = &list.values();
    EXPECT_EQ(&list.values(), cached);
    EXPECT_FALSE(list.remove("none"));
    EXPECT_EQ(&list.values(), cached);
    const auto entry = list.getByIndex(0);
    list.set("first", 4);
    EXPECT_EQ(entry->value, Value(4)) << "entries are the list's own";
    EXPECT_EQ(list.remove("second")->value, Value(2));
    EXPECT_THAT(list.values(), ElementsAre(Value(4)));
    // An index equal to the length is past the end and gives null.
    EXPECT_FALSE(list.getByIndex(list.length()));

    // Clearing drops the list's attributes as well as its entries.
    list.addAttr("layer", "1");
    list.clear();
    EXPECT_EQ(list.length(), 0u);
    EXPECT_TRUE(list.values().empty());
    EXPECT_TRUE(list.getAttr("layer").isNull());
}

// Without case, alpha fits both entries and the later one at index 1 wins; Alpha is spelled
// exactly like the first, so that one is returned although a later match exists.
TEST_F(Words, IgnoringCaseFindsTheLatestUnlessTheKeyMatchesExactly) {
    HashList list;
    list.set("Alpha", 1);
    list.set("ALPHA", 2);
    EXPECT_EQ(list.get("alpha", true), Value(2));
    EXPECT_TRUE(list.get("alpha").isNull());
    EXPECT_EQ(list.get("Alpha", true), Value(1));
    EXPECT_EQ(list.keyIndex("aLpHa", true), 1);
}

} // namespace
} // namespace lm::animator
