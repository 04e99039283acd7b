#pragma once

#include "platform/core/object.h"

#include <functional>

namespace lm {

class Language;
class ModuleInfo;
class ProjectFile;

/// What the model asks of the libraries above it. The application fills these when it wires the libraries together; one
/// that is left empty does nothing.
struct ModelHooks {
    // Dialogs.
    Callback<QString> alert;
    /// Shows a toast until it is removed, and answers its id.
    std::function<int(const QString& text)> pushToast;
    Callback<int> removeToast;
    Callback<> showAuthenticationPanel;

    // The web API.
    /// Posts an error report with this title and message.
    Callback<QString, QString> postErrorReport;
    /// Tells the service the user's new language; the second argument is to be called on any failure.
    Callback<Ref<Language>, Callback<>> postLanguageChange;
    /// Ends the running requests of the legacy service with a network error.
    Callback<> cancelLegacyRequests;

    // The shell.
    Callback<Ref<ModuleInfo>> openModuleHelp;
    /// Whether the module has templates in the user's language.
    std::function<bool(const ModuleInfo&)> hasModuleTemplates;

    // Projects.
    /// Reads the project file at a "file:" address; the second argument is called on success only.
    Callback<QString, Callback<Ref<ProjectFile>>> loadLocalProject;
};

ModelHooks& modelHooks();

} // namespace lm
