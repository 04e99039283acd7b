/*
 * Checks how translation archives are found, downloaded, validated and put to use. Loading lists
 * the languages of the stored archive if it is sound and of the built-in one otherwise; activating
 * a language parses its terms into the word and message tables, which are shared by the whole
 * program. Tests therefore read the tables right after the step that should have changed them.
 * Downloads come from a local server, and a restart stands for the next start of the program with
 * the same storage.
 */
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "foundation/util/format_util.h"
#include "platform/codec/zip_archive.h"
#include "platform/runtime/device.h"
#include "platform/runtime/http_loader.h"
#include "services/lang/language.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/hostile_archives.h"
#include "support/test_server.h"

#include <QCoreApplication>

namespace lm {
namespace {

using namespace testing;

struct Languages : test::Harness {
    static QStringList tags() {
        QStringList found;
        for (const auto& language : Language::AVAILABLE_LANGUAGES())
            found << language->abbreviation;
        return found;
    }

    // Two languages, one in a folder and one at the root. They spell the abbreviation tag
    // differently, and the root one has no id; both must be accepted. The version is surrounded by
    // white space and must still read as 7.
    static QByteArray archiveWith(const QByteArray& terms) {
        return codec::ZipArchive::pack(
            {{"version.txt", " 7\n"},
             {"en/lang.xml", "<l><id>2</id><name>English</name><abreviation>en</abreviation></l>"},
             {"en/terms.json", terms},
             {"lang.xml", "<l><name>Dansk</name><abbreviation>da</abbreviation></l>"},
             {"terms.json", R"({"SAVE": "Gem"})"}});
    }

    // Plays a server that announces a version, and returns when any download is over. If the
    // version is not newer, nothing is requested and the wait ends at once. A failed assertion
    // leaves this function but not the test that called it.
    void announce(int version, const QByteArray& archive) {
        server.answer("/api/terms/download", {.body = archive});
        Path::setDomainServices(server.url());
        Language::update(version);
        ASSERT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));
        // Lets what the finished download has posted take effect.
        advance(10ms);
    }

    test::TestServer server;
};

TEST_F(Languages, TheBuiltInArchiveTranslatesEveryEntryInFourLanguages) {
    // These totals must be changed along with the tables when an entry is added or removed.
    EXPECT_EQ(Word::table().names().size(), 506);
    EXPECT_EQ(lm::Message::table().names().size(), 67);
    // Before anything is loaded, the tables give the texts built into them, while term() has none
    // and falls back to the key in lower case.
    EXPECT_THAT((QStringList{Word::CANCEL(), Word::SETTINGS(), Word::UNIT_VOLT_PER_AMPERE(), term("CANCEL")}),
                ElementsAre("Cancelar", "CONFIGURAÇÕES", "Volt per ampere", "cancel"));

    Language::load();
    ASSERT_THAT(tags(), ElementsAre("de", "en", "es", "pt-br"));
    QStringList saves, fileDialogLabels;
    for (const auto& language : Language::AVAILABLE_LANGUAGES()) {
        // Returns the language's raw terms, against which every table entry is compared.
        const Value terms = language->activate();
        for (const TextTable* table : {&Word::table(), &lm::Message::table()})
            for (const QString& name : table->names())
                EXPECT_EQ(table->text(name), name == "PROPERTY_LABEL" ? "" : terms[name].toString());
        saves << term("save");
        fileDialogLabels << QCoreApplication::translate("QFileDialog", "Look in:");
    }
    EXPECT_THAT(saves, ElementsAre("Speichern", "Save", "Guardar", "Salvar"));
    // The system's file chooser, whose own labels come with the toolkit, speaks the same language.
    EXPECT_THAT(fileDialogLabels, ElementsAre(Ne("Look in:"), "Look in:", Ne("Look in:"), Ne("Look in:")));
    // The last language activated in the loop was pt-br, so messages are now in Portuguese.
    EXPECT_EQ(lm::Message::MODULES_FILES("Átomo"), "Arquivos do módulo Átomo");
}

TEST_F(Languages, TheSystemLanguageStandsInForAMissingOne) {
    Language::load();
    runtime::device().language = "pt";
    // Italian is not on offer, so the system's "pt" decides, and it matches pt-br although the
    // region is missing.
    const auto language = Language::forAbbreviation("it");
    EXPECT_THAT((QStringList{language->abbreviation, language->abbreviation2(), language->nameCapitalized()}),
                ElementsAre("pt-br", "pt_BR", "Português"));
    EXPECT_EQ(NumberUtil::formatNumber(1234.5, 2, language->abbreviation), "1234,50");
    EXPECT_EQ(Language::forAbbreviation("de")->abbreviation, "de");

    // A region that is not on offer is ignored, and a system language that is unknown or empty
    // leads to English.
    for (const auto& [system, expected] : {std::pair{"es-MX", "es"}, {"ja", "en"}, {"", "en"}}) {
        runtime::device().language = system;
        EXPECT_EQ(Language::forAbbreviation("it")->abbreviation, expected);
    }
}

TEST_F(Languages, TranslateFillsPlaceholdersAndStripsSpeechTags) {
    Terms::parse(Value::map({{"Twice_$", "${1}, ${2}, ${1}, ${3}"},
                             {"TAGGED", "Mass@speak(en:mass) (u)@speak(en:units) @speak(open\n)"},
                             {"SPOKEN", " @speak(en:only)"}}));
    // One argument fills both places of ${1}. Places without an argument stay as they are, and the
    // key is found whatever its case.
    EXPECT_EQ(term("TWICE_$", "a"), "a, ${2}, a, ${3}");
    EXPECT_EQ(term("twice_$", QStringList{"a", ""}), "a, , a, ${3}");
    // An empty text given alone counts as no argument, whereas an empty element in a list, as
    // above, fills its place with nothing.
    EXPECT_EQ(term("twice_$", ""), "${1}, ${2}, ${1}, ${3}");
    // Stripping also takes the blank before a tag. The last tag has a line break inside and is
    // left alone.
    EXPECT_EQ(term("TAGGED", {}, true), "Mass (u) @speak(open\n)");
    EXPECT_EQ(term("SPOKEN"), " @speak(en:only)");
    // Without its tag this text is empty, so the key in lower case takes its place.
    EXPECT_EQ(term("SPOKEN", {}, true), "spoken");
}

TEST_F(Languages, TablesTakeExactNamesAndRecoverFromAnEmptyText) {
    QStringList announced;
    // Notes the table's text at each announcement, which shows that the tables are filled before
    // listeners are called.
    NotificationCenter::addEventListener(NotificationCenter::ON_PARSED_TRANSLATIONS, Owner::none(),
                                         [&] { announced << Word::SAVE(); });
    // The table wants the exact name, so "save" leaves SAVE at its built-in text. YES is taken and
    // survives the later lists, which do not mention it.
    Terms::parse(Value::map({{"save", "lower"}, {"YES", "Ja"}}));
    Terms::parse(Value::map({{"SAVE", ""}}));
    Terms::parse(Value::map({{"SAVE", "Save"}}));
    EXPECT_THAT(announced, ElementsAre("Salvar", "", "Save"));
    EXPECT_EQ(Word::YES(), "Ja");
}

TEST_F(Languages, ATableReportsTheEntriesThatAListLacks) {
    const QString report = storagePath("log/missing-words-translations.txt");
    std::vector<Translation> words;
    for (const QString& name : Word::table().names())
        words.push_back({name, "x"});
    Word::parse(words);
    EXPECT_EQ(Word::PROPERTY_LABEL(), "x");
    EXPECT_FALSE(runtime::exists(report));

    // With a single word missing, the report names just that word. A complete list, as above,
    // writes no report at all.
    std::erase_if(words, [](const Translation& word) { return word.term == "CANCEL"; });
    Word::parse(words);
    EXPECT_EQ(runtime::readFile(report),
              "********* Missing Translations in Word *********\nTranslation for: CANCEL\nTotal: 1\n" +
                  QByteArray(48, '*'));
}

TEST_F(Languages, ANewerArchiveAppliesAtOnceAndIsListedFromTheNextStart) {
    Language::load();
    Language::forAbbreviation("en")->activate();
    // The version already in use is announced, so the server must not be asked.
    announce(Language::VERSION(), archiveWith(R"({"SAVE": "Keep"})"));
    EXPECT_THAT(server.requests(), IsEmpty());

    announce(7, archiveWith(R"({"SAVE": "Keep"})"));
    // English was active, so its new text shows without a restart.
    EXPECT_EQ(Word::SAVE(), "Keep");

    restart();
    Language::load();
    EXPECT_THAT(tags(), ElementsAre("da", "en"));
    EXPECT_EQ(Language::VERSION(), 7);
    // The Danish descriptor has no id, which counts as 0.
    Language::getLanguageByID(0)->activate();
    EXPECT_EQ(Word::SAVE(), "Gem");
}

// A stored archive is read whole, every language of it, only when its bytes are new to this run: a downloaded one as
// it arrives, a stored one at the first reading. Switching languages, loading again and adopting the download read
// only the language asked for.
TEST_F(Languages, AStoredArchiveIsCheckedWholeOncePerBytes) {
    // Counts the log lines that a whole check leaves behind. The 2 in the text is the number of
    // languages in archiveWith().
    const auto checks = [this] {
        return runtime::tryReadText(storagePath("log/log.txt")).value_or("").count("is sound: 2 languages.");
    };
    runtime::writeFile(storagePath("locale/terms.zip"), archiveWith(R"({"SAVE": "Keep"})"));
    Language::load();
    for (const char* tag : {"en", "da", "en", "da"})
        Language::forAbbreviation(tag)->activate();
    Language::load();
    EXPECT_EQ(Word::SAVE(), "Gem");
    EXPECT_EQ(checks(), 1);

    // The download has other terms and so other bytes, which makes it the second whole check. The
    // announced 8 is what makes it newer than the stored 7.
    announce(8, archiveWith(R"({"SAVE": "Hold"})"));
    Language::forAbbreviation("en")->activate();
    Language::forAbbreviation("da")->activate();
    Language::forAbbreviation("en")->activate();
    EXPECT_EQ(Word::SAVE(), "Hold");
    EXPECT_EQ(checks(), 2);
}

TEST_F(Languages, ABadArchiveNeitherReplacesAGoodOneNorBreaksTheStart) {
    const QString stored = storagePath("locale/terms.zip");
    const QByteArray good = archiveWith(R"({"SAVE": "Keep"})");
    // No archive at all, one cut short, terms that are a list instead of an object, and one that
    // has a version but no language.
    for (const QByteArray& bad :
         {QByteArray("<html>"), good.chopped(30), archiveWith("[]"), codec::ZipArchive::pack({{"version.txt", "9"}})}) {
        // Restored for every round, because the second half of the loop overwrites it with the bad
        // one.
        runtime::writeFile(stored, good);
        announce(9, bad);
        EXPECT_EQ(runtime::readFile(stored), good);
        // A refused download must not leave a temporary file beside the good archive.
        EXPECT_THAT(test::namesIn(storagePath("locale")), ElementsAre("terms.zip"));

        // Now the bad archive is the stored one, as if it had been damaged on disk: loading must
        // pass over it and use the built-in languages.
        runtime::writeFile(stored, bad);
        Language::load();
        Language::forAbbreviation("de")->activate();
        EXPECT_EQ(Word::SAVE(), "Speichern");
    }
}

// Archives of a few hundred KB that once took minutes or GB before they were refused: twenty languages that name one
// folder whose terms expand to 250 MB, and terms of 255 MB of zeros in an object or a list. What the entries expand
// to and what their terms become count against one budget, so each is refused at once, and the start goes on with the
// built-in languages. One of 15 MiB of zeros fits the budget as bytes, but not as values, and a descriptor of 1 MiB of
// empty elements fits it as bytes, but not as the tree they make.
TEST_F(Languages, AnArchiveBeyondItsBudgetIsRefusedAtOnceAndTheBuiltInOneServes) {
    const QByteArray descriptor = "<l><name>Deutsch</name><abbreviation>de</abbreviation></l>";
    const auto withTerms = [&](const test::ZipContent& terms, int languages) {
        std::vector<std::pair<QByteArray, test::ZipContent>> entries;
        // The number after the name keeps the entries apart while all stay in folder x, so every
        // language refers to the same x/terms.json.
        for (int index = 0; index < languages; ++index)
            entries.emplace_back("x/lang.xml" + QByteArray::number(index), test::storedAsIs(descriptor));
        entries.emplace_back("x/terms.json", terms);
        return test::zipOf(entries);
    };
    // In the first, 15 MiB of two-byte elements make about 7.8 million values. In the last, the
    // closing tag is cut off, 1 MiB of four-byte elements, some 262,000, is put in, and the tag is
    // added again.
    const std::pair<const char*, QByteArray> archives[] = {
        {"values beyond the budget", withTerms(test::deflatedRepeat(R"({"a":[)", "0,", 15 << 20, "0]}"), 1)},
        {"twenty languages of one folder", withTerms(test::deflatedRepeat(R"({"k":")", "a", 250'000'000, R"("})"), 20)},
        {"zeros in an object", withTerms(test::deflatedRepeat(R"({"a":[)", "0,", 255 << 20, "0]}"), 1)},
        {"zeros in a list", withTerms(test::deflatedRepeat("[", "0,", 255 << 20, "0]"), 1)},
        {"a descriptor of empty elements, whose tree takes many times its text",
         test::zipOf({{"x/lang.xml",
                       test::deflatedRepeat(descriptor.chopped(4), "<b/>", descriptor.size() + (1 << 20), "</l>")},
                      {"x/terms.json", test::storedAsIs(R"({"SAVE":"Sichern"})")}})},
    };
    for (const auto& [what, archive] : archives) {
        // Makes sure the archives are small as files, so that it is their expanded size that gets
        // them refused.
        ASSERT_LT(archive.size(), 400'000) << what;
        runtime::writeFile(storagePath("locale/terms.zip"), archive);
        restart();
        Language::load();
        EXPECT_THAT(tags(), ElementsAre("de", "en", "es", "pt-br")) << what;
        Language::forAbbreviation("de")->activate();
        EXPECT_EQ(Word::SAVE(), "Speichern") << what;
    }
}

// What we ship takes little of the budget: an archive of eight times our languages opens whole.
TEST_F(Languages, AnArchiveOfManyMoreLanguagesThanOursOpens) {
    const codec::ZipArchive ours(runtime::readFile(":/lang/terms.zip"));
    std::vector<std::pair<QString, QByteArray>> entries;
    // Each copy gets its own top folder, "0/" to "7/", so the names do not clash. Eight copies of
    // four languages make the 32 expected below.
    for (int copy = 0; copy < 8; ++copy)
        for (const codec::ZipEntry& entry : ours.entries())
            if (entry.name != "version.txt")
                entries.emplace_back(QString("%1/").arg(copy) + entry.name, ours.read(entry));
    runtime::writeFile(storagePath("locale/terms.zip"), codec::ZipArchive::pack(entries));
    Language::load();
    ASSERT_EQ(Language::AVAILABLE_LANGUAGES().size(), 32u);
    // Opening is not enough: the terms of every copy must be readable too. The last one activated
    // is Portuguese, which the final check shows.
    for (const auto& language : Language::AVAILABLE_LANGUAGES())
        language->activate();
    EXPECT_EQ(Word::SAVE(), "Salvar");
}

} // namespace
} // namespace lm
