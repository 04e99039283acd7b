/*
 * Changes pages in two steps: a wished change is kept in `_pending`, then the module or page on
 * screen is asked, and the change is carried out or dropped. The public ways to move meet in
 * `request`, pass through `checkExit` and end in `executePendingCommands` or
 * `destroyPendingCommands`. `_history` holds the pages that going back can reach and is updated
 * with each change. Before the root is ready, a requested change is dropped.
 */
#include "shell/navigation/screen_manager.h"

#include "controls/focus/focus_policy.h"
#include "dialogs/modals/modal.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/modules/application_module.h"
#include "shell/navigation/application_screen.h"
#include "shell/stage/gpu_stage_handler.h"
#include "shell/stage/lumetra_root.h"

namespace lm {

std::vector<Ref<ScreenData>> ScreenDataFactory::getScreenDatas() {
    if (!Config::IS_REAL_STANDALONE_APP())
        return ScreenData::standardScreens();
    const auto& own = moduleCatalog().mainModule->screenDatas;
    // A standalone app whose main module names no screens gets the application page alone.
    return own.empty() ? std::vector{ScreenData::APPLICATION()} : own;
}

void ScreenManager::init(display::NativeStage& stage, Callback<> initCallback, Callback<double> progressCallback) {
    ScreenManager& self = getInstance();
    // A second call returns here and leaves the first callback in place.
    if (std::exchange(self._isInitialized, true))
        return;
    self._initCallback = initCallback ? initCallback : Callback<>(&Lumetra::getInstance(), &Lumetra::onAppReady);
    GpuStageHandler::init(stage, {&self, &ScreenManager::onRootReady}, std::move(progressCallback));
}

void ScreenManager::onRootReady(const Ref<LumetraRoot>& root) {
    installFocusPolicy();
    kit::FocusManager::enable(*root->stage());
    _root = root;
    root->init();
    // Screens are added before the callback runs, because that may already ask for the first one.
    for (const auto& screen : ScreenDataFactory::getScreenDatas())
        root->addScreen(screen->id(), screen);
    std::exchange(_initCallback, {})();
}

void ScreenManager::setFirstScreen() {
    const bool hostsTest = UnitTesting::UNIT_TEST && !Config::IS_REAL_STANDALONE_APP();
    getInstance().setScreen(hostsTest ? ScreenData::UNIT_TEST() : Config::FIRST_SCREEN());
}

void ScreenManager::setScreen(const Ref<ScreenData>& target) {
    request(Change{target});
}

void ScreenManager::leaveScreenFor(const Ref<ScreenData>& target, Callback<> beforeChange) {
    // The last value says that the screen has agreed, so `canExit` is not asked again. A hosted
    // module is still asked, and so is the question about saving.
    request(Change{target, std::move(beforeChange), true});
}

void ScreenManager::goBack(int steps) {
    const bool isKnown = steps > 0 && steps <= std::ssize(_history);
    // With a history of A, B, C, one step leads to C and three lead to A. Zero or four steps make
    // a request without a change: the module or page is still asked, but nothing is shown.
    request(isKnown ? std::optional(Change{*(_history.end() - steps)}) : std::nullopt);
}

void ScreenManager::request(std::optional<Change> change) {
    // A newer request replaces one that still waits for its answer.
    _pending = std::move(change);
    if (ApplicationModule* module = hostedModule())
        module->requestExit({this, &ScreenManager::checkExit});
    else
        checkExit();
}

void ScreenManager::checkExit() {
    // Unsaved work comes first, even when the screen has agreed. If the page refuses, nothing more
    // happens here, and `_pending` waits until the page ends the matter itself.
    if (const ApplicationModule* module = hostedModule(); module && module->needsSaveBeforeExit())
        askToSave();
    else if (!activeScreen() || (_pending && _pending->hasScreenAgreed) || activeScreenCanExit())
        executePendingCommands();
}

// Yes saves and then leaves, no leaves without saving, and cancel stays. A save that fails or is
// cancelled also stays, so the work is not lost with the module.
void ScreenManager::askToSave() {
    const Callback<> proceed(this, &ScreenManager::executePendingCommands);
    const Callback<> stay(this, &ScreenManager::destroyPendingCommands);
    const Callback<> save(this, [this, proceed, stay] {
        if (ApplicationModule* module = hostedModule())
            module->internal_saveBeforeExit({.saved = proceed, .failed = stay, .cancelled = stay});
    });
    Modal::confirm(Message::ASK_SAVE_BEFORE_CLOSING(), save, proceed, stay, Word::YES().toUpper(), Word::NO().toUpper(),
                   Word::CANCEL().toUpper());
}

void ScreenManager::destroyPendingCommands() {
    _pending.reset();
    // The change may have been the way to another module, and to a project of that.
    if (const ApplicationModule* module = hostedModule())
        ApplicationScreen::APP_INFO = module->appInfo();
    shellHooks().dropPendingProject();
}

void ScreenManager::executePendingCommands() {
    // Taken out first, so that a request made during the change is not wiped when this one ends.
    const auto change = std::exchange(_pending, std::nullopt);
    if (!change || !_root)
        return;
    try {
        // If this throws, the screen does not change; the error is only logged.
        change->beforeChange();
        changeScreen(change->target);
    } catch (const std::exception& error) {
        Log::error("ScreenManager.executeCommand()::catch", error.what());
    }
}

void ScreenManager::changeScreen(const Ref<ScreenData>& target) {
    setUpMenuBar(*target);
    if (target->hasDefaultBackground())
        showBackground();

    const bool isApplication = target == ScreenData::APPLICATION();
    // From one module to another the page remains and only its module is replaced, so no
    // transition runs.
    if (const auto host = as<ApplicationScreen>(activeScreen()); host && isApplication) {
        // First, because a module that fails to start goes back at once.
        updateHistory(target, true);
        return host->initModule();
    }
    if (!isApplication)
        _root->tabBar()->setTooltips();
    _root->showScreen(target->id());
    updateHistory(target, false);
}

void ScreenManager::setUpMenuBar(const ScreenData& target) {
    LumetraTabBar& bar = *_root->tabBar();
    if (!target.menuItemsController)
        return bar.hide();
    // Starts from the defaults each time, so that no flag of the page before carries over.
    MainMenuItemsSettings settings = bar.defaultMenuItemsSettings();
    target.updateMenuItemsSettings(settings);
    bar.menubar().removeAllAppButtons();
    bar.updateMenuItems(settings);
    bar.show();
}

// Takes the target as the actual screen and adjusts the way back. On C with a history of A, B,
// going to D gives A, B, C, while going to B cuts the list down to A. The templates page is not
// recorded, so going back skips it.
void ScreenManager::updateHistory(const Ref<ScreenData>& target, bool replacesLatest) {
    const Ref<ScreenData> left = std::exchange(*ScreenData::actualScreen, target);
    // Everything from the visited page on is erased, which keeps the list free of loops.
    if (const auto visited = std::ranges::find(_history, target->id(), &ScreenData::id); visited != _history.end())
        _history.erase(visited, _history.end());
    else if (!replacesLatest && left && left != ScreenData::TEMPLATES())
        _history.push_back(left);
}

// Null unless the application page is on screen and has a module attached.
ApplicationModule* ScreenManager::hostedModule() const {
    // A module whose page is on its way out has had its say, and still runs only until the page has gone.
    const bool isHosting = as<ApplicationScreen>(activeScreen()) && ApplicationScreen::IS_ACTIVE();
    return isHosting ? ApplicationModule::instance() : nullptr;
}

// Null before the root is ready, and also when the screen shown is not a `LumetraScreen`.
Ref<LumetraScreen> ScreenManager::activeScreen() const {
    return _root ? as<LumetraScreen>(_root->activeScreen()) : nullptr;
}

bool ScreenManager::activeScreenCanExit(const Ref<CmdGeneric>& command) const {
    const auto screen = activeScreen();
    // False without a screen, which is why `checkExit` tests for one first.
    return screen && screen->canExit(command);
}

void ScreenManager::hideBackground(bool withTween) {
    // Does nothing before the root is ready.
    if (_root)
        _root->hideBackground(withTween);
}

void ScreenManager::showBackground() {
    if (_root)
        _root->showBackground();
}

} // namespace lm
