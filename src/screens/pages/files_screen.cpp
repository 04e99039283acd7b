/*
 * Shows a module's files by tab and lets the user sort, search, open and delete them. A change of
 * module, tab, order or search text ends in ask(), which replaces the pending request, and the
 * answer goes through showFiles() to the grid. Editing locks the module list and the bar while
 * files are picked, and a successful deletion ends it and loads the list again. onExitBegin()
 * drops the request and the grid before the screen itself goes, so methods that may run later test
 * the grid first.
 */
#include "screens/pages/files_screen.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "lists/apps_list.h"
#include "lists/files_tile_list.h"
#include "lists/tiles/tile_grid.h"
#include "model/config/config.h"
#include "model/events/shell_events.h"
#include "model/monitoring/tracking.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/display/stage.h"
#include "projects/project_handler.h"
#include "screens/pages/files_header.h"
#include "screens/pages/page_parts.h"
#include "screens/pages/templates_screen.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "shell/help/help_html.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_commands.h"
#include "shell/navigation/screen_manager.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"

namespace lm {
namespace {

// The two tracked texts are prefixes; the module's id is appended when they are sent.
struct Tab {
    const char* emptyMessage;
    const char* helpPage;
    const char* trackedView;
    const char* trackedSearch;
};

/// By `FileQuery::Kind`.
constexpr Tab Tabs[] = {
    {termKey("NO_PROJECT_FILES_AVAILABLE_FOR_MODULE"), "files_projects.html", "project-", "search-projects-"},
    {termKey("NO_IMAGE_FILES_AVAILABLE_FOR_MODULE"), "files_images.html", "images-", "search-images-"},
    {termKey("NO_ANIMATION_FILES_AVAILABLE_FOR_MODULE"), "files_animations.html", "project-", "search-animations-"},
};

// An index and not a module, so it may no longer fit when the page is next built; init() limits
// it.
Global<int> rememberedModuleIndex;
Global<bool> sortAscending;

} // namespace

void FilesScreen::init() {
    const int lastIndex = static_cast<int>(AppsHandler::modules().size()) - 1;
    _appsList = addChild(make<AppsList>());
    // With a remembered index of 4 and three modules, lastIndex is 2 and the last module is
    // selected. Without modules lastIndex is -1, and the header is hidden further down if no
    // module was chosen.
    _appsList->setSelectedIndex(std::min(*rememberedModuleIndex, lastIndex));
    _appsList->onAppSelection = {this, &FilesScreen::chooseModule};

    _header = addChild(make<FilesHeader>());
    connectHeader();

    _grid = addChild(make<FilesTileList>([](const Ref<ProjectFile>& file) { ProjectHandler::loadProject(file); }));
    // Delete is offered just while the grid has something to delete, so the button follows the
    // grid's content and not the requests.
    _grid->collectionChangedCallback = {
        this, [this] { _header->btnDelete().setIsEnabled(_grid->list().dataProvider()->length() > 0); }};

    // The page has not entered yet, so this sets up the module and the header but loads nothing.
    // onEnterEnd() makes the first request.
    chooseModule(_appsList->selectedItem());
    _header->setVisible(_module != nullptr);
    User::getInstance().on(LanguageEvent::LANGUAGE_CHANGED, this, &FilesScreen::showEmptyMessage);
    onStageResize();
    HelpHTML::showHelp({Tabs[FileQuery::Projects].helpPage});
}

void FilesScreen::connectHeader() {
    // A button reports the press before it changes its selection.
    const auto reloadSoon = [this] { after(10ms, &FilesScreen::actualizeFilesList); };
    for (const auto& tab : _header->tabs())
        onPress(*tab, {this, reloadSoon});

    // A press flips the button's selection and the global once each, so they stay in step as long
    // as they start out equal.
    _header->btnSort().setIsSelected(sortAscending);
    onPress(_header->btnSort(), {this, [reloadSoon] {
                                     sortAscending = !sortAscending;
                                     trackClick("sort");
                                     reloadSoon();
                                 }});
    _header->searchField().on(CHANGE, this, &FilesScreen::search);

    onPress(_header->btnOpen(), {this, &FilesScreen::startProject});
    onPress(_header->btnConfirmDelete(), {this, &FilesScreen::askToDelete});
    onPress(_header->btnDelete(), {this, [this] {
                                       setEditing(true);
                                       HelpHTML::showHelp({"files_edit.html"});
                                       trackClick("edit");
                                   }});
    onPress(_header->btnCancel(), {this, [this] {
                                       setEditing(false);
                                       trackClick("cancel");
                                   }});
}

void FilesScreen::onEnterEnd() {
    actualizeFilesList();
}

void FilesScreen::onExitBegin() {
    // The request goes first, since its handlers write to the grid.
    disposeAndClear(_request);
    disposeAndClear(_grid);
}

void FilesScreen::onStageResize() {
    const auto [stageWidth, stageHeight] = stage()->stageSize();
    // Where px() changes nothing, a stage 1920 wide leaves 1920 - 62 - 430 = 1428. A stage 480
    // wide would give -12, which becomes 0.
    const double left = px(430), width = std::max(0.0, stageWidth - px(62) - left);
    _appsList->layout();
    _header->setX(left);
    _header->setWidth(width);
    // A resize may still arrive after onExitBegin() has taken the grid away.
    if (!_grid)
        return;
    _grid->setPosition(left, px(338));
    _grid->resize(width, std::max(0.0, stageHeight - px(50) - _grid->y()));
}

void FilesScreen::chooseModule(const Ref<ModuleInfo>& module) {
    if (!module)
        return;
    rememberedModuleIndex = _appsList->selectedIndex();
    _module = module;
    _header->setModule(module);
    actualizeFilesList();
}

void FilesScreen::actualizeFilesList() {
    if (!entered() || !_module)
        return;
    // An unset search asks for the plain list, whereas search() passes a text even if it is empty.
    ask({});
    HelpHTML::showHelp({Tabs[_header->selectedTab()].helpPage});
}

void FilesScreen::search() {
    if (!entered())
        return;
    trackAction(Tabs[_header->selectedTab()].trackedSearch + _module->id);
    ask(_header->searchField().text().trimmed());
}

// The answer is handled with the query that was sent, not with the current selection. The empty
// message and the tracking therefore fit the tab that was asked about, even if another has been
// selected meanwhile.
void FilesScreen::ask(const std::optional<QString>& search) {
    const FileQuery query{_header->selectedTab(), _module->fileTypeId, sortAscending, search};
    const Callback<> stopWaiting{_grid, [this] { _grid->setShowWaitingIndicator(false); }};

    // Without this, a slow answer to an earlier question could replace the files of a later one.
    disposeAndClear(_request);
    _request = query.makeRequest({this, [this, query](const LMFiles& files) { showFiles(query, files); }},
                                 {this, [stopWaiting](const QString& message) {
                                      stopWaiting();
                                      BusyIndicator::hide();
                                      Modal::alert(message);
                                  }});
    _request->onOffline = stopWaiting;
    // With the older service a search runs without the waiting indicator; plain lists and requests
    // to the new API show it.
    if (!search || Config::USES_NEW_API())
        _grid->setShowWaitingIndicator(true);
    _request->execute();
}

void FilesScreen::showFiles(const FileQuery& query, const LMFiles& files) {
    const Tab& tab = Tabs[query.kind];
    BusyIndicator::hide();
    _grid->setFiles(files);
    // The query is kept instead of the finished text, so the message can be worded again in
    // another language. A list with files clears it.
    _emptyQuery = files.empty() ? std::optional(query) : std::nullopt;
    showEmptyMessage();
    trackView(tab.trackedView + _module->id);
}

void FilesScreen::showEmptyMessage() {
    if (!_emptyQuery || !_grid)
        return;
    const QString text = _emptyQuery->search.value_or("");
    // An empty search text counts as no search, so it gets the tab's own message and not one that
    // quotes nothing.
    _grid->setMessage(text.isEmpty() ? term(Tabs[_emptyQuery->kind].emptyMessage) : term("NO_RESULTS_FOUND_FOR", text));
}

void FilesScreen::startProject() const {
    // Without templates there is nothing to choose from, so the module opens directly.
    if (!_module->hasTemplates())
        return make<CMDOpenModule>(_module)->execute();
    // Set before the change of screen, because TemplatesScreen reads its title from here while it
    // is being built.
    TemplatesScreen::APP_NAME = _module->name.toUpper();
    TemplatesScreen::FILE_TYPE = _module->fileTypeId;
    screenManager.setScreen(ScreenData::TEMPLATES());
    HelpHTML::showHelp({"files_new.html"});
    trackClick("new");
}

void FilesScreen::setEditing(bool isEditing) {
    if (!_grid)
        return;
    _header->setEditing(isEditing);
    _appsList->setEnabled(!isEditing);
    _grid->setEdit(isEditing);
    HelpHTML::historyBack();
}

void FilesScreen::askToDelete() {
    if (!_grid)
        return;
    // The selection is copied into the confirmation, so the files deleted are those that were
    // selected when the question was asked.
    if (const LMFiles files = _grid->getSelectedFiles(); files.empty())
        Modal::alert(Message::NO_FILES_SELECTED());
    else
        Modal::confirm(Message::DELETE_SELECTED_FILES(), {this, [this, files] { deleteFiles(files); }});
    trackClick("delete");
}

void FilesScreen::deleteFiles(const LMFiles& files) {
    if (!_grid)
        return;
    disposeAndClear(_request);
    // The request just disposed can no longer switch the indicator off, so that is done here.
    _grid->setShowWaitingIndicator(false);
    const Callback<> deleted{this, [this] {
                                 setEditing(false);
                                 actualizeFilesList();
                             }};
    // A failure shows its message and leaves editing on, so the user can try again or cancel.
    const ErrorHandler failed{this, [](const QString& message) { Modal::alert(message); }};
    if (Config::USES_NEW_API())
        make<CMDDeleteFiles>(files, deleted, failed)->execute();
    else
        make<WSCMDDeleteFiles>(files, deleted, failed)->execute();
}

} // namespace lm
