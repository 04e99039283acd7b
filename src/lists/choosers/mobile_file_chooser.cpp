/*
 * Shows the given entries in the base's grid and hands the native path of the picked one to the
 * actions, together with the two outcome handlers. A weak global reference keeps a second chooser
 * from opening over the first.
 */
#include "lists/choosers/mobile_file_chooser.h"

#include "dialogs/feedback/busy_indicator.h"
#include "lists/files_tile_list.h"
#include "model/records/local_storage_file.h"

namespace lm {

namespace {

Global<Weak<MobileFileChooser>> openChooser;

} // namespace

void MobileFileChooser::show(ChooserActions actions, Entries files, Callback<> success, Callback<> error,
                             Callback<> cancel) {
    // A chooser that has closed but still exists does not block a new one.
    if (*openChooser && !openChooser->isClosed())
        return;
    const auto chooser = make<MobileFileChooser>(std::move(actions), std::move(files), success, error, cancel);
    openChooser = chooser;
    chooser->Modal::show(true);
}

MobileFileChooser::MobileFileChooser(ChooserActions actions, Entries files, Callback<> success, Callback<> error,
                                     const Callback<>& cancel)
    : FileChooserBase(std::move(actions), cancel), _files(std::move(files)), _success(std::move(success)),
      _error(std::move(error)) {}

void MobileFileChooser::build() {
    FileChooserBase::build();
    // The base has hidden the content; it appears only here, along with the files.
    after(100ms, [this] {
        BusyIndicator::hide();
        content->setVisible(true);
        list->setFiles(_files);
    });
}

void MobileFileChooser::open(const Ref<ProjectFile>& file) {
    close();
    actions.openFile(file->nativePath(), _success, _error);
}

} // namespace lm
