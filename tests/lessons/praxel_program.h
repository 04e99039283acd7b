#pragma once

#include "animator/recorder/scene_animation_recorder.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/controller/app_controller.h"
#include "lessons/module/praxel_module.h"
#include "model/events/lpl_event.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"
#include "services/lang/word.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "support/shell/shell_harness.h"

#include <QDirIterator>

namespace lm::lessons {

/// Stores the sample lessons' resources in the harness's storage folder as if the service had sent them before:
/// "<id>/<resolution>/<major>.<minor>" becomes "<id>$$<major>$$<minor>$$<resolution>". The lessons' tests also get
/// the damaged models, and the catalogue that lists them beside the sample's.
inline void storeSampleResources(const lm::test::Harness& harness) {
    QStringList roots{SAMPLE_LESSONS "/resources"};
#ifdef DAMAGED_LESSONS
    roots << DAMAGED_LESSONS "/resources";
#endif
    runtime::makeDirectory(harness.storagePath("resources"));
    for (const QString& root : roots)
        for (QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
            const QStringList parts = QDir(root).relativeFilePath(files.next()).split('/');
            const QStringList version = parts[2].split('.');
            runtime::writeFile(
                harness.storagePath("resources/" + QStringList{parts[0], version[0], version[1], parts[1]}.join("$$")),
                runtime::readFile(files.filePath()));
        }
}

/// A project file of the sample module on the desktop, named `fileName`, whose lesson state is those bytes.
inline QString writeLessonFile(const ModuleInfo& module, const QString& fileName, const QByteArray& state) {
    auto project = make<ProjectFile>();
    project->setName("A lesson");
    project->fileTypeId = module.fileTypeId;
    project->serialized = make<SerializedObject>();
    project->serialized->data = state;
    project->serialized->moduleName = "praxel";
    const QString path = runtime::desktopPath(fileName);
    runtime::writeFile(path, ProjectSerializer::serialize(*project));
    return path;
}

/// Opens the file as a file chosen on the desktop, not saving the work shown, and answers the alerts on top, each
/// closed by its button; the dialog left beneath them, if any, stays.
inline QStringList openWithoutSaving(lm::test::ShellHarness& program, const QString& path) {
    bool ended = false;
    ProjectHandler::openFile(path, {Owner::none(), [&] { ended = true; }}, {Owner::none(), [&] { ended = true; }});
    program.advance(1s);
    if (const auto no = test::findButton(program.stage(), "No"))
        program.click(no);
    EXPECT_TRUE(program.advanceUntil([&] { return ended && !BusyIndicator::isOpen(); }, 60s));
    program.advance(2s);
    QStringList alerts;
    while (Modal::current() && Modal::current() != LPLModelChooser::current().get() && alerts.size() < 3) {
        alerts << test::visibleTexts(*Modal::current()).value(0);
        const auto ok = test::findButton(*Modal::current(), "OK");
        if (!ok)
            break;
        program.click(ok);
        program.advance(1s);
    }
    return alerts;
}

/// The sample module in the whole program, bars and labels and all, with the atom shown. `Module` is the sample
/// module's class or one made from it.
template <class Module = PraxelModule>
struct PraxelProgram : lm::test::ShellHarness {
    static constexpr Notification ON_LPL_CHOOSER_SELECT{"ON_LPL_CHOOSER_SELECT"};

    /// `beforeStart` runs before the program starts, for what it reads only then, such as the service's address.
    explicit PraxelProgram(const std::function<void()>& beforeStart = {}) {
        storeSampleResources(*this);
        if (beforeStart)
            beforeStart();
        auto info = describe(moduleClass<Module>());
        info->id = "praxel";
        start(info, true);
        LPLModelChooser::close();
        auto& praxel = module<Module>();
        bool loaded = false;
        praxel.on(LPLEvent::LPL_LOADED, Owner::none(), [&loaded] { loaded = true; });
        NotificationCenter::dispatchEvent(
            {}, ON_LPL_CHOOSER_SELECT,
            Ref<Object>(praxel.appController()->modelManager().getAsset("praxel.female.atom")));
        EXPECT_TRUE(advanceUntil([&] { return loaded; }, 20s));
        praxel.offAll(Owner::none());
        // The camera's fit to the new model runs to its end.
        advance(3s);
    }

    /// Records a short take of what is shown, saves it by the recorder's own save as `fileName` on the desktop, and
    /// closes the recorder.
    void recordShortTake(const QString& fileName) {
        auto& shown = module<Module>();
        shown.startRecordModus();
        advance(600ms);
        const auto recorder = test::findAll<animator::SceneAnimationRecorder>(stage()).front();
        const auto bar = recorder->uiController();
        bar->callbackStartRecord();
        for (int tick = 0; tick < 10; ++tick)
            shown.pre_tick();
        bar->callbackStopRecord();
        bar->callbackSaveFile();
        advance(600ms);
        test::fakeDesktop().choices = {runtime::desktopPath(fileName)};
        click(test::findButton(stage(), Word::SAVE_LOCAL()));
        advance(600ms);
        recorder->onCloseRequest();
        advance(2s);
    }

    /// Closes the recorder as a teacher does, keeping the take: yes to keeping it, then to the computer, as `fileName`
    /// on the desktop.
    void closeRecorderKeepingTheTake(animator::SceneAnimationRecorder& recorder, const QString& fileName) {
        test::fakeDesktop().choices = {runtime::desktopPath(fileName)};
        recorder.onCloseRequest();
        advance(600ms);
        click(test::findButton(stage(), Word::YES()));
        advance(600ms);
        click(test::findButton(stage(), Word::SAVE_LOCAL()));
        advance(2s);
        ASSERT_TRUE(test::findAll<animator::SceneAnimationRecorder>(stage()).empty()) << "kept, it closes";
    }
};

} // namespace lm::lessons
