/*
 * Asks for a destination and passes the project on to the matching ProjectHandler operation. The
 * two menu commands share saveRunningProject, which leaves the outcome to ProjectHandler, while
 * the complex flow reports to its caller and lives until one of its wrapped handlers runs.
 */
#include "projects/flows/save_commands.h"

#include "dialogs/modals/prompts.h"
#include "model/monitoring/network_monitor.h"
#include "projects/project_handler.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/modules/application_module.h"
#include "shell/modules/apps_handler.h"

namespace lm {
namespace {

/// Only lessons can be locked against changes by others.
bool offersEditableChoice(int fileTypeId) {
    return fileTypeId == AppsHandler::PLAYER_ID();
}

void saveRunningProject(const QString& title, bool asNewFile) {
    auto* module = ApplicationModule::instance();
    if (!module)
        return;
    const auto save = [module, asNewFile](const QString& destination, bool isEditable) {
        // The project is read when the prompt is answered, not when it opens, so the one that the
        // module holds by then is saved.
        const auto project = module->projectFile();
        project->saveAsEditableProject = isEditable;
        if (destination == PromptAskWhereToSave::LOCAL)
            asNewFile ? ProjectHandler::saveLocalAs(project) : ProjectHandler::saveLocal(project);
        else if (NetworkMonitor::checkOrInformAboutConnection())
            asNewFile ? ProjectHandler::saveAs(project) : ProjectHandler::save(project);
    };
    PromptAskWhereToSave::show({module, save}, offersEditableChoice(module->appInfo()->fileTypeId), title);
}

} // namespace

// The handlers are wrapped here once, so whichever of them a later step is given also ends the
// command.
CMDComplexProjectSaveFlow::CMDComplexProjectSaveFlow(Ref<ProjectFile> project, bool overwrite, Callback<> onSuccess,
                                                     Callback<> onError, Callback<> onCancel)
    : _project(std::move(project)), _overwrite(overwrite), _onSuccess(endingWith(onSuccess)),
      _onError(endingWith(onError)), _onCancel(endingWith(onCancel)) {}

// Destroys the command before the caller's handler runs, so the handler finds this flow already
// over. The lambda has its own copy of the handler.
Callback<> CMDComplexProjectSaveFlow::endingWith(const Callback<>& handler) {
    return {this, [this, handler] {
                destroy();
                handler();
            }};
}

void CMDComplexProjectSaveFlow::execute() {
    holdSelf();
    PromptAskWhereToSave::show({this, &CMDComplexProjectSaveFlow::saveTo}, offersEditableChoice(_project->fileTypeId),
                               {}, _onCancel);
}

void CMDComplexProjectSaveFlow::saveTo(const QString& destination, bool isEditable) {
    _project->saveAsEditableProject = isEditable;
    // Builds a callback without running it. The direct branches below call it at once with a
    // trailing pair of brackets, while the question receives two of them and runs the one that is
    // chosen.
    const auto by = [this](decltype(&ProjectHandler::save) operation) {
        return Callback<>{this, [this, operation] { operation(_project, _onSuccess, _onError, _onCancel); }};
    };
    // With _overwrite on but no local path, there is nothing to replace, so the project is saved
    // as a new file. For the cloud, only a project that has a copy there, with _overwrite off,
    // leads to the question: Yes replaces the copy, No saves a new one.
    if (destination == PromptAskWhereToSave::LOCAL)
        by(_overwrite && !_project->localFilePath().isEmpty() ? ProjectHandler::saveLocal
                                                              : ProjectHandler::saveLocalAs)();
    else if (_overwrite || !_project->hasCloudCopy())
        by(ProjectHandler::save)();
    else
        Modal::confirm(Message::OVERWRITE_FILE_OR_NOT(), by(ProjectHandler::save), by(ProjectHandler::saveAs),
                       _onCancel, Word::YES().toUpper(), Word::NO().toUpper());
}

void CMDSaveRunningProject::execute() {
    saveRunningProject({}, false);
}

void CMDSaveProjectAs::execute() {
    // The fallback title is put in capitals; a given title is shown as it was passed.
    saveRunningProject(_title.isEmpty() ? Word::SAVE_AS().toUpper() : _title, true);
}

} // namespace lm
