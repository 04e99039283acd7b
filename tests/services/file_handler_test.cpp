/*
 * Exercises the wrappers for files, dates, network state, web views and the main window, first
 * over the fake desktop and then over a projector host. Results come back through callbacks that
 * write lines into one shared list, and settle() advances the clock, hands over those lines and
 * empties the list. The second fixture builds on the first and installs a host whose disk is a
 * map, after which the same static calls are answered by that host. Several expectations therefore
 * differ between the two, such as whether a saved file's name carries its extension.
 */
#include "platform/codec/amf3.h"
#include "platform/runtime/device.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/web_view.h"
#include "services/kiln_zephyr_wrappers/app_invokation.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/kiln_zephyr_wrappers/main_window.h"
#include "services/kiln_zephyr_wrappers/net_monitor.h"
#include "services/kiln_zephyr_wrappers/web_view.h"
#include "support/fake_machine.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/test_server.h"

namespace lm {
namespace {

using namespace testing;
using runtime::readFile;
using runtime::writeFile;
using test::fakeDesktop;
using test::namesIn;

/// Writes each outcome as a line.
struct Wrappers : test::Harness {
    Wrappers() {
        fakeDesktop();
        // Collects the places that the handler logs, apart from the outcomes, so that a test can
        // tell a logged failure from a silent one.
        FileHandler::log = {Owner::none(), [this](const QString& where) { logged << where; }};
    }

    // The line is captured by value, so the callback may run long after the argument is gone.
    Callback<> note(const QString& line) {
        return {Owner::none(), [this, line] { outcomes << line; }};
    }
    // Lets posted callbacks run, then takes the outcomes and leaves the list empty. Two calls in a
    // row therefore tell what came in the first 100 ms from what came in the next.
    QStringList settle() {
        advance(100ms);
        return std::exchange(outcomes, {});
    }

    QStringList outcomes;
    QStringList logged;
    // The file loaded last, kept by `loaded`. It stays null until a load succeeds, which the
    // download test relies on.
    Ref<GenericFile> file;
    // Adds two lines for one save: the name, then the path.
    const FileHandler::Saved saved{Owner::none(),
                                   [this](const QString& name, const QString& path) { outcomes << name << path; }};
    const FileHandler::Loaded loaded{Owner::none(),
                                     [this](const Ref<GenericFile>& result) { outcomes << (file = result)->name(); }};
    const FileHandler::Failed failed = note("error");
    const Callback<> cancelled = note("cancel");
};

TEST_F(Wrappers, ARecordDerivesItsNamesFromItsPath) {
    const auto describe = [](const GenericFile& file) {
        return QStringList{file.parent(), file.fileName(), file.name(), file.extension()}.join('|');
    };
    // The last dot divides name and extension. A file that starts with its only dot has an empty
    // name, and one without a dot has an empty extension.
    EXPECT_EQ(describe(GenericFile("/a/report.final.lpl")), "/a|report.final.lpl|report.final|lpl");
    EXPECT_EQ(describe(GenericFile("/a/.profile")), "/a|.profile||profile");
    EXPECT_EQ(describe(GenericFile("README")), "|README|README|");
    // A backslash takes precedence over a slash, even a later one: the parent ends at "C:/x" and
    // the rest, "y/z.a", counts as the file name.
    EXPECT_EQ(describe(GenericFile("C:/x\\y/z.a")), "C:/x|y/z.a|y/z|a");

    codec::registerClassAlias<GenericFile>("File");
    const auto moved = make<GenericFile>("/a/first.x");
    // A new path changes the parent and the file name, but the name stays as the constructor
    // derived it, and the extension is what was set by hand. The clone must carry all of these
    // rather than derive them anew from the path.
    moved->setLocalFilePath("/b/second.y");
    moved->setExtension("z");
    EXPECT_EQ(describe(*codec::deepClone(moved).asObject<GenericFile>()), "/b|second.y|first|z");
}

TEST_F(Wrappers, ADateIsUnixSecondsADateOrNow) {
    // A number, the same number as text and a date all give the same moment.
    for (const Value& day : {Value(86400), Value("86400"), Value(QDateTime::fromSecsSinceEpoch(86400))})
        EXPECT_EQ(ExtendedDate(day).date().toSecsSinceEpoch(), 86400);
    // Whatever cannot be read as seconds, NaN included, falls back to the clock's present date.
    for (const Value& other : {Value(), Value(nullptr), Value(NaN), Value("soon")})
        EXPECT_EQ(ExtendedDate(other).date(), Clock::date());
    EXPECT_EQ(ExtendedDate().toDateString("on "), "on 05/03/2024");
}

TEST_F(Wrappers, SavingCompletesTheExtensionAndRemembersTheFolder) {
    runtime::makeDirectory(storagePath("work"));
    // The extension is compared by exact case, so "c.LPL" does not count as having it and becomes
    // "c.LPL.lpl".
    for (const auto& [chosen, name] : {std::pair{"a", "a.lpl"}, {"b.lpl", "b.lpl"}, {"c.LPL", "c.LPL.lpl"}}) {
        fakeDesktop().choices = {storagePath("work") + '/' + chosen};
        FileHandler::save("Save", "lesson", "lpl", "x", saved, failed, cancelled);
        EXPECT_THAT(settle(), ElementsAre(name, storagePath("work") + '/' + name));
    }
    // With no folder remembered yet, the first dialog starts among the documents.
    EXPECT_EQ(fakeDesktop().dialogs.front().path, runtime::documentsPath("lesson"));

    restart();
    // One choice is queued for two dialogs, so the second is cancelled. The load and the
    // cancellation may end in either order, hence the unordered match below.
    fakeDesktop().choices = {storagePath("work/a.lpl")};
    FileHandler::browseAndLoadFile("Open", {}, loaded, failed, cancelled);
    FileHandler::browseAndLoadFile("Open", {}, loaded, failed, cancelled);
    EXPECT_THAT(settle(), UnorderedElementsAre("a.lpl", "cancel"));
    // The folder of the last save outlives the restart.
    EXPECT_EQ(fakeDesktop().dialogs.back().path, storagePath("work"));
    EXPECT_EQ(file->data(), "x");
}

TEST_F(Wrappers, ReplacingIsConfirmedAgainstTheFinalName) {
    writeFile(storagePath("proj.lpl"), "old");
    for (const bool agrees : {false, true}) {
        // The user picks "proj", which does not exist. The clash with proj.lpl shows only once the
        // extension is added, so the question must come after that and name the final file.
        fakeDesktop().choices = {storagePath("proj")};
        fakeDesktop().answers = {agrees};
        FileHandler::save("Save", "proj", "lpl", "new", saved, failed, cancelled);
        EXPECT_EQ(settle().value(0), agrees ? "proj.lpl" : "cancel");
        EXPECT_EQ(readFile(storagePath("proj.lpl")), agrees ? "new" : "old");
    }
    EXPECT_TRUE(fakeDesktop().questions.back().text.startsWith("proj.lpl"));
}

TEST_F(Wrappers, SaveAtStepsAroundAFileAndKeepsTheOldContentOnFailure) {
    writeFile(storagePath("a.lpl"), "old");
    // Here a.lpl is a file and cannot serve as a folder, so b.lpl is saved beside it.
    FileHandler::saveAt(storagePath("a.lpl/b.lpl"), "x", saved, failed);
    // The result is not reported from within the call.
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_THAT(settle(), ElementsAre("b.lpl", storagePath("b.lpl")));
    {
        // The block ends the shortage of space before the old content is read back. 5000 bytes
        // exceed the 1000 allowed.
        const test::FullDisk disk(1000);
        FileHandler::saveAt(storagePath("a.lpl"), QByteArray(5000, 'x'), saved, failed);
        FileHandler::saveAt("relative.lpl", "x", saved, failed);
        FileHandler::loadFile(storagePath("missing"), loaded, failed);
        EXPECT_THAT(settle(), ElementsAre("error", "error", "error"));
    }
    // A write that fails halfway must leave the former content whole.
    EXPECT_EQ(readFile(storagePath("a.lpl")), "old");
    // Three operations failed but two lines were logged: loading a missing file reports its error
    // without a log line.
    EXPECT_THAT(logged, ElementsAre("KilnFileHandler.onWriteStreamError()", "KilnFileHandler.saveAt()"));
}

TEST_F(Wrappers, AFolderIsCopiedWholeButNotOverAnother) {
    FileHandler::writeTextFile("a", storagePath("from/sub/file"));
    FileHandler::writeTextFile("é", storagePath("from/sub/file"), {}, failed, FileMode::Append);
    // The first copy creates the target, the second finds it there and may not overwrite, the
    // third may.
    for (const auto& [overwrite, outcome] : {std::pair{false, "done"}, {false, "error"}, {true, "done"}}) {
        FileHandler::copyToAsync(storagePath("from"), storagePath("to"), note("done"), failed, {}, overwrite);
        EXPECT_THAT(settle(), ElementsAre(outcome));
    }
    // The second write was appended as UTF-8, so the text reads back as both parts in order.
    EXPECT_EQ(FileHandler::readTextFile(storagePath("to/sub/file")), "aé");
    EXPECT_TRUE(FileHandler::getDirectoryListing(storagePath("to")).at(0)->isDirectory());
    FileHandler::deleteDirectory(storagePath("to"));
    // A missing file gives no value, which differs from an empty text.
    EXPECT_EQ(FileHandler::readTextFile(storagePath("to/sub/file")), std::nullopt);
}

TEST_F(Wrappers, ADownloadWithAnErrorStatusOrLongerThanItMayBeStoresNothing) {
    // Exactly the length of "content", so the limit itself is still allowed. Half of the longer
    // answer is 8 bytes, one too many.
    FileHandler::largestDownload.get() = 7;
    test::TestServer server;
    server.answer("/there", {.body = "content"});
    // Held back after its first half, which is already too long: it fails without waiting for the rest.
    server.answer("/longer", {.body = "content!content!", .delivery = test::TestServer::Delivery::Stalls});
    // The two failures come first, while `file` is still null. The checks below use it to tell
    // which outcome to expect.
    for (const char* address : {"/missing", "/longer", "/there"}) {
        SCOPED_TRACE(address);
        fakeDesktop().choices = {storagePath("saved/file.pdf")};
        // The suggested name tries to climb out of its folder. The check after the loop shows that
        // the dialog still started in the documents folder.
        FileHandler::browseForSaveAndDownload(server.url(address), "../../file.pdf", loaded, failed, cancelled);
        // The server is real, so this waits for the answer itself instead of advancing the clock
        // by a fixed time.
        ASSERT_TRUE(waitUntil([&] { return !outcomes.isEmpty(); }, 20s));
        EXPECT_THAT(settle(), ElementsAre(file ? "file.pdf" : "error"));
        // A failed download must not leave an empty or partial file behind.
        EXPECT_EQ(namesIn(storagePath("saved")).size(), file ? 1 : 0);
    }
    EXPECT_EQ(readFile(storagePath("saved/file.pdf")), "content");
    EXPECT_EQ(runtime::parentPath(fakeDesktop().dialogs.back().path), runtime::documentsPath());
}

TEST_F(Wrappers, AnUnsetAddressIsReportedUnreachableAfterAMoment) {
    const auto monitor = make<NetMonitor>("/ping.php");
    monitor->on(NetMonitorEvent::NOT_AVAILABLE, Owner::none(), note("down"));
    monitor->start();
    // Nothing is reported in the first 100 ms; the event comes in the 100 ms after.
    EXPECT_THAT(settle(), IsEmpty());
    EXPECT_THAT(settle(), ElementsAre("down"));
}

TEST_F(Wrappers, TheWebViewPassesEventsOnButCannotVeto) {
    const auto page = make<runtime::WebView>();
    // Set before the view is made, so that the view drives the page which the test holds.
    runtime::webViewFactory() = [page] { return page; };
    const auto view = make<WebView>();
    view->on(WebView::LOAD_ERROR, Owner::none(), [this](const QString& text) { outcomes << text; });
    view->on(WebViewEvent::LOCATION_CHANGING, Owner::none(), [this](WebViewEvent& event) {
        outcomes << event.location;
        event.preventDefault();
    });
    // The listener calls preventDefault(), yet the page is still told to go on.
    EXPECT_TRUE(page->dispatch(runtime::WebView::LOCATION_CHANGING, "http://a"));
    page->dispatch(runtime::WebView::LOAD_ERROR, "broken");
    EXPECT_THAT(outcomes, ElementsAre("http://a", "broken"));
    view->dispose();
    EXPECT_TRUE(page->isDisposed());
}

/// A projector runtime whose disk is a map and whose user picks `choice`.
struct FakeProjector final : IProjectorHost {
    QString home = "/home/a/";
    // Serves as disk and as web: load() looks addresses up here just as the file methods look up
    // paths.
    QMap<QString, QByteArray> files;
    QStringList folders;
    // Empty means that the user cancels.
    QString choice;
    QString dialog;
    QMap<QString, QString> titles;
    QRect bounds;
    int loads = 0;

    // Answers through the clock, as a real dialog would, so tests must settle before they look.
    void pick(Callback<QString> chosen, Callback<> cancelled) {
        Clock::post(choice.isEmpty() ? cancelled : chosen.with(choice));
    }
    // Keeps direct children and strips the folder: below "/a", "/a/b.txt" gives "b.txt" and
    // "/a/c/d.txt" gives nothing. The folder goes into the pattern unescaped and without a slash
    // at its end.
    static QStringList namesBelow(const QStringList& paths, const QString& folder) {
        return paths.filter(QRegularExpression('^' + folder + "/[^/]+$")).replaceInStrings(folder + '/', "");
    }

    std::optional<QString> personalFolder() const override { return home; }
    QString applicationFolder() const override { return "/opt/app/"; }
    void setOpenDialogFolder(const QString&) override {}
    void showOpenDialog(const QString&, const QString& filters, Callback<QString> chosen,
                        Callback<> cancelled) override {
        dialog = filters;
        pick(chosen, cancelled);
    }
    void showSaveDialog(Callback<QString> chosen, Callback<> cancelled) override { pick(chosen, cancelled); }
    void showFolderDialog(const QString&, Callback<QString> chosen, Callback<> cancelled) override {
        pick(chosen, cancelled);
    }
    bool fileExists(const QString& path) const override { return files.contains(path); }
    bool folderExists(const QString& path) const override { return folders.contains(path); }
    QString fileDate(const QString&) const override { return "2020-12-09 15:04"; }
    QStringList folderList(const QString& folder) const override { return namesBelow(folders, folder); }
    QStringList fileList(const QString& folder, const QString& pattern) const override {
        return namesBelow(files.keys(), folder).filter(QRegularExpression::fromWildcard(pattern));
    }
    // Counts every attempt, whether it succeeds or not, so that a test can tell how often an
    // address was probed.
    void load(const QString& address, Callback<QByteArray> done, Callback<QString> failed, Callback<double>) override {
        ++loads;
        Clock::post(files.contains(address) ? done.with(files[address]) : failed.with("not found"));
    }
    QString loadText(const QString& path) const override {
        // A missing file throws, which the handler has to turn into its own kind of result.
        return files.contains(path) ? files[path] : throw Error("not found");
    }
    void makeFolder(const QString& path) override { folders << path; }
    void writeBytes(const QString& path, const QByteArray& bytes) override {
        // Paths under /locked stand for places where writing is denied. saveText() passes through
        // here too.
        if (path.startsWith("/locked"))
            throw Error("denied");
        files[path] = bytes;
    }
    void saveText(const QString& path, const QString& text) override { writeBytes(path, text.toUtf8()); }
    void appendText(const QString& path, const QString& text) override { files[path] += text.toUtf8(); }
    // Never reports a failure: a missing source would become an empty target. An error for a
    // missing source must therefore come from the caller.
    void copyFile(const QString& from, const QString& to, Callback<> done, Callback<>) override {
        files[to] = files.value(from);
        Clock::post(done);
    }
    // Copying a folder always fails here.
    void copyFolder(const QString&, const QString&, Callback<>, Callback<> failed) override { Clock::post(failed); }
    void deleteFile(const QString& path) override { files.remove(path); }
    void deleteFolder(const QString& path, Wait) override { folders.removeAll(path); }
    QRect formBounds(const QString&) const override { return bounds; }
    void setFormBounds(const QString&, const QRect& value) override { bounds = value; }
    QString formTitle(const QString& form) const override { return titles[form]; }
    void setFormTitle(const QString& form, const QString& title) override { titles[form] = title; }
};

struct Projector : Wrappers {
    // The member is initialised before this body runs, so the host is ready when the wrappers
    // first ask for it.
    Projector() { KILN_ZEPHYR_WRAPPERS_INFO::PROJECTOR_HOST = host; }

    const Ref<FakeProjector> host = make<FakeProjector>();
};

TEST_F(Projector, FoldersComeFromTheHost) {
    EXPECT_EQ(FileHandler::applicationStorageDirectory("log/log.txt"), "/opt/app/appdata/log/log.txt");
    EXPECT_EQ(FileHandler::desktopDirectory(), "/home/a/Desktop/");
    runtime::device().os = "Windows 10";
    // On Windows the personal folder is the documents folder, and the desktop is found beside it,
    // not inside it as on Linux.
    host->home = "C:\\Users\\a\\Documents\\";
    EXPECT_EQ(FileHandler::desktopDirectory("x"), "C:\\Users\\a\\Desktop\\x");
    // A double slash becomes one backslash, while a backslash followed by a slash stays two
    // separators.
    EXPECT_EQ(fixPath("C:/x//y\\/z"), "C:\\x\\y\\\\z");
}

TEST_F(Projector, OnLinuxASaveNeverReplacesAndReportsAtOnce) {
    // Three saves to one path end as p, p(1) and p(2), without a question.
    for (int i = 0; i < 3; ++i)
        FileHandler::saveAt("/home/a/p.lpl", "x", saved, failed);
    FileHandler::saveAt("/locked/p.lpl", "x", saved, failed);
    // Read without settling: on this path the callbacks run within the call.
    EXPECT_THAT(outcomes,
                ElementsAre("p", "/home/a/p.lpl", "p(1)", "/home/a/p(1).lpl", "p(2)", "/home/a/p(2).lpl", "error"));
    // Missing parents are made from the top down, and once made they are not made again by the
    // later saves.
    EXPECT_THAT(host->folders, ElementsAre("/home", "/home/a", "/locked"));
}

TEST_F(Projector, TheSaveDialogSwapsTheExtensionAndAsksBeforeReplacing) {
    runtime::device().os = "Mac OS 13";
    // What follows the last dot counts as an extension and is exchanged, so "report.final" is
    // saved as report.lpl.
    host->choice = "/a/report.final";
    // The second round meets the file of the first. No agreement is queued for the question, so
    // the save ends as cancelled and the first content stays.
    for (const auto& [content, outcome] : {std::pair{"first", "report"}, {"second", "cancel"}}) {
        FileHandler::save("Save", "x", "lpl", content, saved, failed, cancelled);
        EXPECT_EQ(settle().value(0), outcome);
    }
    EXPECT_EQ(host->files, (QMap<QString, QByteArray>{{"/a/report.lpl", "first"}}));
}

TEST_F(Projector, OpeningAndDownloadingRememberTheirFolder) {
    host->files = {{"/a/p.lpl", "x"}, {"http://s/p", "y"}};
    host->choice = "/a/p.lpl";
    FileHandler::browseAndLoadFile("Open", {{"Lessons", "*.lpl; *.x"}, {"All", "*.*"}}, loaded, failed, cancelled);
    EXPECT_THAT(settle(), ElementsAre("p"));
    // The host takes names and patterns in one text divided by bars, and the blank after the
    // semicolon is dropped.
    EXPECT_EQ(host->dialog, "Lessons|*.lpl;*.x|All|*.*");
    EXPECT_EQ(FileHandler::DEFAULT_DIRECTORY(), "/a");
    // The host's date text also has a time of day, which is not kept.
    EXPECT_EQ(file->modificationDate()->date(), QDate(2020, 12, 9).startOfDay());
    EXPECT_FALSE(file->creationDate());

    runtime::device().os = "Mac OS 13";
    // The choice is now a folder. It already holds p.lpl, so the download is stored as p(1).lpl.
    host->choice = "/a/";
    FileHandler::browseForSaveAndDownload("http://s/p", "p.lpl", loaded, failed, cancelled);
    FileHandler::browseForSaveAndDownload("http://s/missing", "p.lpl", loaded, failed, cancelled);
    EXPECT_THAT(settle(), ElementsAre("p(1)", "error"));
    EXPECT_EQ(host->files["/a/p(1).lpl"], "y");
    EXPECT_EQ(FileHandler::DEFAULT_DIRECTORY(), "/a/");
}

TEST_F(Projector, CopiesAndListings) {
    FileHandler::writeTextFile("x", "/a/b.txt");
    for (const char* target : {"/a/Z.txt", "/a/.hidden", "/a/c/d.txt"})
        FileHandler::copyToAsync("/a/b.txt", target, note("done"), failed);
    // The call made last is answered first: the missing source is noticed before any copy starts,
    // while the other three completions wait for the clock.
    FileHandler::copyToAsync("/missing", "/a/e.txt", note("done"), failed);
    EXPECT_THAT(settle(), ElementsAre("error", "done", "done", "done"));

    for (const auto& entry : FileHandler::getDirectoryListing("/a"))
        outcomes << entry->localFilePath();
    // /a/c came into being as the parent of d.txt, which is not listed because it lies deeper.
    // Upper case sorts before lower case.
    EXPECT_THAT(outcomes, ElementsAre("/a/.hidden", "/a/Z.txt", "/a/b.txt", "/a/c"));
    EXPECT_EQ(FileHandler::readTextFile("/missing"), std::nullopt);
}

TEST_F(Projector, TheMonitorReportsChangesOnlyAndStopsProbing) {
    const auto monitor = make<NetMonitor>("http://s/ping");
    monitor->on(NetMonitorEvent::AVAILABLE, Owner::none(), note("up"));
    monitor->on(NetMonitorEvent::NOT_AVAILABLE, Owner::none(), note("down"));
    monitor->start();
    // The address fails from the start, but no "down" is reported, since that is no change.
    advance(20s);
    host->files["http://s/ping"] = "";
    advance(30s);
    EXPECT_TRUE(monitor->available());
    host->files.clear();
    advance(15s);
    monitor->stop();
    advance(60s);
    EXPECT_THAT(outcomes, ElementsAre("up", "down"));
    // Counted after 60 s without the monitor, so probes that went on after stop() would show here.
    EXPECT_EQ(host->loads, 5);
}

TEST_F(Projector, TheWindowIsTheFormAndThereIsNoWebViewOrInvocation) {
    MainWindow::setTitle("Lumetras");
    EXPECT_EQ(host->titles["MainForm"], "Lumetras");
    // The title goes to the host's form, and the program's own window keeps its own.
    EXPECT_NE(window().title(), "Lumetras");

    const auto view = make<WebView>();
    view->on(WebView::LOAD_ERROR, Owner::none(), note("web"));
    // With a projector there is no page to load, and the view stays silent instead of reporting an
    // error.
    view->loadURL("http://s");
    AppInvokation::setInvokationHandler(note("invoked"));
    EXPECT_THAT(settle(), IsEmpty());
}

} // namespace
} // namespace lm
