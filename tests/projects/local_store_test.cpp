/*
 * Tests the local project store: a folder with a project file and a thumbnail for each saved
 * project, and files.json as the index that lists them. Tests save through ProjectHandler, then
 * compare the folder's file names with what LocalStorageFileHandler lists. Some write the index by
 * hand to bring about damaged, oversized or hostile entries. A failed save has to leave the folder
 * as it was.
 */
#include "lists/tiles/file_tile_list_item_renderer.h"
#include "projects/project_fixture.h"
#include "projects/store/local_storage_file_handler.h"
#include "services/lang/term.h"
#include "support/files.h"

namespace lm::test {
namespace {

struct LocalStore : ProjectFixture {
    LocalStore() {
        startOffline();
        Config::setSimulateMobile(true);
    }

    // A name is passed for a first save, which asks for one. Later saves of the same project pass
    // none, and the prompt is not expected.
    QString save(const QString& name = {}) {
        ProjectHandler::saveLocal(sample().projectFile(), saved, failed, cancelled);
        if (!name.isEmpty())
            enterName(name);
        return outcome();
    }
    QStringList files() const { return namesIn(storagePath("projects")); }
    void writeIndex(const QByteArray& json) { runtime::writeFile(storagePath("projects/files.json"), json); }
};

TEST_F(LocalStore, SavingAgainReplacesTheEntryWhichThenOpensFromTheChooser) {
    EXPECT_EQ(save("Ação/../x"), "saved");
    const QStringList first = files();
    const auto entry = LocalStorageFileHandler::listFiles().at(0);
    // File names drop accents and turn slashes into underscores, so the ".." can no longer climb
    // out of the folder. The index keeps the name as typed.
    const QString base = "Acao_.._x." + QString::number(entry->timeStamp());
    EXPECT_EQ(first, QStringList({base + ".jpg", base + ".smp", "files.json"}));
    EXPECT_EQ(entry->name(), "Ação/../x");
    EXPECT_EQ(project().id, ProjectFile::LocalId);

    edit(4);
    EXPECT_EQ(save(), "saved");
    // Still one project file, one thumbnail and the index: the new pair, with a new time stamp in
    // its names, has replaced the old.
    EXPECT_THAT(files(), SizeIs(3));
    EXPECT_NE(files(), first);
    EXPECT_THAT(LocalStorageFileHandler::listFiles(), SizeIs(1));

    // Leaves the saved project first, so the content of 4 can only come from opening the file.
    ProjectHandler::newProject();
    LocalStorageFileHandler::browseFiles(opened, failed);
    ASSERT_TRUE(waitUntil([&] { return find<FileTileListItemRenderer>(stage()) && !BusyIndicator::isOpen(); }));
    settle();
    click(find<FileTileListItemRenderer>(stage()));
    EXPECT_EQ(outcome(), "opened");
    EXPECT_EQ(content(), 4);

    LocalStorageFileHandler::deleteFiles(LocalStorageFileHandler::getProjectFiles())->onDeleteComplete(note("deleted"));
    EXPECT_EQ(outcome(), "deleted");
    EXPECT_THAT(files(), ElementsAre("files.json"));
    EXPECT_THAT(LocalStorageFileHandler::listFiles(), IsEmpty());
}

TEST_F(LocalStore, AFailedSaveKeepsTheEarlierOne) {
    save("Orbits");
    const QStringList earlier = files();
    const QString path = project().localFilePath();
    // A full disk is told as such, and any other failure as one.
    const auto expectUnchanged = [&](const QString& alert) {
        EXPECT_THAT(takeAlerts(), ElementsAre(alert));
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(files(), earlier);
        EXPECT_EQ(project().localFilePath(), path);
    };
    {
        const FullDisk disk(1000);
        EXPECT_EQ(save(), "failed");
    }
    expectUnchanged(term("SAVE_REFUSED::DISK_FULL"));

    // The project fits on the disk, and the index does not.
    const QByteArray index = runtime::readFile(storagePath("projects/files.json"));
    // mid(1) drops the index's opening brace, so the padding becomes a first key and the real
    // entries follow it. With 400,000 letters the index cannot fit into 300,000 bytes.
    writeIndex(R"({"other":[")" + QByteArray(400'000, 'x') + R"("],)" + index.mid(1));
    {
        const FullDisk disk(300'000);
        EXPECT_EQ(save(), "failed");
    }
    expectUnchanged(term("SAVE_REFUSED::DISK_FULL"));
    EXPECT_EQ(LocalStorageFileHandler::listFiles().at(0)->file(), path);

    // An index that cannot be parsed makes the save fail; it is not replaced by a new one.
    writeIndex("{ damaged");
    EXPECT_EQ(save(), "failed");
    expectUnchanged(Message::FILE_SAVE_ERROR());
}

TEST_F(LocalStore, TheListIsNewestFirstAndNoEntryReachesOutOfTheStore) {
    EXPECT_THAT(LocalStorageFileHandler::listFiles(), IsEmpty());
    runtime::writeFile(storagePath("precious"), "");
    // The entries are out of order on purpose, and "a.1000" is listed as "a", without its time
    // stamp. The thumbnail path of "c" leads from the projects folder to the file beside it.
    writeIndex(R"({"smp":[{"name":"a.1000","timeStamp":1000}, {"name":"c","timeStamp":3000,"filePathName":"c.smp",
                   "extension":"smp","thumbPathName":"../precious"}, {"name":"b","timeStamp":2000}]})");
    const auto projects = LocalStorageFileHandler::getProjectFiles();
    QStringList names;
    for (const auto& listed : projects)
        names << listed->name();
    EXPECT_THAT(names, ElementsAre("c", "b", "a"));

    // The newest entry comes first, so this deletes "c", the one whose thumbnail points outside.
    LocalStorageFileHandler::deleteFiles({projects[0]})->onDeleteComplete(note("deleted"));
    EXPECT_EQ(outcome(), "deleted");
    EXPECT_THAT(LocalStorageFileHandler::listFiles(), SizeIs(2));
    EXPECT_TRUE(runtime::exists(storagePath("precious")));
}

} // namespace
} // namespace lm::test
