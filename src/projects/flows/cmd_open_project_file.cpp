/*
 * Brings a decoded project into the running module. The command first settles unsaved changes,
 * then checks that the module takes this file type, and then restores the serialized state, either
 * at once or through a restorer that answers later. Whether the project is shown, refused or left
 * alone, the steps from the opening on end in destroy, and onDispose clears the shared instance
 * and the flag that skips the question.
 */
#include "projects/flows/cmd_open_project_file.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"
#include "model/events/shell_events.h"
#include "model/records/module_info.h"
#include "projects/flows/save_flow.h"
#include "projects/flows/unsaved_changes.h"
#include "projects/format/file_refusal.h"
#include "projects/project_file_restorer.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/application_module.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm {

void CMDOpenProjectFile::execute() {
    // Opening can end in destroy, and onDispose then drops the static instance, which may be the
    // last reference to this command; self keeps it alive until the method returns.
    const auto self = ref(this);
    if (ignoreActualProjectChanges || !hasUnsavedChanges())
        open();
    else
        askToSaveBeforeOpening({this, &CMDOpenProjectFile::saveThenOpen}, {this, &CMDOpenProjectFile::openOrAlert},
                               {this, &CMDOpenProjectFile::destroy});
}

void CMDOpenProjectFile::executeOrAlert() {
    alertingFailure(&CMDOpenProjectFile::execute);
}

void CMDOpenProjectFile::openOrAlert() {
    alertingFailure(&CMDOpenProjectFile::open);
}

// Runs execute or open under one catch, so both alert a failure in the same way.
void CMDOpenProjectFile::alertingFailure(void (CMDOpenProjectFile::*step)()) {
    // When the step throws, open has already called destroy; the catch below still reads the
    // project's name, so the object must outlive the step.
    const auto self = ref(this);
    try {
        (this->*step)();
    } catch (const std::exception& error) {
        Log::error("CMDOpenProjectFile.execute()", error.what());
        abandon(FileRefusal::forError(shownName(), error));
    }
}

// Meanwhile only the save's handlers hold the command, so a save that is cancelled or refused leaves nothing pending.
void CMDOpenProjectFile::saveThenOpen() {
    const auto self = ref(this);
    // The lambdas below own the command through self; they put it back into instance, so that it
    // is pending again.
    instance = nullptr;
    const auto open = [self] {
        instance = self;
        self->openOrAlert();
    };
    afterSaving({Owner::none(), open}, {Owner::none(), [self] { instance = self; }})();
}

void CMDOpenProjectFile::open() {
    const auto module = ref(ApplicationModule::instance());
    // The user may have gone to another module than the one that this project was waiting for.
    if (!module || module->appInfo()->fileTypeId != _project->fileTypeId)
        return abandon();

    try {
        if (_project->serialized)
            return restoreState(*module);
        // The reset comes first, because it would otherwise undo the project's own camera
        // settings.
        module->resetCamera();
        if (!_project->cameraSettings.isEmpty())
            module->cameraController()->deserialize(_project->cameraSettings);
        abandon();
    } catch (...) {
        // Tidied up before the rethrow, so a rejected project doesn't stay pending in instance.
        destroy();
        throw;
    }
}

void CMDOpenProjectFile::restoreState(ApplicationModule& module) {
    module.internal_onOpeningProjectFile();
    // The assignment is intended: refuse later asks the stored restorer whether the file was too
    // large. Without a restorer, the module decodes at once, and what it throws reaches the catch
    // in open.
    if (const auto restorer = _restorer = module.restoreHandler()) {
        restorer->restore(_project)
            .onComplete({this, &CMDOpenProjectFile::updateApplication})
            .onError({this, &CMDOpenProjectFile::refuse});
    } else {
        module.deserialize(_project->serialized);
        updateApplication();
    }
}

void CMDOpenProjectFile::updateApplication() {
    // A restorer may finish after the module has ended; then only destroy is left to do.
    if (auto* module = ApplicationModule::instance()) {
        showInWindowTitle(*_project);
        // The module gets the project before LOADED goes out, so listeners find the new one there;
        // the serialized state is dropped only after that.
        module->setProjectFile(_project);
        module->dispatch(ProjectEvent::LOADED);
        _project->serialized = nullptr;
        if (_project->author())
            LumetraTabBar::updateHeader(_project->author()->institute());
        NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_APPLICATION_STATE_UPDATED, _project);
    }
    destroy();
}

QString CMDOpenProjectFile::shownName() const {
    return _project->fileName().isEmpty() ? _project->name() : _project->fileName();
}

// A module tells in its own words why it could not restore its state, which may quote the file; the user hears only
// that this file could not be opened.
void CMDOpenProjectFile::refuse(const QString& reason) {
    // Size is tested before the reason, so a file that is too large is named as such even with an
    // empty reason. Otherwise an empty reason closes the command without an alert.
    if (_restorer && _restorer->isTooLarge())
        return abandon(FileRefusal::tooLarge(shownName()));
    if (reason.isEmpty())
        return abandon();
    Log::warning("CMDOpenProjectFile.restore()", reason);
    abandon(FileRefusal::damaged(shownName()));
}

void CMDOpenProjectFile::abandon(const QString& message) {
    BusyIndicator::hide();
    if (!message.isEmpty())
        Modal::alert(message);
    destroy();
}

void CMDOpenProjectFile::onDispose() {
    // Another command may have become the pending one meanwhile, and must not be cleared by the
    // end of this one.
    if (instance.get().get() == this)
        instance = nullptr;
    ignoreActualProjectChanges = false;
    _restorer = nullptr;
    CmdGeneric::onDispose();
}

} // namespace lm
