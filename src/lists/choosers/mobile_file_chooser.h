#pragma once

#include "lists/choosers/file_chooser_base.h"

namespace lm {

class LocalStorageFile;

/// Offers entries of the local project store, where there is no system file dialog.
class MobileFileChooser final : public FileChooserBase {
public:
    using Entries = std::vector<Ref<LocalStorageFile>>;

    /// Does nothing while one is open. The first two handlers hear how the chosen file's opening ended.
    static void show(ChooserActions actions, Entries files, Callback<> success = {}, Callback<> error = {},
                     Callback<> cancel = {});

    MobileFileChooser(ChooserActions actions, Entries files, Callback<> success, Callback<> error,
                      const Callback<>& cancel);

private:
    void build() override;
    void open(const Ref<ProjectFile>& file) override;

    Entries _files;
    Callback<> _success;
    Callback<> _error;
};

} // namespace lm
