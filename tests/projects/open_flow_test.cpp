/*
 * Opens project files by key and by path on a simulated desktop and checks which project the
 * running module holds afterwards. The counter that `content` reads stands for the project: 1
 * comes from the file, 2 is the unsaved work, 0 is a new project. `openFile` returns at its first
 * callback, which can come while a question is still up or the module is still restoring, so the
 * tests look at the module as well.
 */
#include "dialogs/feedback/busy_indicator.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "projects/flows/open_commands.h"
#include "projects/format/file_refusal.h"
#include "projects/project_file_restorer.h"
#include "projects/project_fixture.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

namespace lm::test {
namespace {

/// A file holds 1, and the running module has unsaved work that holds 2.
struct Opening : ProjectFixture {
    // The file is saved before `newProject`, so the 2 belongs to a project without a file. `edit`
    // counts up from one less than its argument, which gives the module a real change to ask
    // about.
    Opening() {
        startOffline();
        edit(1);
        path = saveFile("one.smp");
        ProjectHandler::newProject();
        edit(2);
    }

    bool isAsking() { return visibleTexts(stage()).contains(term("ASK_SAVE_CHANGES")); }

    QString path;
};

TEST_F(Opening, TheOpenKeyAsksAboutUnsavedWorkOnce) {
    fakeDesktop().choices = {path};
    press(Key::O, {.control = true});
    answer("No");
    answer(Word::OPEN_LOCAL_FILE());
    ASSERT_TRUE(waitUntil([] { return content() == 1; }));
    // No dialog is left: the No given before the file dialog also covers the file chosen in it.
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(fakeDesktop().dialogs.back().filters.at(0).patterns, "*.smp");
    EXPECT_TRUE(project().isLocalFile);
    EXPECT_EQ(project().id, ProjectFile::LocalId);
    EXPECT_FALSE(project().serialized);
}

TEST_F(Opening, TheAnswerLapsesWithACancelledDialogAndAfterAMinute) {
    for (const bool cancelsDialog : {true, false}) {
        press(Key::O, {.control = true});
        answer("No");
        // No file is queued here, so the first pass cancels the file dialog. The second lets 61
        // seconds go by, just past the minute. Either way the earlier No has lapsed.
        cancelsDialog ? answer(Word::OPEN_LOCAL_FILE()) : advance(61s);
        openFile(path);
        EXPECT_TRUE(isAsking());
        press(Key::Escape);
        EXPECT_EQ(content(), 2);
        EXPECT_FALSE(sample().isLoadingProjectFile());
    }
}

TEST_F(Opening, YesSavesFirstAndACancelledSaveOpensNothing) {
    openFile(path);
    answer("Yes");
    answer("Cancel");
    EXPECT_EQ(content(), 2);
    EXPECT_FALSE(sample().isLoadingProjectFile());

    fakeDesktop().choices = {runtime::desktopPath("two.smp")};
    openFile(path);
    answer("Yes");
    answer(Word::SAVE_LOCAL());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(content(), 1);
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : one.smp");
    // Nothing is unsaved now, so this opens without a question and shows that the 2 reached
    // two.smp before the 1 replaced it.
    openFile(runtime::desktopPath("two.smp"));
    EXPECT_EQ(content(), 2);
}

TEST_F(Opening, EscapeKeepsTheWorkThatANewProjectWouldDiscard) {
    make<CMDCreateNewProject>()->execute();
    press(Key::Escape);
    make<CMDOpenTemplatesOrNewProject>()->execute();
    press(Key::Escape);
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(content(), 2);

    fakeDesktop().choices = {runtime::desktopPath("two.smp")};
    make<CMDOpenTemplatesOrNewProject>()->execute();
    answer("Yes");
    answer(Word::SAVE_LOCAL());
    EXPECT_TRUE(isIdle());
    // Nothing of the saved project carries over: the new one counts from 0, belongs to the current
    // user, whose id is 4, and leaves the title without a file name.
    EXPECT_EQ(content(), 0);
    EXPECT_EQ(project().id, 0);
    EXPECT_EQ(project().author()->id, 4);
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample");
}

TEST_F(Opening, AProjectOfAnotherModuleWaitsForThatModule) {
    saveFile("two.smp");
    openModule(moduleCatalog().modules.back());
    edit(3);
    openFile(path);
    answer("Cancel");
    // Both catalogue entries run the same class, so the name is what tells them apart.
    EXPECT_EQ(sample().appInfo()->name, "Other");
    EXPECT_FALSE(sample().isLoadingProjectFile());

    openFile(path);
    answer("No");
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(sample().appInfo()->name, "Sample");
    EXPECT_EQ(content(), 1);
}

TEST_F(Opening, AModuleThatRejectsTheStateKeepsItsProject) {
    const auto before = sample().projectFile();
    // The hook runs ahead of the sample's own `deserialize`, so the throw comes before the counter
    // is touched.
    sample().onDeserialize = [] { throw Error("unknown state"); };
    // The user hears which file could not be opened; the module's own account goes to the log.
    const QString refusal = FileRefusal::damaged("one.smp");
    openFile(path);
    answer("No");
    EXPECT_THAT(takeAlerts(), ElementsAre(refusal));
    saveFile("two.smp");
    EXPECT_EQ(openFile(path), "failed");
    EXPECT_THAT(takeAlerts(), ElementsAre(refusal));

    // With a restorer the loading outlasts `openFile`, and the test decides how it ends. The
    // overlay raised next must be down again before `takeAlerts` can press OK, because `answer`
    // waits for that.
    sample().restorer = make<AbstractProjectFileRestorer>();
    BusyIndicator::show();
    openFile(path);
    EXPECT_TRUE(sample().isLoadingProjectFile());
    sample().restorer->error("Too new: \x01\x02");
    EXPECT_THAT(takeAlerts(), ElementsAre(refusal));
    EXPECT_EQ(sample().projectFile(), before);

    // A module that finds the state beyond its bounds has the file refused as too large, not as damaged.
    sample().restorer = make<AbstractProjectFileRestorer>();
    openFile(path);
    sample().restorer->refuseAsTooLarge();
    EXPECT_THAT(takeAlerts(), ElementsAre(FileRefusal::tooLarge("one.smp")));
    EXPECT_EQ(sample().projectFile(), before);

    sample().restorer = make<AbstractProjectFileRestorer>();
    // This restorer is complete before the file is opened. Loading must end all the same, not wait
    // for a signal that has already passed.
    sample().restorer->complete();
    openFile(path);
    EXPECT_EQ(project().localFilePath(), path);
    EXPECT_FALSE(sample().isLoadingProjectFile());
}

TEST_F(Opening, TheBusyOverlayIsUpWhileAFileIsDecodedAndGoesWhateverTheOutcome) {
    // Decoding a lesson of many slides takes a while, on the thread that draws the window.
    std::vector<bool> shownWhileRestored;
    sample().onDeserialize = [&] { shownWhileRestored.push_back(BusyIndicator::isOpen()); };
    ProjectHandler::newProject();
    EXPECT_EQ(openFile(path), "opened");
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(content(), 1);
    EXPECT_THAT(shownWhileRestored, ElementsAre(true));

    // The outer Zlib layer unpacks, but the 64 letters inside are no project record, so the
    // failure comes from the content.
    runtime::writeFile(runtime::desktopPath("bad.smp"), codec::compress(QByteArray(64, 'x'), codec::Compression::Zlib));
    EXPECT_EQ(openFile(runtime::desktopPath("bad.smp")), "failed");
    EXPECT_THAT(takeAlerts(), SizeIs(1));
    EXPECT_TRUE(isIdle());
}

TEST_F(Opening, AFileWithoutStateOnlyMovesTheCamera) {
    saveFile("two.smp");
    turnCameraTo(40);
    const auto view = make<ProjectFile>();
    view->cameraSettings = sample().cameraController()->serialize();
    runtime::writeFile(path, codec::compress(codec::compress(codec::encodeAmf3(view), codec::Compression::Deflate),
                                             codec::Compression::Zlib));
    // Turned away from 40, so that the angle checked below can come from the file alone.
    turnCameraTo(200);

    BusyIndicator::show();
    EXPECT_EQ(openFile(path), "opened");
    EXPECT_TRUE(isIdle());
    EXPECT_NEAR(cameraAngle(), 40, 0.1);
    EXPECT_EQ(project().name(), "two.smp");
}

} // namespace
} // namespace lm::test
