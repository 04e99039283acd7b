/*
 * Guards the running module's unsaved project: one function tells whether there is any, one asks
 * the user, and one wraps saving around the next step.
 */
#include "projects/flows/unsaved_changes.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "services/lang/term.h"
#include "shell/modules/application_module.h"

namespace lm {

bool hasUnsavedChanges() {
    const auto* module = ApplicationModule::instance();
    return module && module->needsSaveBeforeExit();
}

void askToSaveBeforeOpening(Callback<> save, Callback<> discard, Callback<> cancel) {
    // That of a download would lie over the question, and swallow the answer.
    BusyIndicator::hide();
    Modal::confirm2(term("ASK_SAVE_CHANGES"), term("YES").toUpper(), term("NO").toUpper(), term("CANCEL").toUpper())
        ->onConfirm(save)
        .onNotConfirmed(discard)
        .onCancel(cancel);
}

Callback<> afterSaving(Callback<> goOn, Callback<> onError) {
    return {Owner::none(), [goOn, onError] {
                // The module is looked up when the callback runs, not when it is made; with none
                // running then, neither handler is called.
                if (auto* module = ApplicationModule::instance())
                    module->saveProject(goOn, onError);
            }};
}

} // namespace lm
