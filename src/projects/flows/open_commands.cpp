/*
 * Starts the actions that replace the running project, each behind a question about unsaved
 * changes. For the file chooser, the answer is remembered in CMDOpenProjectFile's static flag, so
 * that the open that follows doesn't ask again; a timer or a cancelled dialog takes it back.
 */
#include "projects/flows/open_commands.h"

#include "dialogs/modals/modal.h"
#include "lists/choosers/file_chooser.h"
#include "lists/choosers/template_chooser.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/module_info.h"
#include "projects/flows/cmd_open_project_file.h"
#include "projects/flows/unsaved_changes.h"
#include "projects/project_handler.h"
#include "projects/store/local_storage_file_handler.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

namespace lm {
namespace {

/// How long the answer to the save question holds for the file that is then chosen.
constexpr Millis AnswerLifetime = 60s;

// Shared by all choosers, so that a later one can stop the countdown of an earlier one.
Global<Timer> answerExpiry;

void forgetAnswer() {
    CMDOpenProjectFile::ignoreActualProjectChanges = false;
}

void openChooser() {
    CMDOpenProjectFile::ignoreActualProjectChanges = true;
    // The old countdown has to stop, or it would end the new answer early: with choosers opened at
    // 0 s and 40 s, the flag falls at 100 s, not at 60 s.
    answerExpiry->cancel();
    answerExpiry = Clock::after(AnswerLifetime, forgetAnswer);

    if (Config::SIMULATE_SINGLE_APP() && Config::SIMULATE_MOBILE())
        LocalStorageFileHandler::browseFiles({}, {}, forgetAnswer);
    else if (NetworkMonitor::available())
        FileChooser::show(ProjectHandler::chooserActions());
    else
        Modal::confirm(
            term("ONLY_LOCAL_FILES_IN_OFFLINE_MODE"), [] { ProjectHandler::loadLocalProject(); }, forgetAnswer, {},
            Word::OPEN_LOCAL_FILE().toUpper(), Word::CANCEL().toUpper());
}

// Yes saves and then goes on, No goes on at once, and cancelling runs the empty handler, so the
// current project stays.
void offerSavingBefore(const QString& question, const Callback<>& goOn) {
    if (hasUnsavedChanges())
        Modal::confirm(
            question, afterSaving(goOn), goOn, [] {}, Word::YES().toUpper(), Word::NO().toUpper());
    else
        goOn();
}

void showTemplates() {
    const auto& module = moduleCatalog().running;
    if (!module || !module->hasTemplates())
        make<CMDCreateNewProject>()->execute();
    else if (NetworkMonitor::checkOrInformAboutConnection())
        TemplateChooser::show(ProjectHandler::chooserActions());
}

} // namespace

void CMDOpenFileChooser::execute() {
    // Backing out passes through forgetAnswer, so a flag left by an earlier chooser doesn't
    // outlive this question.
    if (hasUnsavedChanges())
        askToSaveBeforeOpening(afterSaving(openChooser), openChooser, forgetAnswer);
    else
        openChooser();
}

void CMDOpenTemplatesOrNewProject::execute() {
    offerSavingBefore(term("ASK_SAVE_CHANGES"), showTemplates);
}

void CMDCreateNewProject::execute() {
    offerSavingBefore(Message::ASK_SAVE_BEFORE_CREATING_NEW_FILE(), ProjectHandler::newProject);
}

} // namespace lm
