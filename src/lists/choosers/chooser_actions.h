#pragma once

#include "model/records/project_file.h"

namespace lm {

/// What a chooser can set off. The project flows hand these in when they open one; they alert their own failures.
struct ChooserActions {
    /// Opens a cloud project or a template.
    Callback<Ref<ProjectFile>> loadProject;
    /// Each takes the handlers for success, error and cancel. The first shows the system's file dialog, the second a
    /// `MobileFileChooser` over the local project store.
    Callback<Callback<>, Callback<>, Callback<>> loadLocalProject;
    Callback<Callback<>, Callback<>, Callback<>> browseLocalStore;
    /// Takes a path, and the handlers for success and error.
    Callback<QString, Callback<>, Callback<>> openFile;
    Callback<> createNewProject;
    /// The chooser of cloud files has closed without opening anything, for whatever reason.
    Callback<> nothingOpened;
};

} // namespace lm
