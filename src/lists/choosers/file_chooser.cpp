/*
 * Lists the cloud's files for opening and offers a local file instead when the network is away or
 * the list is empty. The request's answer arrives in showFiles, while its failure closes the
 * chooser. Every way of opening something passes through closeOpened, whose flag lets destroy
 * report nothingOpened only when nothing was opened.
 */
#include "lists/choosers/file_chooser.h"

#include "dialogs/feedback/busy_indicator.h"
#include "lists/choosers/chooser_parts.h"
#include "lists/files_tile_list.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/apps_handler.h"
#include "webapi/current/file_commands.h"

namespace lm {

namespace {

// Weak, so that it does not keep a chooser alive; one that is closed or gone lets the next be
// shown.
Global<Weak<FileChooser>> openChooser;

} // namespace

void FileChooser::show(ChooserActions actions, Callback<> onCancel) {
    if (*openChooser && !openChooser->isClosed())
        return;
    const auto chooser = make<FileChooser>(std::move(actions), onCancel);
    openChooser = chooser;
    chooser->Modal::show(true);
    if (NetworkMonitor::available())
        chooser->requestFiles();
    else
        chooser->after(100ms, [&self = *chooser] {
            self.offerLocalFile(term("OFFLINE_VERSION::LOAD_PLAYER_LOCAL_FILE_OR_EXIT"));
        });
}

void FileChooser::build() {
    FileChooserBase::build();
    addButton(chooser::makeButton<SmallYellowButton>(Word::OPEN_LOCAL_FILE(), {this, &FileChooser::browse}));
}

void FileChooser::destroy() {
    // Closing may come while the request still runs, and the busy overlay must not outlast the
    // chooser.
    endRequest();
    if (!_hasOpened)
        actions.nothingOpened();
}

void FileChooser::requestFiles() {
    const int fileType = moduleCatalog().running ? moduleCatalog().running->fileTypeId : 0;
    // The lesson player plays what any module has recorded.
    const int creator = fileType == AppsHandler::PLAYER_ID() ? -1 : fileType;
    const ErrorHandler fail(this, [this](const QString& message) {
        close();
        alert(message);
    });
    const auto request = _request = make<CMDGetFiles>("", fileType, "DESC", false, Pagination(), creator,
                                                      Callback<ProjectFiles>(this, &FileChooser::showFiles), fail);
    request->onOffline = {this, [this] { close(); }};
    BusyIndicator::show(false);
    request->execute();
}

/// The overlay swallows every touch, so it must go however the request ends.
void FileChooser::endRequest() {
    // Without a request of its own this must not hide the indicator, since browse shows one for
    // the file dialog too.
    if (!_request)
        return;
    disposeAndClear(_request);
    BusyIndicator::hide();
}

void FileChooser::showFiles(const ProjectFiles& files) {
    // First of all, because the question asked for an empty list could not be answered under the
    // overlay.
    endRequest();
    if (files.empty())
        return offerLocalFile(Message::NO_FILES_AVAILABLE__SHOULD_LOAD_LOCALLY());
    content->setVisible(true);
    list->setFiles(files);
}

void FileChooser::offerLocalFile(const QString& question) {
    // Serves both a No to the question and a cancelled file dialog; an error in the dialog just
    // closes the chooser.
    const Callback<> decline(this, &FileChooser::onCancel);
    const Callback<> accept(this, [this, decline] {
        actions.loadLocalProject({this, &FileChooser::closeOpened}, {this, [this] { close(); }}, decline);
    });
    confirm(question, accept, decline, {}, Word::YES(), Word::NO());
}

void FileChooser::browse() {
    BusyIndicator::show();
    const Callback<> fail(this, [this] {
        BusyIndicator::hide();
        close();
    });
    const auto& chooseFile =
        Config::IS_DESKTOP_ONLINE_OR_OFFLINE_VERSION() ? actions.loadLocalProject : actions.browseLocalStore;
    // Cancelling only hides the indicator, so the chooser stays for another choice, while an error
    // closes it as well.
    chooseFile({this, &FileChooser::closeOpened}, fail, &BusyIndicator::hide);
}

void FileChooser::open(const Ref<ProjectFile>& file) {
    closeOpened();
    actions.loadProject(file);
}

void FileChooser::closeOpened() {
    // Must be set before closing, since destroy reads it to decide whether nothing was opened.
    _hasOpened = true;
    close();
}

} // namespace lm
