#include "foundation/globals/session.h"
#include "platform/codec/zip_archive.h"
#include "platform/runtime/device.h"
#include "platform/runtime/folders.h"
#include "services/io/assets_copier.h"
#include "services/io/pdf_handlers.h"
#include "support/fake_machine.h"
#include "support/files.h"
#include "support/harness.h"

#include <tuple>

namespace lm {
namespace {

using namespace testing;
using codec::ZipArchive;
using runtime::readFile;
using runtime::writeFile;
using test::namesIn;

struct Assets : test::Harness {
    // Points the installation folder at this fixture's temporary directory, so that install() and
    // the copier meet in the same place.
    Assets() { runtime::folders().installation = installation.path(); }

    static void install(const QString& name, const QByteArray& content) {
        writeFile(runtime::installationPath(name), content);
    }

    /// Answers the report's status and its counts: total, copied, skipped, errors.
    QString copy(const QString& name, bool force = false) {
        QStringList row;
        // Emptied for every copy, so that a test sees the progress of its last copy alone.
        fractions.clear();
        make<AssetsCopier>(
            name, AssetsCopier::Handler{Owner::none(), [&](const auto& copier) { row = copier->logRow(); }},
            AssetsCopier::Handler{Owner::none(), [&](const auto& copier) { fractions.push_back(copier->progress()); }},
            force, true);
        EXPECT_TRUE(advanceUntil([&] { return !row.isEmpty(); }));
        // Drops the first column of the log row and keeps the next five: the status and the four
        // counts.
        return row.mid(1, 5).join(' ');
    }

    QTemporaryDir installation;
    std::vector<double> fractions;
};

TEST_F(Assets, AnArchiveFillsGapsRepairsWhatDiffersAndANewVersionReplacesItsFolders) {
    // Three files and a folder entry make a total of 4. The folder counts as skipped, and
    // "./help/b" lands at help/b.
    install("a.zlib", ZipArchive::pack({{"help/", ""}, {"help/a", "1"}, {"./help/b", "2"}, {"top", "3"}}));
    EXPECT_EQ(copy("a.zlib"), "processed 4 3 1 0");
    // Unpacking starts at one half, and each of the four entries adds an eighth: 0.5 + 4 × 0.125 =
    // 1.
    EXPECT_THAT(fractions, ElementsAre(0.5, 0.625, 0.75, 0.875, 1));

    runtime::removePath(storagePath("help/b"));
    for (const char* name : {"help/a", "help/stale", "projects/mine"})
        writeFile(storagePath(name), "changed");
    // The missing and the changed file are copied again; the whole one and the folder are skipped.
    EXPECT_EQ(copy("a.zlib"), "processed 4 2 2 0");
    EXPECT_EQ(readFile(storagePath("help/a")), "1");
    EXPECT_EQ(readFile(storagePath("help/stale")), "changed");

    // Forcing copies even the files that are whole and clears the folders the archive fills, so
    // help/stale goes. The archive has nothing under projects, so that folder stays.
    EXPECT_EQ(copy("a.zlib", true), "processed 4 3 1 0");
    EXPECT_EQ(readFile(storagePath("help/a")), "1");
    EXPECT_THAT(namesIn(storagePath("help")), ElementsAre("a", "b"));
    EXPECT_EQ(readFile(storagePath("projects/mine")), "changed");
}

TEST_F(Assets, EntriesThatLeaveTheTargetTouchNothing) {
    // Storage is moved one level down, so that there is a parent folder with a neighbour that a
    // bad entry could hit.
    runtime::folders().storage = storagePath("parent/storage");
    writeFile(storagePath("parent/neighbour"), "kept");
    writeFile(storagePath("parent/storage/mine"), "kept");
    install("a.zip", ZipArchive::pack({{"../", ""},
                                       {"./", ""},
                                       {"../x", "1"},
                                       {"a/../../neighbour", "1"},
                                       {"..\\y", "1"},
                                       {storagePath("parent/absolute"), "1"},
                                       {"good", "1"}}));

    // Six of the seven entries are errors, the bare folder entries included, and they do not keep
    // "good" from being copied.
    EXPECT_EQ(copy("a.zip", true), "processed 7 1 0 6");
    EXPECT_THAT(namesIn(storagePath("parent")), ElementsAre("neighbour", "storage"));
    EXPECT_EQ(readFile(storagePath("parent/neighbour")), "kept");
    EXPECT_THAT(namesIn(storagePath("parent/storage")), ElementsAre("good", "log", "mine"));
}

TEST_F(Assets, EveryMishapStillCompletes) {
    install("junk.zip", "junk");
    EXPECT_EQ(copy("junk.zip"), "processed 1 0 0 1");
    // An archive without entries is no error: all counts are 0, yet progress still ends at 1.
    install("empty.zip", QByteArray::fromHex("504b0506") + QByteArray(18, 0));
    EXPECT_EQ(copy("empty.zip"), "processed 0 0 0 0");
    EXPECT_EQ(fractions.back(), 1);

    // A missing source differs from a broken one: it counts no error and reports no progress, and
    // its trace is the line in the log.
    EXPECT_EQ(copy("missing.zlib"), "empty/not needed 0 0 0 0");
    EXPECT_THAT(fractions, IsEmpty());
    EXPECT_TRUE(readFile(storagePath("log/log.txt")).contains("File doesn't exist: missing.zlib"));

    install("a.zip", ZipArchive::pack({{"out/large", QByteArray(100'000, 'x')}, {"out/small", "1"}}));
    // The large entry does not fit and the small one after it does. The failed file must not be
    // left behind in part.
    const test::FullDisk disk(50'000);
    EXPECT_EQ(copy("a.zip"), "processed 2 1 0 1");
    EXPECT_THAT(namesIn(storagePath("out")), ElementsAre("small"));
}

TEST_F(Assets, AFolderIsCopiedFileByFileAndSkippedWholeOnTablets) {
    for (const char* name : {"pages/a", "pages/.hidden", "pages/one/two/b", "pages/three/c.ZIP"})
        install(name, "x");
    EXPECT_EQ(copy("pages"), "processed 4 3 1 0");
    EXPECT_EQ(readFile(storagePath("pages/one/two/b")), "x");
    // The files copied the first time are now the same on both sides, so all four are skipped.
    EXPECT_EQ(copy("pages"), "processed 4 0 4 0");

    session().simulateMobile = true;
    // On a tablet the folder is not even counted: the total is 0, and a single progress report of
    // 1 ends the job.
    EXPECT_EQ(copy("pages"), "skipped 0 0 0 0");
    EXPECT_THAT(fractions, ElementsAre(1));
}

TEST_F(Assets, TheArchiveOfThisBuildUnpacks) {
    // Undoes the fixture's redirection: a newly constructed Folders holds the default installation
    // folder, where the built archive lies.
    runtime::folders().installation = runtime::Folders().installation;
    const QString row = copy("lumetras_assets.zlib", true);
    // The counts in between are left open, as they change with the assets. Only the errors at the
    // end must be 0.
    EXPECT_THAT(row.toStdString(), MatchesRegex("processed .* 0"));
}

using Pdf = test::Harness;

TEST_F(Pdf, ADesktopHandsItToTheSystemAndSaysWhenNothingTookIt) {
    auto& desktop = test::fakeDesktop();
    // Whether it could be handed over, whether anything took it, and the failures reported.
    for (const auto& [opens, takes, expected] : {std::tuple{true, true, 0}, {false, true, 1}, {true, false, 1}}) {
        desktop.opens = opens;
        desktop.takes = takes;
        desktop.openedFiles.clear();
        int failures = 0;
        PDFHandlerFactory::getPdfHandler()->open("/help/a.pdf", {Owner::none(), [&] { ++failures; }});
        // Lets the outcome arrive before the failures are counted.
        advance(10ms);
        // The attempt is recorded even when the system refuses it, so the path is checked in all
        // three cases.
        EXPECT_THAT(desktop.openedFiles, ElementsAre("/help/a.pdf"));
        EXPECT_EQ(failures, expected) << "opens " << opens << ", takes " << takes;
    }
}

TEST_F(Pdf, ATabletAsksForStorageAndShowsACopy) {
    struct Permissions : IPermissionCheck {
        // Anything but Granted is a refusal. The test changes this between calls to open the way.
        int answer = 0;
        int check(const QString&) override { return 2; }
        void request(const QString&, Callback<int> answered) override { answered(answer); }
    };
    struct Viewer : IPdfViewer {
        QStringList shown;
        // Starts for the first file and fails from the second on, because the list then holds two
        // entries.
        bool run(const QString& file, Callback<QString>) override { return (shown << file).size() == 1; }
    };
    runtime::device().os = "iPhone OS 16 iPad7,1";
    runtime::device().version = "IOS 1";
    runtime::folders().documents = storagePath("documents");
    const auto permissions = make<Permissions>();
    const auto viewer = make<Viewer>();
    int alerts = 0;
    MobilePdfHandler::permissions = permissions;
    MobilePdfHandler::viewer = viewer;
    writeFile(storagePath("help/a.pdf"), "pdf");
    const auto open = [&] {
        PDFHandlerFactory::getPdfHandler()->open(storagePath("help/a.pdf"), {Owner::none(), [&] { ++alerts; }});
    };

    open();
    EXPECT_EQ(alerts, 1);
    // After a refusal nothing may be copied to the documents folder, which others can see.
    EXPECT_THAT(namesIn(storagePath("documents")), IsEmpty());

    permissions->answer = IPermissionCheck::Granted;
    open();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(readFile(viewer->shown.value(0)), "pdf");
    // The viewer is given the copy among the documents, not the file in storage.
    EXPECT_THAT(viewer->shown, ElementsAre(storagePath("documents/a.pdf")));

    open();
    EXPECT_EQ(alerts, 2) << "the viewer did not start";
}

} // namespace
} // namespace lm
