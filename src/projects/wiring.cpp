/*
 * Fills the slots of `shellHooks()` and `modelHooks()` with functions that start the project
 * commands, so the code that calls through those tables needs no include from the project flows. A
 * slot reaches these commands only once `connectProjects` has run; running it again assigns the
 * same functions anew.
 */
#include "projects/wiring.h"

#include "model/hooks.h"
#include "projects/flows/cmd_open_project_file.h"
#include "projects/flows/local_file_commands.h"
#include "projects/flows/open_commands.h"
#include "projects/flows/save_commands.h"
#include "projects/flows/save_flow.h"
#include "projects/pictures/print_screen_handler.h"
#include "projects/project_handler.h"
#include "shell/hooks.h"

namespace lm {

void connectProjects() {
    auto& hooks = shellHooks();
    hooks.saveProject = [](const Ref<ProjectFile>& project, bool overwrite, const SaveOutcome& outcome) {
        // Nothing here keeps the command after `execute` returns, so one that works on beyond that
        // has to hold itself.
        make<CMDComplexProjectSaveFlow>(project, overwrite, outcome.saved, outcome.failed, outcome.cancelled)
            ->execute();
    };
    hooks.whenSaveEnds = &SaveFlow::whenRunningEnds;
    hooks.openFileChooser = [] { make<CMDOpenFileChooser>()->execute(); };
    hooks.openProjectFile = [](const QString& path) { ProjectHandler::openFile(path); };
    hooks.hasPendingProject = [] { return static_cast<bool>(CMDOpenProjectFile::instance); };
    hooks.openPendingProject = [] {
        // Without a pending project the call does nothing.
        if (CMDOpenProjectFile::instance)
            CMDOpenProjectFile::instance->executeOrAlert();
    };
    hooks.dropPendingProject = [] { disposeAndClear(*CMDOpenProjectFile::instance); };
    hooks.makeScreenShot = &PrintScreenHandler::makeScreenShot;

    modelHooks().loadLocalProject = [](const QString& url, const Callback<Ref<ProjectFile>>& success) {
        make<CMDLoadLocalProject>(nullptr, success, nullptr)->loadFile(url);
    };
}

} // namespace lm
