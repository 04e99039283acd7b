/*
 * Runs the dialog for picking a lesson model, from finding the running module's taxonomy to
 * settling the promise. The constructor turns the taxonomy into list items, `build` hands them to
 * the page views and the breadcrumb, and `onStageResize` stacks everything under whichever list is
 * showing. Groups picked in the views extend the breadcrumb, and entries picked there turn the
 * views back, so the two stay in step. The project list takes the place of the views while
 * `_showsProjects` is set. Every ending closes either with the close notification or quietly, and
 * `destroy` releases what is left.
 */
#include "lessons/chooser/lpl_model_chooser.h"

#include "dialogs/feedback/busy_indicator.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "input/accessibility/accessibility.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/chooser/lpl_breadcrumb.h"
#include "lessons/module/lpl_module.h"
#include "lists/choosers/chooser_parts.h"
#include "lists/files_tile_list.h"
#include "lists/tiles/tile_grid.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/monitoring/tracking.h"
#include "model/records/module_info.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "platform/kit/base/focus_manager.h"
#include "projects/project_handler.h"
#include "projects/store/local_storage_file_handler.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/apps_handler.h"
#include "shell/navigation/screen_manager.h"
#include "webapi/current/file_commands.h"

namespace lm::lessons {

namespace {

// Weak, so that it does not keep the dialog alive. A closed dialog may still be referenced
// elsewhere, which is why `current` also asks `isClosed`.
Global<Weak<LPLModelChooser>> openChooser;

// Unscaled height of the breadcrumb's row and of each row of buttons.
constexpr double Band = 110;

// Here the projects come from the device's own storage instead of the server, and there is no
// offer to load a file when none are found.
bool isSingleModuleOnMobile() {
    return Config::IS_STANDALONE_APP() && System::isMobile();
}

} // namespace

Ref<ModelChooserPromise> LPLModelChooser::show() {
    if (*customChooser) {
        const auto promise = make<ModelChooserPromise>();
        (*customChooser)(promise);
        return promise;
    }
    // A second call while the dialog is open gets the same promise, so the slots of both callers
    // hang on one outcome.
    if (const auto open = current())
        return open->_promise;
    const auto* module = ILPLModule::running();
    const auto* taxonomy = module ? module->taxonomyModel() : nullptr;
    if (!taxonomy || !taxonomy->rootNode() || taxonomy->rootNode()->children().empty())
        return nullptr;
    const auto top = as<TaxonomyNode>(taxonomy->rootNode()->children().front());
    if (!top)
        return nullptr;
    const auto chooser = make<LPLModelChooser>(top);
    openChooser = chooser;
    // The qualified name is needed: the static `show` of this class hides the inherited one.
    chooser->Modal::show(true);
    // Once the dialog stands, and unless the keyboard has already gone in with it.
    chooser->after(0ms, [chooser = chooser.get()] { chooser->takeKeys(); });
    return chooser->_promise;
}

void LPLModelChooser::close() {
    if (const auto open = current())
        open->closeWithNotification();
}

Ref<LPLModelChooser> LPLModelChooser::current() {
    const auto open = openChooser.get().lock();
    return open && !open->isClosed() ? open : nullptr;
}

// Works from the leaves up. A group's data becomes the list of its children's items, a leaf's the
// node itself, from which `onModel` later takes the model. A node whose children are all of
// another type counts as a leaf.
Ref<ListItem> LPLModelChooser::buildItems(const TaxonomyNode& node) {
    const auto item = make<ListItem>(node.name());
    item->texture = node.thumbnail;
    std::vector<Value> children;
    for (const auto& child : node.children())
        if (const auto taxon = as<TaxonomyNode>(child))
            children.emplace_back(buildItems(*taxon));
    item->hasChildren = !children.empty();
    item->data = item->hasChildren ? Value::list(std::move(children)) : Value(ref(const_cast<TaxonomyNode*>(&node)));
    return item;
}

LPLModelChooser::LPLModelChooser(Ref<TaxonomyNode> top) : _top(std::move(top)) {
    _topItem = buildItems(*_top);
    // `registerPages` gives ids only to the items on its pages, and the top item is on none. With
    // this id its breadcrumb entry leads back to the first page.
    _topItem->guid = LPLListViews::MAIN;
}

void LPLModelChooser::build() {
    const double u = uiScale();
    setSpeech(term("lpl::CHOOSER"));
    paddingVertical = 34 * u;
    _line = content->addChild(make<display::Quad>(10, 2 * u, 0x999999));

    const auto size = LPLListViews::listProperties();
    _views = content->addChild(make<LPLListViews>(size.width, size.height));
    _views->on(LPLListViews::ON_SELECTED_GROUP, this, &LPLModelChooser::onGroup);
    _views->on(LPLListViews::ON_SELECTED_MODEL, this, &LPLModelChooser::onModel);
    ListItems firstPage;
    for (const auto& child : _topItem->data.items())
        if (const auto item = child.asObject<ListItem>())
            firstPage.push_back(item);
    // Shows the first page without raising ON_SELECTED_GROUP, so the breadcrumb does not hear of
    // it and gets its first entry by hand further down.
    _views->setListItems(firstPage, _topItem->label);

    _projects = content->addChild(make<FilesTileList>(Callback<Ref<ProjectFile>>(this, &LPLModelChooser::openProject),
                                                      false, chooser::TileGap, chooser::TileSize));
    _projects->setVisible(false);
    _projects->setSpeech(Word::PROJECTS());

    _breadcrumb = content->addChild(make<LPLBreadcrumb>());
    _breadcrumb->on(LPLBreadcrumb::ON_SELECTED, this, &LPLModelChooser::onBreadcrumb);
    _cancel = content->addChild(
        chooser::makeButton<SmallRedButton>(Word::CANCEL(), {this, &LPLModelChooser::onCancelButton}));
    _localFile = content->addChild(
        chooser::makeButton<SmallYellowButton>(Word::OPEN_LOCAL_FILE(), {this, &LPLModelChooser::openLocalFile}));
    _toggle = content->addChild(
        chooser::makeButton<SmallYellowButton>(Word::PROJECTS(), {this, &LPLModelChooser::toggleProjects}));
    _localFile->setVisible(!Config::IS_STANDALONE_APP() && !System::isMobile());
    _breadcrumb->addItem(_topItem);
    // Comes last because the layout uses every part made above.
    onStageResize();
}

void LPLModelChooser::takeKeys() {
    const auto manager = _focusManager.lock();
    const auto page = as<LPLListScreen>(_views->activeScreen());
    // This runs a moment after the dialog was shown: by now the user may have closed it or moved
    // the focus into it, and that focus is left alone.
    if (!manager || manager->focus() || isClosed() || !page)
        return;
    // The keys work in the first page at once; the reader's user also sees where they work.
    manager->setFocus(page->grid().get(),
                      Accessibility::SPEECH_ENABLED() ? kit::FocusCause::Keyboard : kit::FocusCause::Code);
}

void LPLModelChooser::onStageResize() {
    // Until `build` has made the parts, only the base class has anything to do.
    if (!_views)
        return Modal::onStageResize();
    const double u = uiScale(), inset = chooser::Inset * u, band = Band * u;
    const auto size = LPLListViews::listProperties();
    _views->setSize(size.width, size.height);
    _views->setPosition(inset, inset);
    _projects->setPosition(inset, inset);
    _projects->autoSize(true, 3 * band);
    // The list that is showing sets the width of the whole dialog and where the line, the
    // breadcrumb and the buttons begin.
    const DisplayObject& shown = _showsProjects ? static_cast<DisplayObject&>(*_projects) : *_views;
    const double w = shown.width(), bottom = inset + shown.height();

    _line->setWidth(w);
    _line->setPosition(inset, bottom);
    _breadcrumb->setSize(w, band);
    _breadcrumb->setPosition(inset, bottom + _line->height());

    const std::vector<Ref<SmallButton>> buttons{_cancel, _toggle, _localFile};
    double widths = 0;
    for (const auto& button : buttons) {
        // The stacked layout below stretches the buttons to the full width. Without going back to
        // their natural size, the sum would count the stretched widths and the single row would
        // not return on a wider stage.
        button->setSize(Unset, Unset);
        button->validate();
        widths += button->width();
    }
    const double top = bottom + _line->height() + band;
    double end = top + band;
    // At scale 1, buttons of 800 in all need 860: they share one row under two columns of tiles
    // (936), but are stacked under one column (488), where three bands of 110 take 330.
    if (w >= widths + 60 * u) {
        const auto centred = [&](const Ref<SmallButton>& button, double x) {
            button->setPosition(x, top + std::round((band - button->height()) / 2));
        };
        centred(_cancel, inset);
        centred(_toggle, inset + w - _toggle->width());
        centred(_localFile, _toggle->x() - 20 * u - _localFile->width());
    } else {
        double y = top;
        for (const auto& button : buttons) {
            button->setWidth(w);
            button->validate();
            button->setPosition(inset, y + std::round((band - button->height()) / 2));
            y += band;
        }
        end = y;
    }
    setFixedWidth(w + 2 * inset);
    setFixedHeight(end + paddingVertical);
    Modal::onStageResize();
}

// The views report a group only after accepting its page, so the entry can be added without
// asking.
void LPLModelChooser::onGroup(const Ref<ListItem>& item) {
    _breadcrumb->addItem(item);
    onStageResize();
}

void LPLModelChooser::onBreadcrumb(const Ref<ListItem>& item) {
    // While a page slides the views refuse, and the breadcrumb then keeps its entries. Calling
    // `showScreen` directly raises no group event, so nothing is appended on the way back.
    if (_views->showScreen(item->guid))
        _breadcrumb->backTo(item);
}

void LPLModelChooser::onModel(const Ref<ListItem>& item) {
    // A leaf's data is its taxonomy node, which holds the model weakly. If the model is gone or
    // was never set, the user is told and the dialog stays open.
    const auto node = item->data.asObject<TaxonomyNode>();
    const auto model = node ? node->lplmodel.lock() : nullptr;
    if (!model)
        return alert(term("lpl::MODEL_NOT_AVAILABLE"));
    // The slots and the listeners may drop the last reference to the dialog while this method
    // still needs it.
    const auto keep = ref(this);
    // Before closing, because `destroy` disposes the promise and its slots with it.
    _promise->dispatchOnSelectedFile();
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_LPL_CHOOSER_SELECT, model);
    closeWithNotification();
    trackView(model->id());
}

void LPLModelChooser::onCancelButton() {
    const auto keep = ref(this);
    _promise->dispatchOnCancel();
    closeWithNotification();
    goBackWithoutModel();
}

void LPLModelChooser::onEscapeKey() {
    const auto keep = ref(this);
    closeWithNotification();
    // As Cancel does: leaving the module is right only when there is no model to go back to.
    goBackWithoutModel();
}

// With a model loaded the user returns to it, so the screen stays. Without a running module
// nothing happens either.
void LPLModelChooser::goBackWithoutModel() {
    const auto* module = ILPLModule::running();
    if (module && !module->currentLPL())
        ScreenManager::getInstance().goBack();
}

void LPLModelChooser::toggleProjects() {
    if (_showsProjects)
        return showModels();
    // Set before the request: on a device `showProjects` runs inside `requestProjects`, and its
    // layout already reads this flag.
    _showsProjects = true;
    _toggle->setLabel(term("SELECT_MODEL").toUpper());
    // Offline nothing is asked for and the flag stays false, so a later switch to the projects
    // tries again.
    if (NetworkMonitor::available() && !_projectsLoaded)
        requestProjects();
    _projects->setVisible(true);
    _views->setVisible(false);
    _breadcrumb->setVisible(false);
    onStageResize();
}

// Serves the toggle button and also the way back from the messages about missing projects.
void LPLModelChooser::showModels() {
    _showsProjects = false;
    _toggle->setLabel(Word::PROJECTS().toUpper());
    _projects->setVisible(false);
    _projects->setSpeech(Word::PROJECTS());
    _views->setVisible(true);
    _breadcrumb->setVisible(true);
    onStageResize();
    // `showProjects` hides the whole dialog when there are no projects; this brings it back.
    setVisible(true);
}

void LPLModelChooser::requestProjects() {
    const auto running = moduleCatalog().running;
    // The device's own files are at hand: there is nothing to wait for.
    if (isSingleModuleOnMobile())
        return showProjects(LocalStorageFileHandler::getProjectFiles(running ? running->extension : QString()));
    const int fileType = running ? running->fileTypeId : 0;
    _request = make<CMDGetFiles>("", fileType, "DESC", false, Pagination(), fileType,
                                 Callback<ProjectFiles>(this, &LPLModelChooser::showProjects),
                                 ErrorHandler(this, &LPLModelChooser::failRequest));
    // Offline the command has told the user already.
    _request->onOffline = {this, [this] {
                               endRequest();
                               closeQuietly();
                           }};
    // Must come before `execute`: a command that ends inside that call hides the overlay through
    // `endRequest`, and showing it afterwards would leave it up.
    BusyIndicator::show(false);
    // The extra reference keeps the command alive during the call, since a callback may clear
    // `_request` through `endRequest`.
    ref(_request.get())->execute();
}

/// The overlay put up for the projects takes every touch: it goes however the request ends.
void LPLModelChooser::endRequest() {
    // With no request under way the overlay is left alone, as it may belong to `openLocalFile`.
    // This also makes a second call harmless, such as the one from `destroy`.
    if (!_request)
        return;
    disposeAndClear(_request);
    BusyIndicator::hide();
}

void LPLModelChooser::showProjects(const ProjectFiles& files) {
    endRequest();
    _projectsLoaded = true;
    if (!files.empty()) {
        _projects->setFiles(files);
        return onStageResize();
    }
    // Hidden rather than closed while the message is up, so that `back` can return to the models.
    setVisible(false);
    // An empty answer does not count as loaded: the next switch to the projects asks again.
    _projectsLoaded = false;
    const Callback<> back(this, &LPLModelChooser::showModels);
    if (isSingleModuleOnMobile())
        return alert(term("NO_FILES_AVAILABLE"), back);
    // Loading a file closes the dialog quietly; `back`, handed over as the last callback, shows
    // the models again instead.
    const Callback<> loadLocally(this, [this, back] {
        ProjectHandler::loadLocalProject(nullptr, {this, &LPLModelChooser::closeQuietly},
                                         {this, &LPLModelChooser::closeQuietly}, back);
    });
    confirm(Message::NO_FILES_AVAILABLE__SHOULD_LOAD_LOCALLY(), loadLocally, back, {}, Word::YES(), Word::NO());
}

void LPLModelChooser::failRequest(const QString& message) {
    // The overlay must not stay up behind the alert.
    endRequest();
    closeQuietly();
    alert(message);
}

// Closes with the notification but runs neither slot of the promise, since no model was chosen and
// nothing was cancelled.
void LPLModelChooser::openProject(const Ref<ProjectFile>& file) {
    closeWithNotification();
    if (file->isLocalFile)
        ProjectHandler::openFile(file->nativePath());
    else
        ProjectHandler::loadProject(file);
}

void LPLModelChooser::openLocalFile() {
    BusyIndicator::show();
    // Passed for both of the first two callbacks, so either one takes the overlay down and closes
    // the dialog. The cancelled callback only takes the overlay down, and the dialog stays open.
    const Callback<> done(this, [this] {
        BusyIndicator::hide();
        closeQuietly();
    });
    const Callback<> cancelled = &BusyIndicator::hide;
    if (Config::IS_DESKTOP_ONLINE_OR_OFFLINE_VERSION())
        ProjectHandler::loadLocalProject(nullptr, done, done, cancelled);
    else
        LocalStorageFileHandler::browseFiles(done, done, cancelled);
}

void LPLModelChooser::closeWithNotification() {
    // Several paths may end here for one dialog; this check keeps the close notification from
    // going out twice.
    if (isClosed())
        return;
    Modal::close();
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_LPL_CHOOSER_CLOSE);
}

// For endings that post no close notification: a local file loaded, a failed request, or no
// network.
void LPLModelChooser::closeQuietly() {
    if (!isClosed())
        Modal::close();
}

void LPLModelChooser::destroy() {
    // The projects asked for shall not come.
    endRequest();
    _promise->dispose();
    *customChooser = nullptr;
    // Another chooser may have been registered in the meantime, and its entry must stay.
    if (openChooser.get().lock().get() == this)
        openChooser = Weak<LPLModelChooser>();
    // Parts are null when the dialog goes before `build` has run. Handlers bound to this dialog
    // are removed before each part is disposed, so that disposing it cannot call back into a
    // dialog being taken apart.
    for (const auto& part : std::initializer_list<Ref<display::DisplayObject>>{_views, _breadcrumb, _cancel, _projects})
        if (part) {
            part->offAll(this);
            part->dispose();
        }
    _topItem = nullptr;
    _top = nullptr;
}

} // namespace lm::lessons
