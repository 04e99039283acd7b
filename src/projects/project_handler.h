#pragma once

#include "lists/choosers/chooser_actions.h"

namespace lm {

/// The entry to every project flow. A flow alerts its own failures and ends in exactly one of its handlers; one that
/// fails or is cancelled leaves the project as it was. A save that is asked for while another runs counts as cancelled.
struct ProjectHandler {
    ProjectHandler() = delete;

    /// Restarts the running module with an empty project, without asking.
    static void newProject();

    /// Downloads and opens a cloud project or a template.
    static void loadProject(const Ref<ProjectFile>& project, Callback<> onSuccess = {}, Callback<> onError = {});
    /// Opens the file that the user picks in the system's dialog.
    static void loadLocalProject(const Ref<ProjectFile>& project = nullptr, Callback<> onSuccess = {},
                                 Callback<> onError = {}, Callback<> onCancel = {});
    /// Takes a path or a "file:" address.
    static void openFile(const QString& path, Callback<> onSuccess = {}, Callback<> onError = {});

    /// To the cloud. A project that was never stored is asked a name, and `saveAs` always makes a new file.
    static void save(const Ref<ProjectFile>& project, Callback<> onSaved = {}, Callback<> onError = {},
                     Callback<> onCancel = {});
    static void saveAs(const Ref<ProjectFile>& project, Callback<> onSaved = {}, Callback<> onError = {},
                       Callback<> onCancel = {});
    /// Over the project's own file when it has one; `saveLocalAs` always asks for another.
    static void saveLocal(const Ref<ProjectFile>& project, Callback<> onSaved = {}, Callback<> onError = {},
                          Callback<> onCancel = {});
    static void saveLocalAs(const Ref<ProjectFile>& project, Callback<> onSaved = {}, Callback<> onError = {},
                            Callback<> onCancel = {});

    /// These operations, in the form in which the choosers take them.
    static ChooserActions chooserActions();
};

} // namespace lm
