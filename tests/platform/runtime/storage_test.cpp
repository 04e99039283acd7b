/*
 * Exercises what the runtime keeps on disk and what it reads from its surroundings: paths, file
 * writes, locks, stored objects, settings and locale. The file tests work on real files under the
 * harness's storage path and check the folder's contents afterwards, so that stray files show up
 * as well as wrong content. Tests of persistence call restart() between steps, which drops the
 * program's state but keeps the storage. Environment variables are changed through guards that put
 * the former value back at the end of their scope.
 */
#include "platform/codec/class_aliases.h"
#include "platform/core/property_table.h"
#include "platform/runtime/device.h"
#include "platform/runtime/file_jobs.h"
#include "platform/runtime/file_lock.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/locale_formats.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/shared_object.h"
#include "support/files.h"
#include "support/harness.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace lm::runtime {
namespace {

using namespace testing;
using test::namesIn;

using Files = test::Harness;
using Store = test::Harness;
using Environment = test::Harness;

constexpr auto OthersMayRead = QFile::ReadGroup | QFile::ReadOther;

/// Sets an environment variable until the result goes.
auto setVariable(const char* name, const QByteArray& value) {
    // A null value means that the variable was not set, which differs from an empty one, so the
    // guard unsets it in that case. The result must be kept in a named variable, or the change is
    // undone at once.
    const QByteArray former = qgetenv(name);
    qputenv(name, value);
    return qScopeGuard([=] { former.isNull() ? qunsetenv(name) : qputenv(name, former); });
}

TEST(Paths, OutsideNamesCannotLeaveTheirFolder) {
    for (const QString& name : QStringList{"", ".", "..", "a/b", "a\\b", "C:x", QString("a") + QChar::Null + "b"})
        EXPECT_FALSE(pathSegment(name)) << name.toStdString();
    // Leading dots alone are no reason to refuse a name: "..a" is an ordinary file, unlike "..".
    for (const char* name : {"a.lib", "..a", ".hidden", "ação 1"})
        EXPECT_EQ(pathSegment(name), name);

    // The second path goes down before it climbs out, so looking only at the start of a path would
    // not catch it.
    for (const char* path : {"../x", "a/../../x", "/etc/passwd", "a\\..\\..\\x", "C:/x", "", "/"})
        EXPECT_FALSE(pathInside("/store", path)) << path;
    EXPECT_EQ(pathInside("/store", "a/b.txt"), "/store/a/b.txt");
    EXPECT_EQ(pathInside("/store", "a/"), "/store/a");
}

TEST_F(Files, AWriteThatFailsHalfWayLeavesTheOldContentAndNoLitter) {
    const QString path = storagePath("deep/er/index.json");
    writeFile(path, "old");
    for (const int size : {2'000, 2'000'000}) { // within the write buffer, and beyond it
        // The limit lasts for one turn of the loop, so it is gone before the content is read back
        // below.
        const test::FullDisk disk(1000);
        EXPECT_THROW(writeFile(path, QByteArray(size, 'x')), Error);
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(namesIn(parentPath(path)), ElementsAre("index.json"));
}

TEST_F(Files, ALockIsHeldAgainstOthersUntilItsHolderLetsGoWhateverTheFileHeld) {
    const QString path = storagePath("held.lock");
    // The last content is the id of a process that runs on any Linux system, so what the file says
    // cannot decide whether the lock is held.
    for (const QByteArray& left : {QByteArray(), QByteArray("garbage"), QByteArray("1\n")}) {
        writeFile(path, left);
        auto lock = FileLock::tryTake(path);
        ASSERT_TRUE(lock) << left.toStdString();
        qint64 holder = -1;
        EXPECT_FALSE(FileLock::tryTake(path, &holder));
        EXPECT_EQ(holder, QCoreApplication::applicationPid());
        lock.reset();
        // The lock taken here is a temporary that goes at the end of the statement, which leaves
        // the path free for the next turn.
        EXPECT_TRUE(FileLock::tryTake(path));
    }
    // A folder in the file's place: an empty one gives way, one that holds anything is left as it is.
    removePath(path);
    makeDirectory(path);
    EXPECT_TRUE(FileLock::tryTake(path));
    removePath(path);
    writeFile(path + "/kept.txt", "mine");
    EXPECT_THROW(FileLock::tryTake(path), Error);
    EXPECT_EQ(readFile(path + "/kept.txt"), "mine");
}

TEST_F(Files, AccessIsSetAlsoOnAFileThatIsReplaced) {
    const QString path = storagePath("secret");
    writeFile(path, "a");
    // Opens the old file to others first; a write that carried its permissions over to the new
    // content would fail the check below.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | OthersMayRead);
    writeFile(path, "b", FileAccess::OwnerOnly);
    EXPECT_FALSE(QFile::permissions(path) & OthersMayRead);

    writeFile(storagePath("tool"), "#!/bin/sh", FileAccess::Executable);
    EXPECT_TRUE(QFileInfo(storagePath("tool")).isExecutable());
}

TEST_F(Files, DeletingDoesNotFollowLinksOrRelativePaths) {
    writeFile(storagePath("kept/file"), "x");
    makeDirectory(storagePath("doomed"));
    // The link leads out of the doomed folder, so a recursive delete that followed it would empty
    // "kept".
    ASSERT_TRUE(QFile::link(storagePath("kept"), storagePath("doomed/link")));

    removePath(storagePath("doomed"));
    EXPECT_THAT(namesIn(storagePath()), Not(Contains("doomed")));
    EXPECT_TRUE(exists(storagePath("kept/file")));
    EXPECT_THROW(removePath(""), Error);
    EXPECT_THROW(removePath("no-such-relative-path"), Error);
}

TEST(Text, AByteOrderMarkNamesTheEncodingAndIsDropped) {
    EXPECT_EQ(decodeText("\xC3\xA9"), "é");
    EXPECT_EQ(decodeText("\xEF\xBB\xBF\xC3\xA9"), "é");
    // The first two bytes mark little-endian UTF-16, so e9 00 is U+00E9 and 61 00 is "a". Hex is
    // used because the zero bytes would end a plain literal.
    EXPECT_EQ(decodeText(QByteArray::fromHex("fffee9006100")), "éa");
}

TEST_F(Files, ALargeFileIsReadOverSeveralTurns) {
    const QByteArray content = QByteArray("0123456789").repeated(1'000'000);
    writeFile(storagePath("large"), content);
    std::vector<double> fractions;
    QByteArray result;
    readInBackground(storagePath("large"), {Owner::none(), [&](const QByteArray& bytes) { result = bytes; }}, {},
                     {Owner::none(), [&](double fraction) { fractions.push_back(fraction); }});
    // Nothing is reported from within the call itself; progress and result arrive only once
    // advance() lets the loop turn.
    EXPECT_THAT(fractions, IsEmpty());
    advance(10ms);
    // The fractions match steps of 4 MiB: 4,194,304 of 10,000,000 bytes is 0.42, twice that is
    // 0.84, and the rest completes it.
    EXPECT_THAT(fractions, ElementsAre(DoubleNear(0.42, 0.01), DoubleNear(0.84, 0.01), 1));
    EXPECT_TRUE(result == content);
}

TEST_F(Files, WhatAKilledWriteLeftIsRemovedAndNothingElse) {
    // The system links a finished write under "<name>.XXXXXX" and renames it: a kill between the two leaves that.
    const QString folder = storagePath("settings");
    struct Case {
        QString name;
        bool isLeftover;
    };
    // Beside the leftovers: the files themselves, an extension of six letters on a name that has none of its own,
    // five, seven and a dash in place of six, and a damaged store set aside.
    const std::vector<Case> cases{
        {"lumetras_base.amf.tSEqmx", true}, {"inf.txt.Ab3dEf", true},   {".probe.QWERTY", true},
        {"lumetras_base.amf", false},       {"inf.txt", false},         {"notes.backup", false},
        {"inf.txt.Ab3dE", false},           {"inf.txt.Ab3dEf7", false}, {"inf.txt.Ab-dEf", false},
        {"inf.txt.damaged", false},
    };
    // Age is part of the test for a leftover: these files are dated an hour back, while
    // "inf.txt.Fresh1" below has the right form but a current time, and stays.
    const QDateTime beforeThisRun = QDateTime::currentDateTime().addSecs(-3600);
    for (const Case& entry : cases) {
        writeFile(folder + u'/' + entry.name, "x");
        QFile file(folder + u'/' + entry.name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(beforeThisRun, QFile::FileModificationTime));
    }
    // Another instance's write in progress, a folder of that form and a leftover in a subfolder all stay.
    writeFile(folder + "/inf.txt.Fresh1", "x");
    makeDirectory(folder + "/old.amf.Folder");
    writeFile(folder + "/deeper/inf.txt.Ab3dEf", "x");

    EXPECT_EQ(removeInterruptedWrites(folder), 3);
    QStringList kept{"inf.txt.Fresh1", "old.amf.Folder", "deeper"};
    for (const Case& entry : cases)
        if (!entry.isLeftover)
            kept << entry.name;
    EXPECT_THAT(namesIn(folder), UnorderedElementsAreArray(kept));
    EXPECT_THAT(namesIn(folder + "/deeper"), ElementsAre("inf.txt.Ab3dEf"));
    EXPECT_EQ(removeInterruptedWrites(storagePath("no such folder")), 0);
}

struct Note : Object {
    QString text;
    const PropertyTable& properties() const override {
        // The table names the base class's properties as well as the field, and is built once, on
        // first use.
        static const PropertyTable table{Object::properties(), {property("text", &Note::text)}};
        return table;
    }
};

TEST_F(Store, EntriesSurviveRestartsEvenWhenRewrittenBeforeTheirClassIsKnown) {
    codec::registerClassAlias<Note>("Note");
    const auto note = make<Note>();
    note->text = "Fe";
    SharedObject first("config");
    first.set("note", note);
    first.set("gone", 1);
    ASSERT_TRUE(first.flush());
    EXPECT_FALSE(QFile::permissions(first.path()) & OthersMayRead);

    restart();
    SharedObject second("config");
    // The class alias is not registered again after the restart, so this change makes flush()
    // write the file anew while "note" is of an unknown class. Its content has to pass through
    // that rewrite intact.
    second.remove("gone");
    ASSERT_TRUE(second.flush());

    restart();
    codec::registerClassAlias<Note>("Note");
    const auto stored = SharedObject("config").get("note").asObject<Note>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text, "Fe");
    EXPECT_TRUE(SharedObject("config").get("gone").isUndefined());
}

TEST_F(Store, ADamagedFileIsSetAsideAndReported) {
    QStringList warnings;
    // The listener has to be in place before the store is opened, or a warning given while reading
    // would be missed.
    problems().on(Problems::WARNING, Owner::none(), [&](const Warning& warning) { warnings << warning.message; });
    writeFile(storagePath("settings/config.amf"), "\x0A\x0B\x01\x7F");

    SharedObject store("config");
    store.set("a", true);
    EXPECT_TRUE(store.flush());
    // The flush writes a fresh file under the usual name, and the unreadable one stays beside it
    // under a name of its own.
    EXPECT_THAT(namesIn(storagePath("settings")), ElementsAre("config.amf", "config.amf.damaged"));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_THROW(SharedObject("../config"), Error);
}

TEST_F(Environment, SettingsComeFromTheEnvironmentThenTheUserThenTheInstallation) {
    folders().installation = storagePath("installed");
    // Each key shows one rule. service_url is in all three places and the variable wins; site_url
    // is in both files and the user's wins; store_key is only here, and is split at the first "="
    // with the blanks and the line end trimmed. The user's analytics_url is commented out and so
    // stays empty. A slash at the end of an address is dropped.
    writeFile(installationPath("settings.ini"), "service_url=http://c\nsite_url=http://c\nstore_key = a=b\r\n");
    writeFile(storagePath("settings.ini"), "#analytics_url=http://b\nservice_url=http://b\nsite_url=http://b/\n");
    const auto variable = setVariable("LUMETRAS_SERVICE_URL", "http://a/");

    const Settings read;
    EXPECT_EQ(read.serviceUrl, "http://a");
    EXPECT_EQ(read.siteUrl, "http://b");
    EXPECT_EQ(read.storeKey, "a=b");
    EXPECT_EQ(read.analyticsUrl, "");
}

TEST_F(Environment, TheDeviceIsLinuxAndSpeaksTheLanguageOfTheLocaleVariables) {
    EXPECT_TRUE(Device().os.startsWith("Linux"));
    // LANGUAGE can take precedence over the locale variables, so it is emptied to let LC_ALL
    // decide.
    const auto preferred = setVariable("LANGUAGE", "");
    for (const auto& [locale, language] :
         {std::pair{"pt_BR.UTF-8", "pt-BR"}, {"de_DE@euro", "de-DE"}, {"C.UTF-8", "en"}}) {
        // The guard goes at the end of each turn. The encoding after the dot and the modifier
        // after the "@" do not count, and the "C" locale, which names no language, gives English.
        const auto all = setVariable("LC_ALL", locale);
        EXPECT_EQ(Device().language, language);
    }
}

TEST(Locale, NumbersDatesAndOrderFollowTheLanguage) {
    EXPECT_EQ(formatNumber(1234.5, 2, "pt-br"), "1234,50");
    // An unknown locale falls back to a decimal point rather than failing.
    EXPECT_EQ(formatNumber(-0.5, 2, "no such locale"), "-0.50");

    const QDateTime moment(QDate(2020, 12, 9), QTime(15, 4, 5));
    EXPECT_EQ(formatDateTime(moment, DateStyle::Short, DateStyle::Short, "pt-br"), "09/12/2020 15:04");
    EXPECT_EQ(formatDateTime(moment, DateStyle::Medium, DateStyle::None, "en"), "Dec 9, 2020");
    EXPECT_EQ(formatDateTime(moment, DateStyle::Long, DateStyle::Medium, "de"), "Mittwoch, 9. Dezember 2020 15:04:05");

    // By code points "Érbio" would come last, after "ferro", as É lies beyond the ASCII letters
    // and lower case follows upper case. The collator ranks É with E and ignores the case here.
    QStringList names{"Zinco", "Érbio", "ferro", "Enxofre"};
    std::ranges::sort(names, Collator("pt-BR"));
    EXPECT_THAT(names, ElementsAre("Enxofre", "Érbio", "ferro", "Zinco"));
}

} // namespace
} // namespace lm::runtime
