/*
 * Brings the shell up once its sprite is on the stage: listeners and services first, then a queue
 * of start-up steps in which the end of one step starts the next, until the queue is empty and the
 * first screen is set. Progress is worked out from the count of finished steps, so the queue has
 * to be complete before the first one starts. Afterwards the same object handles uncaught errors,
 * warns about storage that takes no files, and decides what happens when the window is asked to
 * close.
 */
#include "shell/lumetra.h"

#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/points_pool.h"
#include "foundation/util/log.h"
#include "foundation/util/stage_util.h"
#include "foundation/util/system.h"
#include "foundation/util/tools.h"
#include "input/keys/softkeyboard_handler.h"
#include "input/speech/text_to_speech.h"
#include "input/touch/mouse_cursor.h"
#include "model/config/config.h"
#include "model/monitoring/activity_monitor.h"
#include "model/monitoring/network_monitor.h"
#include "model/monitoring/tracking.h"
#include "platform/core/frames.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/storage_faults.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/kiln_zephyr_wrappers/main_window.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"
#include "services/lang/term.h"
#include "shell/hooks.h"
#include "shell/modules/application_module.h"
#include "shell/modules/module_commands.h"
#include "shell/navigation/screen_manager.h"
#include "shell/stage/gpu_stage_handler.h"
#include "shell/stage/lumetra_root.h"
#include "shell/startup/app_initializers.h"

namespace lm {
namespace {

using Tables = std::vector<Ref<TableLog>>;

const QString ApplicationName = QStringLiteral("Lumetras");

/// Gives the tables one width, and lets the bottom line of each serve as the top line of the next.
void stack(const Tables& tables) {
    int width = 0;
    // The widest table must be known before any is padded: tables 40, 60 and 50 wide all get a
    // minimum of 60.
    for (const auto& table : tables)
        width = std::max(width, table->totalWidth());
    for (const auto& table : tables) {
        if (table != tables.front())
            table->style.charTitleTopBorder = "";
        table->minimumWidth = width;
    }
}

void saveInformation(const Tables& tables) {
    for (const auto& table : tables) {
        table->resetStyles();
        table->minimumWidth = 10;
    }
    // Has to follow the reset, which would otherwise undo the common width that is set here.
    stack(tables);
    QString text;
    for (const auto& table : tables)
        text += '\n' + table->toString();
    FileHandler::writeTextFile(text, FileHandler::applicationStorageDirectory("inf.txt"));
}

/// Why the storage folder takes no files, or nothing when it does. The probe has a block's worth of bytes, since a full
/// disk still has room for an empty file.
QString storageProblem() {
    const QString probe = runtime::storagePath(".probe");
    try {
        runtime::writeFile(probe, QByteArray(4096, '\0'));
    } catch (const Error& error) {
        return error.message();
    }
    runtime::tryRemovePath(probe);
    return {};
}

} // namespace

void Lumetra::construct() {
    Sprite::construct();
    // Only the first arrival on the stage counts; a second one would register the listeners and
    // run the whole chain again.
    once(ADDED_TO_STAGE, this, &Lumetra::onAddedToStage);
}

void Lumetra::onAddedToStage() {
    display::NativeStage* nativeStage = &stage()->nativeStage();
    // Set before the rest, since `listenToSwitches()`, the window listeners below and the later
    // progress reports all go through `STAGE`.
    STAGE = nativeStage;
    StageUtil::STAGE = nativeStage;
    frames().setRate(30);
    FileHandler::APP_ID = "lumetras_base";
    FileHandler::log = [](const QString& source, const QString& message) { Log::error(source, message); };

    listenToSwitches();
    // A switch to or from full screen is passed on as a resize, so code that lays itself out on a
    // resize needs no second listener.
    STAGE->window().on(runtime::Window::FULL_SCREEN, this, [] { STAGE->dispatch(display::Stage::RESIZE); });
    STAGE->window().on(runtime::Window::CLOSING, this, &Lumetra::onClosing);
    problems().on(Problems::UNCAUGHT_ERROR, this, &Lumetra::onUncaughtError);
    // `_debug()` drops its lines until this is set, so it has to come before the first of them.
    _isDebugging = true;

    _debug("Init the point pool...");
    PointsPool::init();
    _debug("Init the mouse cursors...");
    MouseCursor::init();
    _debug("Init the soft keyboard handler...");
    SoftkeyboardHandler::getInstance().init();

    // On a tablet the rest of the start-up comes a second after this method has returned;
    // elsewhere it begins within this very call.
    if (MobileUtil::isTablet())
        after(1000ms, &Lumetra::delayedInit);
    else
        delayedInit();
}

// Turns events into flags that the static getters read, so other code can ask for the state
// without having heard the event. GPU readiness goes into the shared shell state and is listened
// for once, as nothing here takes it back.
void Lumetra::listenToSwitches() {
    STAGE->on(LumetrasEvent::CAN_BE_INVOKED_BY_EXTERNAL_FILES, this, [this] { _acceptsExternalFiles = true; });
    STAGE->on(LumetrasEvent::CANNOT_BE_INVOKED_BY_EXTERNAL_FILES, this, [this] { _acceptsExternalFiles = false; });
    STAGE->once(LumetrasEvent::ON_LUMETRAS_ROOT_READY, this, [] { shellState().isGpuStageReady = true; });
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_START, this,
                                         [this] { _isSlideShowModus = true; });
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_END, this,
                                         [this] { _isSlideShowModus = false; });
}

void Lumetra::delayedInit() {
    ApplicationInvokation::init();
    KILN_ZEPHYR_WRAPPERS_INFO::STAGE = *STAGE;
    KILN_ZEPHYR_WRAPPERS_INFO::USE_NATIVE_WEB_RENDERER = false;
    if (!MobileUtil::isTablet())
        MainWindow::setTitle(ApplicationName);

    // A kill between writing a file beside its old self and the rename leaves the written one behind for good.
    QStringList written{runtime::storagePath(), runtime::storagePath("settings"),
                        FileHandler::applicationStorageDirectory()};
    // The paths can coincide, and a folder need not be swept twice.
    written.removeDuplicates();
    for (const QString& folder : written)
        runtime::removeInterruptedWrites(folder);
    // Only kept and logged for now, and the start-up goes on regardless. The user is told in
    // `tellOfStorageFaults()`, once a dialog can show.
    _storageProblem = storageProblem();
    if (!_storageProblem.isEmpty())
        Log::error("Lumetra.delayedInit()", "Nothing can be saved: " + _storageProblem);
    Config::init();
    const auto installation = make<TableLog>(Config::installationTable());
    addInitLogTable(installation);
    addInfoLogTable(installation);

    NetworkMonitor::start();
    LumetrasNetworkMonitor::start();
    ActivityMonitor::start();
    if (!MobileUtil::isTablet())
        Config::restoreWindowPosition();

    assembleChain();
    startNextStep();
}

void Lumetra::addInitializer(Ref<AppInitializer> step) {
    // Post steps wait in a list of their own, because `assembleChain()` has yet to append the
    // built-in steps that go before them. Within each list the order of adding is kept.
    if (as<PostAppInitializer>(step))
        getInstance()._postSteps.push_back(std::move(step));
    else
        getInstance()._steps.push_back(std::move(step));
}

// Puts three built-in steps in front of the added ones and four behind them, then the post steps.
// With two added steps and one post step the queue holds 3 + 2 + 4 + 1 = 10.
void Lumetra::assembleChain() {
    _steps.insert(_steps.begin(), {make<ClassesAndClassAliases>(), make<FilesInitializer>(), make<LanguagesLoader>()});
    _steps.insert(_steps.end(), {make<GpuStageInitializer>(), make<AccessibilityInitializer>(),
                                 make<VirtualMouseInitializer>(), make<HelpInitializer>()});
    std::ranges::copy(std::exchange(_postSteps, {}), std::back_inserter(_steps));
    // Fixed here because `startNextStep()` takes steps off the queue, while `reportProgress()`
    // needs the full count to divide by. The built-in steps alone make it 7, so it is not zero.
    _totalSteps = static_cast<int>(_steps.size());
}

void Lumetra::startNextStep() {
    if (_steps.empty())
        return onAppReady();
    // A step that ended inside `init()` can call its slot while the slot is being registered
    // below. `finishStep()` then clears the member, and may start further steps, before this chain
    // of calls is through; the local reference keeps the step's object until then.
    const auto step = _runningStep = _steps.front();
    _steps.pop_front();
    // The name is copied out now, as the cancel handler disposes of the step before it logs.
    const QString prefix = step->name() + ' ';
    step->start()
        .onProgress({this, &Lumetra::reportProgress})
        .onComplete({this, &Lumetra::finishStep})
        .onCompleteWithError({this,
                              [this, prefix](const QString& message) {
                                  Log::error("Lumetra.onAppInitCompleteWithError()", prefix + message);
                                  // A failed step counts as finished, so the total progress can
                                  // still reach 1.
                                  finishStep();
                              }})
        .onCancelWithError({this, [this, prefix](const QString& message) {
                                disposeAndClear(_runningStep);
                                TextToSpeech::cancelLatestSpeech();
                                // A report to the service would not get out before the end.
                                Log::error("Lumetra.onAppInitCancelWithError()", prefix + message, true);
                                runtime::Application::exit(EXIT_FAILURE);
                            }});
}

void Lumetra::finishStep() {
    // The finished step is let go of before `startNextStep()` puts the next one in the same
    // member. The count goes up before the report, so that the report already includes this step.
    disposeAndClear(_runningStep);
    ++_finishedSteps;
    reportProgress(0);
    startNextStep();
}

void Lumetra::reportProgress(double ofStep) {
    // With 3 of 10 steps finished and the running one half done, this sends (3 + 0.5) / 10 = 0.35.
    STAGE->dispatch(ProgressEvent::PROGRESS, (_finishedSteps + ofStep) / _totalSteps);
}

void Lumetra::onAppReady() {
    ScreenManager::setFirstScreen();
    tellOfStorageFaults();
    trackAction("open-lumetras-" + Config::VERSION);
    // Listeners hear of the end of the start-up a second after the first screen was set, not at
    // that moment.
    after(1000ms, [] { STAGE->dispatch(ON_APP_INIT); });
}

// Said once a run, after the start, when the first dialog can show; a write that fails later is told when it happens.
void Lumetra::tellOfStorageFaults() {
    runtime::StorageFaults& faults = runtime::storageFaults();
    if (!faults.setAside().isEmpty())
        Modal::alert(term("STORAGE_FILES_SET_ASIDE_$", faults.setAside().join(", ")));
    if (!_storageProblem.isEmpty() || !faults.writeFailures().isEmpty())
        tellStorageIsNotWritable();
    // Failures up to now were read from the record above; this listener takes the later ones.
    faults.on(runtime::StorageFaults::WRITE_FAILED, this, [this] { tellStorageIsNotWritable(); });
}

void Lumetra::tellStorageIsNotWritable() {
    // The flag is raised by the same expression that tests it, so ten failed writes still lead to
    // one dialog, whichever path reported them.
    if (!std::exchange(_hasToldStorageIsNotWritable, true))
        Modal::alert(term("STORAGE_NOT_WRITABLE_$", runtime::storagePath()));
}

void Lumetra::onThemeInitComplete() {
    // Printing comes before `saveInformation()`, because the installation table is in both lists
    // as one object, and saving resets the styles and width that were set for the console.
    stack(_initTables);
    for (const auto& table : _initTables)
        table->print();
    saveInformation(_infoTables);
}

void Lumetra::onUncaughtError(const Error& error) {
    // Treated as one of the two ends of the start-up: the event is raised, and the error is
    // neither tracked nor shown in the debug view.
    if (error.id() == GpuStageHandler::NoGpuContextError) {
        STAGE->dispatch(NO_GPU_CONTEXT);
        return;
    }
    trackError(error.message());
    // An error can come before the root view exists; it is then tracked but not shown.
    if (LumetraRoot* root = LumetraRoot::instance())
        root->showDebugViewWithError(error.message());
}

void Lumetra::onClosing(Event& event) {
    // A save at work ends first, under its overlay: what it stores decides whether anything is left to ask about, and
    // the question would otherwise lie beneath the overlay.
    const Callback<> askAgain{this, [this] {
                                  // Cleared before the new request, which would otherwise be held
                                  // back by the same flag.
                                  _closesOnceSaved = false;
                                  STAGE->window().requestClose();
                              }};
    // The flag is tested first, so further attempts to close during one save do not hand over
    // `askAgain` a second time. Once the save has ended, the new request goes through this method
    // from the top.
    if (_closesOnceSaved || shellHooks().whenSaveEnds(askAgain)) {
        _closesOnceSaved = true;
        event.preventDefault();
        return;
    }
    const ApplicationModule* module = ApplicationModule::instance();
    // With nothing to save the event is left alone, so the window goes on closing by itself;
    // `closeAndExit()` only tidies up and does not end the process.
    if (!module || !module->needsSaveBeforeExit())
        return closeAndExit();
    // The answer comes after this method has returned, so the window has to be held open now.
    event.preventDefault();
    Modal::confirm2(term("ASK_SAVE_BEFORE_CLOSING"), term("YES").toUpper(), term("NO").toUpper(),
                    term("CANCEL").toUpper())
        ->onConfirm([] {
            // Looked up again, as the module that was running when the question was put may be
            // gone by the time of the answer.
            if (ApplicationModule* running = ApplicationModule::instance())
                running->saveProject();
        })
        .onNotConfirmed([] {
            closeAndExit();
            // The closing event was stopped above, so the process has to be ended explicitly.
            runtime::Application::exit(EXIT_SUCCESS);
        })
        .onCancel([] {}); // Without it, Escape would count as no.
}

void Lumetra::closeAndExit() {
    trackAction("close-lumetras");
    TextToSpeech::cancelLatestSpeech();
    Tools::cleanUp();
    if (!MobileUtil::isTablet())
        Config::saveWindowPosition();
}

void Lumetra::setWindowTitle(const QString& title) {
    // `delayedInit()` sets the first title directly, and so without this test for a visible
    // window.
    if (!MobileUtil::isTablet() && runtime::mainWindow().visible())
        MainWindow::setTitle(title);
}

void Lumetra::resetWindowTitle() {
    setWindowTitle(ApplicationName);
}

void Lumetra::_debug(const QString& text) {
    if (getInstance()._isDebugging)
        Log::print("[Lumetras][Debug] " + text);
}

// Takes the rows by value, as the header row is cut from them. With `firstRowAsHeader`, the rows
// {Name, Size} and {a, 1} give two headers and one body row; an empty list gives a table without
// headers.
Ref<TableLog> Lumetra::createTable(Rows rows, const QString& title, bool firstRowAsHeader) {
    const auto table = make<TableLog>();
    table->title = title;
    if (firstRowAsHeader && !rows.empty()) {
        QStringList headers;
        for (const Value& cell : rows.front())
            headers << cell.toString();
        table->setHeaders(headers);
        rows.erase(rows.begin());
    }
    for (const auto& row : rows)
        table->addRow(row);
    return table;
}

void Lumetra::printTable(Rows rows, const QString& title, bool firstRowAsHeader, bool emptyLinesBeforeAndAfter) {
    createTable(std::move(rows), title, firstRowAsHeader)->print(emptyLinesBeforeAndAfter, emptyLinesBeforeAndAfter);
}

void Lumetra::addInitLogTable(Ref<TableLog> table) {
    getInstance()._initTables.push_back(std::move(table));
}

void Lumetra::addInfoLogTable(Ref<TableLog> table) {
    getInstance()._infoTables.push_back(std::move(table));
}

} // namespace lm
