/*
 * Saves projects by command, key and direct call, then checks the file on disk, the state of the
 * project and the one callback that reports the outcome. A save first lets listeners finish
 * pending edits, then takes the module's state and waits until it is ready, and after that asks
 * for a file if it needs one. Files are read back from disk, so what the running project remembers
 * cannot hide a wrong file. A save that fails or is cancelled must leave earlier files as they
 * were and the work marked as unsaved.
 */
#include "controls/text/lm_text_area.h"
#include "platform/codec/byte_stream.h"
#include "platform/codec/compression.h"
#include "projects/flows/save_commands.h"
#include "projects/flows/save_flow.h"
#include "projects/format/project_serializer.h"
#include "projects/project_details.h"
#include "projects/project_fixture.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/module_commands.h"
#include "support/files.h"

#include <map>

namespace lm::test {
namespace {

struct Saving : ProjectFixture {
    Saving() {
        startOffline();
        edit(1);
    }

    // Returns without waiting for the end of the save; `outcome` does that, so a test can move the
    // clock or start another save in between.
    void saveLocal() { ProjectHandler::saveLocal(sample().projectFile(), saved, failed, cancelled); }
    static Ref<ProjectFile> read(const QString& path) {
        return ProjectSerializer::deserialize(runtime::readFile(path))->projectFile;
    }
    /// The record of a file as it is stored: its reader here takes only some of it.
    static QByteArray storedRecord(const QString& path) {
        // Three texts precede the packed record, and reading them moves the reader to where it
        // begins. The layers come off in the reverse order of packing, Zlib first and Deflate
        // second.
        codec::ByteReader file(runtime::readFile(path));
        for (int text = 0; text < 3; ++text)
            file.readText();
        using codec::Compression;
        return codec::decompress(codec::decompress(file.readRest(), Compression::Zlib), Compression::Deflate);
    }
};

TEST_F(Saving, OnlyTheFirstLocalSaveAndSaveAsAskForAFile) {
    fakeDesktop().choices = {runtime::desktopPath("orbits")};
    saveLocal();
    EXPECT_EQ(outcome(), "saved");
    EXPECT_TRUE(fakeDesktop().dialogs.at(0).path.endsWith("/My project.smp"));
    // The chosen name had no extension; the save adds it, and the project keeps the completed
    // path.
    EXPECT_EQ(project().localFilePath(), runtime::desktopPath("orbits.smp"));
    EXPECT_EQ(project().id, ProjectFile::LocalId);

    edit(2);
    make<CMDSaveRunningProject>()->execute();
    answer(Word::SAVE_LOCAL());
    // Besides checking for dialogs, `isIdle` lets the save finish, so that the file can be read
    // below.
    EXPECT_TRUE(isIdle());
    EXPECT_FALSE(sample().needsSaveBeforeExit());
    EXPECT_THAT(fakeDesktop().dialogs, SizeIs(1));
    EXPECT_EQ(read(project().localFilePath())->serialized->bytes(), sample().serialize()->data);

    // No file is queued, so this dialog is cancelled. It is opened for the name it proposes, which
    // is now that of the current file.
    make<CMDSaveProjectAs>()->execute();
    answer(Word::SAVE_LOCAL());
    EXPECT_TRUE(isIdle());
    EXPECT_TRUE(fakeDesktop().dialogs.at(1).path.endsWith("/orbits.smp"));
}

/// A file is packed with the project's name before its dialog gives the file's: each file holds its own name and path
/// all the same, is opened under it, and its next save proposes that file and writes that name into it.
TEST_F(Saving, AProjectOpenedFromAFileIsNamedByItAndItsNextSaveProposesIt) {
    const QString first = saveFile("t8.smp");
    EXPECT_EQ(read(first)->name(), "t8.smp");
    EXPECT_TRUE(storedRecord(first).contains(first.toUtf8()));
    edit(2);
    const QString second = saveFile("t9.smp");
    EXPECT_EQ(read(second)->name(), "t9.smp") << "not the name of the file saved before";
    EXPECT_TRUE(storedRecord(second).contains(second.toUtf8()));
    EXPECT_FALSE(storedRecord(second).contains(first.toUtf8())) << "not the path of the file saved before";
    EXPECT_EQ(read(second)->serialized->bytes(), sample().serialize()->data);
    // The project in memory forgets both files here, so the name and title checked next must come
    // from the opened file.
    ProjectHandler::newProject();

    EXPECT_EQ(openFile(second), "opened");
    EXPECT_EQ(content(), 2);
    EXPECT_EQ(project().name(), "t9.smp");
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : t9.smp");
    edit(3);
    // Both calls of `saveFile` have shown a dialog already, so the count is compared with what it
    // was before this save.
    const auto dialogs = fakeDesktop().dialogs.size();
    fakeDesktop().choices = {second};
    fakeDesktop().answers = {true};
    // A project saved in this session is written again without a dialog, but one opened from a
    // file gets a dialog that proposes this file.
    press(Key::S, {.control = true});
    answer(Word::SAVE_LOCAL());
    ASSERT_TRUE(waitUntil([] { return !sample().needsSaveBeforeExit(); }));
    ASSERT_THAT(fakeDesktop().dialogs, SizeIs(dialogs + 1));
    EXPECT_TRUE(fakeDesktop().dialogs.back().path.endsWith("/t9.smp"));
    EXPECT_EQ(read(second)->name(), "t9.smp");
}

TEST_F(Saving, AFullDiskLeavesTheEarlierFileAndTheWorkUnsaved) {
    const QString path = saveFile("orbits.smp");
    const QByteArray earlier = runtime::readFile(path);
    edit(2);
    {
        // The disk is full only inside this block, so the checks after it run on a working one.
        const FullDisk disk(1000);
        saveLocal();
        EXPECT_EQ(outcome(), "failed");
    }
    EXPECT_THAT(takeAlerts(), ElementsAre(term("SAVE_REFUSED::DISK_FULL")));
    EXPECT_TRUE(isIdle());
    EXPECT_TRUE(sample().needsSaveBeforeExit());
    EXPECT_FALSE(project().serialized);
    EXPECT_EQ(runtime::readFile(path), earlier);
    // The folder holds the earlier file and nothing else: the failed attempt leaves no partial or
    // temporary file behind.
    EXPECT_THAT(namesIn(runtime::desktopPath()), ElementsAre("orbits.smp"));
}

TEST_F(Saving, AStateThatWouldNotOpenAgainIsNotWrittenAndTheUserHearsWhy) {
    const QString path = saveFile("orbits.smp");
    const QByteArray earlier = runtime::readFile(path);
    // As a module's writer refuses a state beyond what its reader admits.
    sample().onSerialize = [](const auto&) { throw codec::SizeError("more slides than a lesson may hold"); };
    edit(2);
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"save", [&] { saveLocal(); }},
        {"save as",
         [&] {
             // A new name is chosen, so a file written in spite of the refusal would show up in
             // the folder listing below.
             fakeDesktop().choices = {runtime::desktopPath("orbits 2.smp")};
             ProjectHandler::saveLocalAs(sample().projectFile(), saved, failed, cancelled);
         }},
        {"save from the menu", [&] {
             // The command is not given the fixture's callbacks, so nothing arrives in `calls`.
             // The clock is moved on instead, and the loop below skips `outcome` for this way,
             // where it would wait in vain.
             make<CMDSaveRunningProject>()->execute();
             answer(Word::SAVE_LOCAL());
             advance(1s);
         }}};
    for (const auto& [way, save] : ways) {
        SCOPED_TRACE(way);
        save();
        if (std::string_view(way) != "save from the menu")
            EXPECT_EQ(outcome(), "failed");
        EXPECT_THAT(takeAlerts(), ElementsAre(tooLargeToSave(project())));
        EXPECT_TRUE(isIdle());
        EXPECT_TRUE(sample().needsSaveBeforeExit());
        EXPECT_FALSE(project().serialized);
        EXPECT_EQ(runtime::readFile(path), earlier) << "the earlier file, byte for byte";
        EXPECT_THAT(namesIn(runtime::desktopPath()), ElementsAre("orbits.smp"));
    }
}

/// A module's state that its module writes may still make a file that opening refuses: a state longer than a file can
/// hold, or one that fits beside a description, brought from elsewhere, that takes the record past
/// `ProjectSerializer::MaxRecordSize`. Neither is written, on the desktop or into the store of devices without file
/// dialogs, and the user hears why.
TEST_F(Saving, AFileThatWouldNotOpenAgainIsNotWrittenOnTheDesktopNorInTheStore) {
    struct Project {
        const char* what;
        qsizetype state, description;
    };
    // The first state is one byte over the limit for a single value. The second is 1024 under it
    // and passes alone, but with its description the two come to `MaxRecordSize` - 1024 + 2048,
    // which is 1024 past what the record may hold.
    const Project projects[] = {{"a state longer than a file holds", codec::MaxAmf3Length + 1, 0},
                                {"a record beyond what a file expands to", codec::MaxAmf3Length - 1024,
                                 ProjectSerializer::MaxRecordSize - codec::MaxAmf3Length + 2048}};
    const auto contents = [](const QString& folder) {
        std::map<QString, QByteArray> files;
        for (const QString& name : namesIn(folder))
            files[name] = runtime::readFile(folder + '/' + name);
        return files;
    };
    for (const bool inTheStore : {false, true}) {
        SCOPED_TRACE(inTheStore ? "in the store" : "on the desktop");
        Config::setSimulateMobile(inTheStore);
        // The pass before leaves a hook that produces an oversized state. Without this reset the
        // first save of the next pass, which has to succeed, would be refused.
        sample().onSerialize = [](const auto&) {};
        QString folder = runtime::desktopPath();
        if (inTheStore) {
            folder = storagePath("projects");
            // The store has no file dialog: the user types a name, and the file goes into the
            // program's own folder.
            saveLocal();
            enterName("Orbits");
            ASSERT_EQ(outcome(), "saved");
        } else {
            saveFile("orbits.smp");
        }
        const auto earlier = contents(folder);
        const QString path = project().localFilePath();

        for (const auto& [what, state, description] : projects) {
            SCOPED_TRACE(what);
            sample().onSerialize = [state](const Ref<SerializedObject>& serialized) {
                serialized->data = QByteArray(state, 'x');
            };
            project().setDescription(QString(description, 'd'));
            // The save before cleared the mark for unsaved work or the last refusal kept it; a
            // fresh edit makes sure that there is something to save.
            edit(2);
            saveLocal();
            EXPECT_EQ(outcome(), "failed");
            // `outcome` has emptied `calls`, so a second report that comes late would be found
            // there after this second.
            advance(1s);
            EXPECT_THAT(calls, IsEmpty()) << "one report";
            saveShot("save_refused_too_large");
            EXPECT_THAT(takeAlerts(), ElementsAre(tooLargeToSave(project())));
            EXPECT_TRUE(isIdle());
            EXPECT_TRUE(sample().needsSaveBeforeExit());
            EXPECT_FALSE(project().serialized);
            EXPECT_EQ(project().localFilePath(), path);
            EXPECT_TRUE(contents(folder) == earlier) << "nothing written, the earlier file byte for byte";
            project().setDescription({});
        }
        // Drops the desktop path as well, so that the pass in the store begins with a project that
        // still has to be named.
        ProjectHandler::newProject();
    }
}

TEST_F(Saving, EveryWayOfBackingOutReportsOneCancellation) {
    // Each list holds the buttons to press in turn, with Escape standing for the key. Where Save
    // Local comes last, the file dialog is what gets cancelled, since no file is queued for it.
    const std::vector<QStringList> ways = {{"Cancel"},
                                           {"Escape"},
                                           {Word::SAVE_LOCAL()},
                                           {Word::SAVE_TO_CLOUD(), "Escape"},
                                           {Word::SAVE_TO_CLOUD(), "No", "Cancel"}};
    // A number of its own shows whether a save that was backed out of had already turned the
    // project into a local one.
    project().id = 57;
    for (const QStringList& steps : ways) {
        SCOPED_TRACE(steps.join(", ").toStdString());
        make<CMDComplexProjectSaveFlow>(sample().projectFile(), false, saved, failed, cancelled)->execute();
        for (const QString& step : steps)
            step == "Escape" ? press(Key::Escape) : answer(step);
        EXPECT_TRUE(isIdle());
        // `outcome` joins all reports with spaces, so two cancellations would read "cancelled
        // cancelled" and fail here.
        EXPECT_EQ(outcome(), "cancelled");
        EXPECT_EQ(project().id, 57);
        EXPECT_FALSE(project().serialized);
    }
}

TEST_F(Saving, ItWaitsForPendingEditsAndForTheModulesState) {
    NotificationCenter::addEventListener(NotificationCenter::PROJECT_WILL_BE_SAVED, &sample(),
                                         [](NotificationEvent& event) {
                                             // The edit comes 400 ms after the event. It is in the
                                             // file at the end, so the module's state is taken
                                             // after the delay and not when the save begins.
                                             event.delayDefault();
                                             sample().after(400ms, [] { edit(7); });
                                         });
    sample().onSerialize = [](const Ref<SerializedObject>& state) {
        state->isReadyForSaving = false;
        // The state becomes ready 350 ms after it was taken. The callback has a bare pointer and
        // adds no reference, so the save must keep the state alive until then.
        state->after(350ms, [state = state.get()] { state->isReadyForSaving = true; });
    };
    const QString path = runtime::desktopPath("late.smp");
    fakeDesktop().choices = {path};
    saveLocal();
    advance(850ms);
    EXPECT_THAT(fakeDesktop().dialogs, IsEmpty());
    // This second save is turned away at once while the first is still waiting. Its report
    // therefore comes first, and the first save then ends as usual.
    saveLocal();
    EXPECT_EQ(outcome(), "cancelled") << "one save at a time";
    EXPECT_EQ(outcome(), "saved");

    ProjectHandler::newProject();
    openFile(path);
    EXPECT_EQ(content(), 7);
}

TEST_F(Saving, ItWaitsForWorkThatAListenerHoldsItForAsLongAsThatTakes) {
    std::shared_ptr<void> hold;
    NotificationCenter::addEventListener(NotificationCenter::PROJECT_WILL_BE_SAVED, &sample(),
                                         [&hold](NotificationEvent& event) {
                                             // The save waits for as long as this handle lives. It
                                             // is kept outside the listener because it has to
                                             // outlast the event's delivery.
                                             hold = event.hold();
                                             sample().after(2s, [&hold] {
                                                 // The edit comes before the release; the other way
                                                 // round, the save could take the state without it.
                                                 edit(9);
                                                 hold.reset();
                                             });
                                         });
    const QString path = runtime::desktopPath("held.smp");
    fakeDesktop().choices = {path};
    saveLocal();
    advance(1900ms);
    EXPECT_THAT(fakeDesktop().dialogs, IsEmpty()) << "still held";
    EXPECT_EQ(outcome(), "saved");

    ProjectHandler::newProject();
    openFile(path);
    EXPECT_EQ(content(), 9);
}

TEST_F(Saving, AModuleThatCannotGiveItsStateFailsTheSaveAndIsNotLeft) {
    sample().onSerialize = [](const auto&) { throw Error("broken"); };
    // Leaving a module with unsaved work asks about it first, and the module is left only once the
    // save has succeeded. With the failing hook the switch is dropped, and the same steps go
    // through when the hook is harmless again.
    make<CMDOpenModule>(moduleCatalog().modules.back())->execute();
    answer("Yes");
    answer(Word::SAVE_LOCAL());
    settle();
    EXPECT_THAT(takeAlerts(), ElementsAre(Message::FILE_SAVE_ERROR()));
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(project().id, 0);

    sample().onSerialize = [](const auto&) {};
    fakeDesktop().choices = {runtime::desktopPath("last.smp")};
    make<CMDOpenModule>(moduleCatalog().modules.back())->execute();
    answer("Yes");
    answer(Word::SAVE_LOCAL());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(sample().appInfo()->name, "Other");
    EXPECT_THAT(namesIn(runtime::desktopPath()), ElementsAre("last.smp"));
}

TEST_F(Saving, TheDetailsDialogChangesNothingButTheDescription) {
    const QString longText(80, 'x');
    project().setDescription(longText);
    project().saveAsEditableProject = false;
    const QString path = saveFile("locked.smp");
    const auto before = read(path);
    ProjectHandler::newProject();
    // Another user opens the file, so the author shown must come from the file, and the last
    // modifier tells when the dialog has written it.
    User::setUserProfile(Value::map({{"user_id", 5}}));
    openFile(path);
    // Neither this edit nor the turned camera may slip into the file: the dialog rewrites the
    // description around the stored state and camera settings.
    edit(2);
    turnCameraTo(99);

    ProjectDetails::show();
    EXPECT_THAT(visibleTexts(stage()), Contains("Ada King"));
    answer("OK");
    // OK writes the file even with the text unchanged. The write ends some time after the click,
    // so the file is read until the new modifier appears.
    ASSERT_TRUE(waitUntil([&] { return read(path)->lastModifier()->id == 5; }));
    EXPECT_EQ(read(path)->description(), longText);

    ProjectDetails::show();
    EXPECT_EQ(find<LMTextArea>(stage())->text(), longText);
    find<LMTextArea>(stage())->setText("Short");
    answer("OK");
    ASSERT_TRUE(waitUntil([&] { return read(path)->description() == "Short"; }));
    EXPECT_FALSE(read(path)->isEditable);
    EXPECT_EQ(read(path)->cameraSettings, before->cameraSettings);
    EXPECT_EQ(read(path)->serialized->bytes(), before->serialized->bytes());
    EXPECT_FALSE(project().serialized);
}

} // namespace
} // namespace lm::test
