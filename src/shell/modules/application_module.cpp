/*
 * Brings a module up in two stages and takes it down in one. `construct()` makes the containers,
 * an empty project and the camera set-up and registers the listeners; `setOwner()` later runs the
 * initializers, and their three outcomes all lead to `postInit()`. `setAppInfo()` has to come
 * before `setOwner()`, which reads the module's name. The save paths here meet in `runSaveFlow()`,
 * which hands the project to the shell's hook. `onDispose()` undoes the set-up and clears the
 * shared pointers to the running module.
 */
#include "shell/modules/application_module.h"

#include "controls/widgets/serializeable_sprite.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "model/events/shell_events.h"
#include "model/monitoring/tracking.h"
#include "model/records/project_file.h"
#include "platform/codec/amf3.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/display/texture/texture_atlas.h"
#include "services/lang/term.h"
#include "shell/help/help_html.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_commands.h"
#include "shell/modules/module_initializer_handler.h"
#include "shell/modules/view_3d_mouse_handler.h"
#include "shell/navigation/application_screen.h"
#include "shell/navigation/screen_manager.h"
#include "shell/panels.h"
#include "viewmanager/view_3d_manager.h"

/// A module's life and its project. Its input is in application_module_input.cpp, and the HTML panel, the content
/// viewport and the recorder are in application_module_panels.cpp.

namespace lm {
namespace {

using Self = ApplicationModule;

// `setEmbeddedAssets()` adds the atlas under this key and `releaseViews()` removes it by the same
// key. The key is the same for every module, so an atlas must be gone before the next module adds
// its own.
const QString EmbeddedAtlas = QStringLiteral("$moduleAssets$");

// Weak, so this entry does not keep a module alive. `construct()` sets it and `onDispose()` clears
// it.
Global<Weak<ApplicationModule>> running;

void logErrors(const QStringList& errors) {
    for (const QString& message : errors)
        Log::error("ApplicationModule.initializers", message);
}

} // namespace

ApplicationModule* ApplicationModule::instance() {
    return running.get().get();
}

ApplicationModule::ApplicationModule() = default;
ApplicationModule::~ApplicationModule() = default;

// The order matters: `resetCamera()` and `updateMainContentViewPort()` can reach a module's
// overrides, so the containers, the project, the view and the layer must exist by then.
void ApplicationModule::construct() {
    EventDispatcher::construct();
    if (!Deep3DView::instance())
        throw Error("ApplicationModule: the shell has not started.");
    createContainers();
    initProjectFile();
    // Set before the overridable calls below, so that code they reach can already use
    // `instance()`.
    running = this;
    CameraHooks::current = this;
    view = ref(Deep3DView::instance());
    // `cameraController()` returns null until this layer is set, and the lines below use its
    // result unchecked.
    viewLayer = View3DManager::rootLayer();
    initClickHandler();
    cameraController()->reset(true);
    cameraController()->setAutoPan(0);
    listenToShell();
    view->resetAndEnable();
    resetCamera();
    updateMainContentViewPort();
    _moduleProperties = ApplicationScreen::getModuleProperties();
}

void ApplicationModule::createContainers() {
    // Unlike the other three containers, this one is always made anew; what a constructor supplied
    // for those is kept.
    serializeableSprite = make<SerializeableSprite>();
    if (!_labelsContainer)
        _labelsContainer = make<display::Sprite>();
    if (!ui)
        ui = make<MainModuleUI>();
    if (!_uiContainers)
        _uiContainers = make<UIContainers>();
    _uiContainers->setMainContainer(ui);
    ApplicationScreen::SerializeableContainer = serializeableSprite;
    ApplicationScreen::AppLabelsContainer = _labelsContainer;
    ApplicationScreen::AppUIInterfaceContainer = _uiContainers;
}

// Also called by `runSaveFlow()`, where it replaces a project that the logged-in user does not
// own.
void ApplicationModule::initProjectFile() {
    _projectFile = make<ProjectFile>();
    _projectFile->setLoggedUserAsAuthor();
}

void ApplicationModule::initClickHandler() {
    clickHandler = make<View3DMouseHandler>(*view);
    clickHandler->onClickHandler = {this, &Self::on3DLeftMouseButtonClick};
    clickHandler->onDoubleClickHandler = {this, &Self::on3DLeftMouseButtonDoubleClick};
    clickHandler->onLeftDownHandler = {this, &Self::on3DLeftMouseButtonDown};
    clickHandler->onLeftUpHandler = {this, &Self::on3DLeftMouseButtonUp};
    clickHandler->onRightClickHandler = {this, &Self::on3DRightMouseButtonClick};
    clickHandler->onRightDownHandler = {this, &Self::on3DRightMouseButtonDown};
    clickHandler->onRightUpHandler = {this, &Self::on3DRightMouseButtonUp};
}

void ApplicationModule::listenToShell() {
    // The loaded project may be an existing file where the earlier one was not, so the save button
    // is checked again.
    on(ProjectEvent::LOADED, this, [this] {
        checkSaveButton();
        onLoadedProject();
    });
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, [this](const display::KeyboardEvent& event) {
        if (!Modal::isProgramLocked())
            onKeyEvent(event);
    });
    // Not held back by a locked program, unlike the key-down above: a modifier released while a
    // dialog is open must still leave `keyModifier`.
    nativeStage().on(display::KeyboardEvent::KEY_UP, this, &Self::onKeyUp);
    HelpHTML::getInstance().on(HelpModusEvent::START, this, &Self::onHelpModusStart);
    HelpHTML::getInstance().on(HelpModusEvent::END, this, &Self::onHelpModusEnd);
    if (LumetraTabBar* bar = LumetraTabBar::getInstance()) {
        bar->on(LumetraTabBar::BUTTON_CLICK, this, [this](const QString& button) {
            if (button == "goBack" && _recorder)
                _recorder->pauseRecord();
        });
    }
}

// Made on first use, so a module's constructor can add initializers before `construct()` runs, and
// `setOwner()` has a handler to start even when none were added.
ModuleInitializerHandler& ApplicationModule::initializersHandler() {
    if (!_initializers)
        _initializers = make<ModuleInitializerHandler>();
    return *_initializers;
}

void ApplicationModule::addInitializer(Ref<ModuleInitializer> initializer) {
    initializersHandler().addInitializer(std::move(initializer));
}

void ApplicationModule::setOwner(ApplicationScreen& screen) {
    // Ties the module's end to its screen: when the screen runs this function, the module disposes
    // itself.
    screen.postDestroyFunction = {this, &Object::dispose};
    if (ISidebar::instance) {
        display::DisplayObject& sidebar = ISidebar::instance->view();
        sidebar.on(SidebarEvent::OPEN, this, &Self::onSidebarOpen);
        sidebar.on(SidebarEvent::CLOSE, this, &Self::onSidebarClose);
        sidebar.on(SidebarEvent::RECORD, this, &Self::startRecordModus);
    }
    NotificationCenter::addEventListener(NotificationCenter::START_ANIMATION_RECORDING, this, &Self::startRecordModus);
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENING_DRAWING_TOOLS, this,
                                         &Self::onOpeningDrawingTools);
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSING_DRAWING_TOOLS, this,
                                         &Self::onClosingDrawingTools);
    Lumetra::setWindowTitle("Lumetras : " + _appInfo->name);
    View3DManager::enable();

    // The temporary reference holds the handler until the statement ends, even if a callback
    // disposes the module and so clears `_initializers`.
    ref(&initializersHandler())
        ->start()
        .onComplete({this, &Self::postInit})
        .onCompleteWithError({this,
                              [this](const QStringList& errors) {
                                  // Errors without a cancellation do not stop the module: they are
                                  // logged and it starts as usual.
                                  logErrors(errors);
                                  postInit();
                              }})
        .onCancelWithError({this, &Self::onCanceledInitialization});
}

void ApplicationModule::postInit() {
    init();
    onInitialized();
    // Comes after `init()`, which may have set another project file.
    checkSaveButton();
    // The timer belongs to the module, so leaving within this second does not enable the button
    // afterwards.
    after(1000ms, [this] { enableBackButton(true); });
    trackView();
}

void ApplicationModule::onCanceledInitialization(const QStringList& errors) {
    logErrors(errors);
    // `init` may well fail without what the initializers were to provide.
    guarded([this] { postInit(); });
    // If `init()` throws, the rest of `postInit()` is skipped, `onInitialized()` included, so the
    // indicator is hidden here as well.
    BusyIndicator::hide();
    Modal::alert(term("MODULE_INIT_ERROR"), [] { ScreenManager::getInstance().goBack(); });
}

void ApplicationModule::onInitialized() {
    BusyIndicator::hide();
}

void ApplicationModule::onLoadedProject() {
    BusyIndicator::hide();
}

void ApplicationModule::checkSaveButton() {
    if (!ISidebar::instance || !_appInfo)
        return;
    // A player can save only over an existing file; for any other file type the button is enabled,
    // whatever the project.
    const bool isPlayer = _appInfo->fileTypeId == AppsHandler::PLAYER_ID();
    ISidebar::instance->setIsSaveButtonEnabled(!isPlayer || (_projectFile && _projectFile->isExistentFile()));
}

void ApplicationModule::setAppInfo(Ref<ModuleInfo> info) {
    _appInfo = std::move(info);
    if (!_appInfo || !_projectFile)
        return;
    _projectFile->fileTypeId = _appInfo->fileTypeId;
    // An origin of 0 counts as unset and is filled once. With type 7 and origin 0 both become 7; a
    // later info of type 9 changes the type to 9 and leaves the origin at 7.
    if (_projectFile->originId == 0)
        _projectFile->originId = _appInfo->fileTypeId;
}

bool ApplicationModule::offersSave() const {
    if (isRecording() || !_projectFile || !_projectFile->loggedUserIsOwner() || !_appInfo)
        return false;
    if (_appInfo->fileTypeId == AppsHandler::PLAYER_ID())
        return _projectFile->allowSaving() && _projectFile->isExistentFile();
    return !_projectFile->isTemplate && _appInfo->createsProjects;
}

bool ApplicationModule::isProjectEditable() const {
    return _projectFile && _projectFile->isEditable;
}

// The result of `runSaveFlow()` is dropped, so a refusal shows its alert and calls neither
// handler.
void ApplicationModule::saveProject(Callback<> saveHandler, Callback<> saveErrorHandler) {
    if (_appInfo && _appInfo->createsProjects && needsSaveBeforeExit())
        runSaveFlow(false, {.saved = std::move(saveHandler), .failed = std::move(saveErrorHandler)});
}

// False means a refusal that nobody has reported yet. Without a save hook, `runSaveFlow()` calls
// `failed` itself and returns true, so the failure is reported once in both cases.
void ApplicationModule::internal_saveBeforeExit(const SaveOutcome& outcome) {
    if (!runSaveFlow(true, outcome))
        outcome.failed();
}

bool ApplicationModule::runSaveFlow(bool overwrite, const SaveOutcome& outcome) {
    // Must precede the replacement below: a new project file would answer for itself and hide that
    // the opened one may not be saved.
    if (_projectFile && !_projectFile->allowSaving()) {
        Modal::alert(term("FILE_IS_NOT_EDITABLE"));
        return false;
    }
    if (!_projectFile || !_projectFile->loggedUserIsOwner())
        initProjectFile();
    if (shellHooks().saveProject)
        shellHooks().saveProject(_projectFile, overwrite, outcome);
    else
        outcome.failed();
    return true;
}

void ApplicationModule::notifySave(const EventType<>& eventType) {
    // While a recorder exists, a save does not mark the module's own work as saved; listeners
    // still get the event.
    if (!_recorder)
        markAsSaved();
    dispatch(eventType);
}

// The base version encodes one fixed entry and nothing of the module's state, so a module with
// something to restore must override it.
Ref<SerializedObject> ApplicationModule::serialize() {
    const auto state = make<SerializedObject>();
    state->data = codec::encodeAmf3(Value::map({{"text", "ein test"}}));
    return state;
}

void ApplicationModule::exit() {
    make<CMDExitApplicationModule>()->execute();
}

void ApplicationModule::destroy() {
    throw NotImplementedError("Please override the ApplicationModule::destroy() method to do cleanup works.");
}

void ApplicationModule::restart() {
    throw Error("Please override the method ApplicationModule.restart() without calling the super method!");
}

// `notifySave()` calls this before it dispatches, so an override that throws also keeps the event
// from its listeners.
void ApplicationModule::markAsSaved() {
    throw Error("Please override the method ApplicationModule::markAsSaved(). But don't call the super method inside, "
                "to avoid this error.");
}

QRectF ApplicationModule::getWorldBounds() const {
    throw DeprecatedError("Por favor, tirar a chamada getWorldBounds()!");
}

TextureManager& ApplicationModule::textureManager() {
    if (!_textureManager)
        _textureManager = make<TextureManager>();
    return *_textureManager;
}

void ApplicationModule::setEmbeddedAssets(const QImage& image, const QByteArray& atlasXml, double scale) {
    if (_hasEmbeddedAssets)
        throw Error("Embedded texture assets already defined. You can define it only once.");
    const auto texture = display::Texture::fromImage(image, valueOr(scale, textureScale()));
    assets().addTextureAtlas(EmbeddedAtlas, make<display::TextureAtlas>(texture, atlasXml));
    // Set last, because `releaseViews()` takes it as proof that the atlas was added; a failure
    // above leaves it false.
    _hasEmbeddedAssets = true;
}

void ApplicationModule::enableBackButton(bool enable) {
    if (LumetraTabBar* bar = LumetraTabBar::getInstance())
        bar->enableBackButton(enable);
}

void ApplicationModule::onDispose() {
    Lumetra::resetWindowTitle();
    disposeAndClear(_initializers);
    // A module that ends in record mode would otherwise leave the menu buttons disabled for the
    // next one.
    if (LumetraTabBar* bar = LumetraTabBar::getInstance(); bar && _isInRecordModus)
        bar->setEnableMenuButtons(true);
    disposeAndClear(_recorder);
    _isRecording = false;
    // Dropped without being called: an exit still waiting for the recorder does not go on after
    // disposal.
    _exitCallback = nullptr;
    releaseViews();

    // Cleared only after `releaseViews()`, whose `destroyHtmlPanel()` may be overridden and may
    // still need `instance()`.
    running = nullptr;
    CameraHooks::current = nullptr;
    initParams = std::nullopt;
    _appInfo = nullptr;
    _projectFile = nullptr;
    type = nullptr;
    EventDispatcher::onDispose();
}

void ApplicationModule::releaseViews() {
    View3DManager::disable();
    destroyHtmlPanel();
    disposeAndClear(_labelsContainer);
    disposeAndClear(ui);
    disposeAndClear(_uiContainers);
    // A recording may outlive the module, and keeps this layer.
    if (const auto recorded = std::exchange(serializeableSprite, nullptr))
        recorded->removeFromParent();
    disposeAndClear(_textureManager);
    if (_hasEmbeddedAssets)
        assets().removeTextureAtlas(EmbeddedAtlas);
    // The handler was built on `*view`, so it goes before the view is let go.
    disposeAndClear(clickHandler);
    viewLayer = nullptr;
    // The view is the shell's shared instance, so it is disabled and its offsets are reset, but it
    // is not disposed.
    if (const auto mainView = std::exchange(view, nullptr)) {
        mainView->disable();
        mainView->resetOffsets();
    }
}

} // namespace lm
