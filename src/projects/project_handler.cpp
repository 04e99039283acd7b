/*
 * Starts the loads and saves of projects and gives the loads one common ending. A load makes a
 * `LoadFlow` and passes its callbacks to a download or a file command; whichever callback fires
 * leads through `open`, `fail` or `giveUp` to `finish`. Opening hands the project over through
 * `ApplicationScreen::APP_INFO` and `CMDOpenProjectFile::instance`, which are set before the
 * screen or the module changes. The saves differ only in the destination and the new-file flag
 * that they give to `SaveFlow`.
 */
#include "projects/project_handler.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "projects/flows/cmd_open_project_file.h"
#include "projects/flows/local_file_commands.h"
#include "projects/flows/open_commands.h"
#include "projects/flows/save_flow.h"
#include "projects/flows/unsaved_changes.h"
#include "projects/format/file_refusal.h"
#include "projects/store/local_storage_file_handler.h"
#include "services/lang/term.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/application_module.h"
#include "shell/modules/module_commands.h"
#include "shell/navigation/application_screen.h"
#include "shell/navigation/screen_manager.h"

namespace lm {
namespace {

using enum SaveFlow::Destination;

/// What follows the reading of a project, wherever that came from. It holds itself until it has ended.
class LoadFlow final : public Object {
public:
    LoadFlow(Callback<> onSuccess, Callback<> onError, Callback<> onCancel = {})
        : _onSuccess(std::move(onSuccess)), _onError(std::move(onError)), _onCancel(std::move(onCancel)) {}

    ProjectLoaded loaded() { return {this, &LoadFlow::open}; }
    ErrorHandler failed() { return {this, &LoadFlow::fail}; }
    // Ends in the error handler like `fail`, but without an alert from this flow.
    Callback<> refused() {
        return {this, [this] { giveUp(_onError); }};
    }
    Callback<> cancelled() {
        return {this, [this] { giveUp(_onCancel); }};
    }

private:
    // The functions below keep only a local reference, so without this hold nothing in them would
    // keep the flow alive until a callback fires.
    void construct() override { holdSelf(); }

    // The file name is preferred in messages; a project with an empty one is called by its own
    // name.
    void open(const Ref<ProjectFile>& descriptor, const Ref<ModuleInfo>& module) {
        const QString name = descriptor->fileName().isEmpty() ? descriptor->name() : descriptor->fileName();
        if (!module)
            return fail(FileRefusal::noModule(name));
        // Opening a template works on a copy, so the descriptor that was passed in does not become
        // the open project.
        const auto project = descriptor->isTemplate ? descriptor->clone() : descriptor;
        try {
            handOver(project, module);
        } catch (const std::exception& error) {
            Log::error("ProjectHandler.onLoadedProject()", error.what());
            return fail(FileRefusal::forError(name, error));
        }
        // The handler runs before the event and before `finish`, so this flow has not yet cleared
        // `ignoreActualProjectChanges` when it is called.
        guarded(_onSuccess);
        NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_APPLICATION_STATE_UPDATED, project);
        finish();
    }

    // Takes one of three ways: with no module running it goes to the application screen, with a
    // module of the same file type it executes the command at once, and otherwise it changes the
    // module. In the first and third the command is not executed here; it is only left in
    // `CMDOpenProjectFile::instance`.
    static void handOver(const Ref<ProjectFile>& project, const Ref<ModuleInfo>& module) {
        ApplicationScreen::APP_INFO = module;
        const auto command = make<CMDOpenProjectFile>(project);
        CMDOpenProjectFile::instance = command;

        const auto* running = ApplicationModule::instance();
        if (!running)
            return ScreenManager::getInstance().setScreen(ScreenData::APPLICATION());
        if (running->appInfo()->fileTypeId == project->fileTypeId)
            return command->execute();
        // Leaving the running module then asks a question, which the overlay would cover.
        if (hasUnsavedChanges())
            BusyIndicator::hide();
        make<CMDOpenModule>(module)->execute();
    }

    // The overlay goes before the alert so that it does not cover the message.
    void fail(const QString& message) {
        BusyIndicator::hide();
        Modal::alert(message);
        giveUp(_onError);
    }

    void giveUp(const Callback<>& handler) {
        BusyIndicator::hide();
        guarded(handler);
        finish();
    }

    // Success, failure and cancelling all end here, so the flag cannot stay set after a load.
    // `dispose` ends the hold from `construct`, so this must be the last call of a path.
    void finish() {
        CMDOpenProjectFile::ignoreActualProjectChanges = false;
        dispose();
    }

    Callback<> _onSuccess, _onError, _onCancel;
};

} // namespace

void ProjectHandler::newProject() {
    auto* module = ApplicationModule::instance();
    if (!module)
        return;
    // The module is reset while it still has its former project, and only then gets the empty one.
    module->pre_reset();
    const auto project = make<ProjectFile>();
    project->setLoggedUserAsAuthor();
    module->setProjectFile(project);
    showInWindowTitle(*project, false);
    LumetraTabBar::TITLE_DATA().setProjectName({});
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_APPLICATION_STATE_UPDATED, project);
}

void ProjectHandler::loadProject(const Ref<ProjectFile>& project, Callback<> onSuccess, Callback<> onError) {
    const auto flow = make<LoadFlow>(std::move(onSuccess), std::move(onError));
    BusyIndicator::setTitle(term("LOADING_PROJECT"));
    BusyIndicator::show();
    Ref<ProjectDownload> download;
    // Both commands get the same callbacks, so everything after the download is independent of the
    // service used.
    if (Config::USES_NEW_API())
        download = make<CMDGetProject>(project, flow->loaded(), flow->failed());
    else
        download = make<WSCMDLoadProject>(project, flow->loaded(), flow->failed());
    // Must be set before `execute`, which may need it.
    download->onOffline = flow->refused();
    download->execute();
}

void ProjectHandler::loadLocalProject(const Ref<ProjectFile>& project, Callback<> onSuccess, Callback<> onError,
                                      Callback<> onCancel) {
    const auto flow = make<LoadFlow>(std::move(onSuccess), std::move(onError), std::move(onCancel));
    make<CMDLoadLocalProject>(project, flow->loaded(), flow->failed(), flow->cancelled())->browseFile();
}

void ProjectHandler::openFile(const QString& path, Callback<> onSuccess, Callback<> onError) {
    const auto flow = make<LoadFlow>(std::move(onSuccess), std::move(onError));
    // The path is already known and no dialog opens, hence no cancel callback.
    make<CMDLoadLocalProject>(nullptr, flow->loaded(), flow->failed())->loadFile(path);
    // Runs as soon as `loadFile` returns, without waiting for a handler.
    ApplicationInvokation::reset();
}

void ProjectHandler::save(const Ref<ProjectFile>& project, Callback<> onSaved, Callback<> onError,
                          Callback<> onCancel) {
    make<SaveFlow>(project, Cloud, false, SaveOutcome{onSaved, onError, onCancel})->start();
}

void ProjectHandler::saveAs(const Ref<ProjectFile>& project, Callback<> onSaved, Callback<> onError,
                            Callback<> onCancel) {
    make<SaveFlow>(project, Cloud, true, SaveOutcome{onSaved, onError, onCancel})->start();
}

void ProjectHandler::saveLocal(const Ref<ProjectFile>& project, Callback<> onSaved, Callback<> onError,
                               Callback<> onCancel) {
    make<SaveFlow>(project, Local, false, SaveOutcome{onSaved, onError, onCancel})->start();
}

void ProjectHandler::saveLocalAs(const Ref<ProjectFile>& project, Callback<> onSaved, Callback<> onError,
                                 Callback<> onCancel) {
    make<SaveFlow>(project, Local, true, SaveOutcome{onSaved, onError, onCancel})->start();
}

ChooserActions ProjectHandler::chooserActions() {
    using Handler = const Callback<>&;
    ChooserActions actions;
    actions.loadProject = [](const Ref<ProjectFile>& project) { loadProject(project); };
    // The null project means that there is no descriptor yet for the file the user will pick.
    actions.loadLocalProject = [](Handler success, Handler error, Handler cancel) {
        loadLocalProject(nullptr, success, error, cancel);
    };
    actions.browseLocalStore = &LocalStorageFileHandler::browseFiles;
    actions.openFile = &openFile;
    actions.createNewProject = [] { make<CMDCreateNewProject>()->execute(); };
    // When nothing is chosen no `LoadFlow` runs, so the flag that `finish` would clear is cleared
    // here.
    actions.nothingOpened = [] { CMDOpenProjectFile::ignoreActualProjectChanges = false; };
    return actions;
}

} // namespace lm
