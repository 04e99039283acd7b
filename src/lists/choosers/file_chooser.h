#pragma once

#include "lists/choosers/file_chooser_base.h"
#include "webapi/file_lists.h"

namespace lm {

class WebCommand;

/// Offers the running module's projects in the cloud, or a local file instead. Offline, and when there are none, it
/// only asks whether to open a local file.
class FileChooser final : public FileChooserBase {
public:
    /// Does nothing while one is open. `onCancel` runs when the user declines, not after a failure.
    static void show(ChooserActions actions, Callback<> onCancel = {});

    FileChooser(ChooserActions actions, const Callback<>& onCancel) : FileChooserBase(std::move(actions), onCancel) {}

private:
    void build() override;
    void destroy() override;
    void open(const Ref<ProjectFile>& file) override;

    void requestFiles();
    void endRequest();
    void showFiles(const ProjectFiles& files);
    void offerLocalFile(const QString& question);
    void browse();
    void closeOpened();

    Ref<WebCommand> _request;
    bool _hasOpened = false;
};

} // namespace lm
