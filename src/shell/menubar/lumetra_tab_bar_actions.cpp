#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/monitoring/tracking.h"
#include "platform/display/stage.h"
#include "platform/kit/popups/pop_ups.h"
#include "platform/runtime/window/window.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/hooks.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/navigation/lumetra_screen.h"
#include "shell/navigation/screen_manager.h"
#include "shell/stage/deep_3d_view.h"
#include "shell/stage/lumetra_root.h"
#include "webapi/current/account_commands.h"

namespace lm {
namespace {

void track(const QString& click) {
    trackClick("menubar/click-" + click);
}

void open(const ShellHooks::Menu& menu, LMMainMenubarButton& button) {
    menu(ref(&button), {&button, [&button] { button.setIsSelected(false); }});
}

} // namespace

void LumetraTabBar::listenToButtons() {
    using Self = LumetraTabBar;
    const UIMainMenubar& bar = *_view;
    const auto listen = [this](const EventType<>& type, Button& button, Action action) {
        button.on(type, this, [=, this, &button] { onButton(button, type, action); });
    };
    listen(Button::TRIGGERED, bar.btnLumetras(), &Self::showStart);
    listen(Button::TRIGGERED, bar.btnBack(), &Self::goBack);
    listen(Button::TRIGGERED, bar.btnFileMenu(), &Self::showFileMenu);
    listen(Button::TRIGGERED, bar.btnDeveloper(), &Self::showDeveloperOverlay);
    listen(Button::TRIGGERED, bar.btnSettings(), &Self::showSettings);
    listen(Button::TRIGGERED, bar.btnSwitchBgr(), &Self::switchBackground);
    listen(Button::TRIGGERED, bar.btnTextbox(), &Self::addTextbox);
    listen(Button::TRIGGERED, bar.btnPrintscreen(), &Self::printScreen);
    listen(Button::TRIGGERED, bar.btnLogout(), &Self::askToLogOut);
    listen(Button::TRIGGERED, bar.btnResize(), &Self::toggleFullScreen);
    listen(Button::CHANGE, bar.btnBroadcast(), &Self::toggleBroadcast);
    listen(Button::CHANGE, bar.btnDraw(), &Self::toggleDrawing);
    listen(Button::CHANGE, bar.btnApps(), &Self::showApps);
    listen(Button::CHANGE, bar.btnCloud(), &Self::showFiles);
    listen(Button::CHANGE, bar.btnWall(), &Self::showWall);
}

void LumetraTabBar::onButton(Button& button, const EventName& event, Action action) {
    if (_ignoresClicks)
        return;
    if (button.isRadio())
        return onPageButton(button, action);
    if (!LumetraScreen::IS_IN_TRANSITION())
        return (this->*action)();
    // The press is ignored, so a toggle must not stay flipped. It flips between TRIGGERED and CHANGE.
    const bool wasSelected = event == Button::CHANGE ? !button.isSelected() : button.isSelected();
    after(0ms, [this, &button, wasSelected] { selectQuietly(button, wasSelected); });
}

// The newly selected button reports first, and an action that navigates makes it the page button. So when the page
// button reports that it was deselected, the change was refused.
void LumetraTabBar::onPageButton(Button& button, Action action) {
    if (button.isSelected() && !LumetraScreen::IS_IN_TRANSITION())
        (this->*action)();
    else if (_pageButton == &button)
        selectQuietly(button, true);
}

void LumetraTabBar::showStart() {
    _view->btnApps().setIsSelected(true);
}

void LumetraTabBar::goBack() {
    dispatch(BUTTON_CLICK, "goBack");
    track("back");
    ScreenManager::getInstance().goBack();
    setDrawingOpen(false);
}

void LumetraTabBar::showFileMenu() {
    open(shellHooks().openFileMenu, _view->btnFileMenu());
}

void LumetraTabBar::showApps() {
    _pageButton = &_view->btnApps();
    dispatch(BUTTON_CLICK, "showModules");
    track("modules");
    ScreenManager::getInstance().setScreen(ScreenData::APPS());
}

void LumetraTabBar::showFiles() {
    dispatch(BUTTON_CLICK, "showFiles");
    if (!NetworkMonitor::checkOrInformAboutConnection())
        return;
    _pageButton = &_view->btnCloud();
    track("file");
    ScreenManager::getInstance().setScreen(ScreenData::FILES());
}

void LumetraTabBar::showWall() {
    if (!NetworkMonitor::checkOrInformAboutConnection())
        return;
    _pageButton = &_view->btnWall();
    track("wall");
    ScreenManager::getInstance().setScreen(ScreenData::CONNECT());
    if (VirtualMouseController::VIRTUALMOUSE_ENABLED())
        VirtualMouseController::setVirtualMouseEnabled(false);
}

void LumetraTabBar::showDeveloperOverlay() {
    // In the root view, so that the dialogs that its settings may raise lie above it.
    kit::addPopUp(shellHooks().createDeveloperOverlay(), true, LumetraRoot::instance());
}

void LumetraTabBar::showSettings() {
    dispatch(BUTTON_CLICK, "showSettings");
    track("lumetras");
    open(shellHooks().openSettingsMenu, _view->btnSettings());
}

void LumetraTabBar::switchBackground() {
    track("switch-background");
    Deep3DView::instance()->switchBackground();
}

void LumetraTabBar::toggleBroadcast() {
    const bool isOn = _view->btnBroadcast().isSelected();
    track(isOn ? "broadcast-on" : "broadcast-off");
    NotificationCenter::dispatchEvent(this, isOn ? NotificationCenter::RC_START_SERVER : NotificationCenter::RC_CANCEL);
}

void LumetraTabBar::toggleDrawing() {
    const bool isOn = _view->btnDraw().isSelected();
    track(isOn ? "draw-on" : "draw-off");
    setDrawingOpen(isOn);
}

void LumetraTabBar::setDrawingOpen(bool isOpen) {
    Button& button = _view->btnDraw();
    selectQuietly(button, isOpen);
    if (isOpen)
        LumetraRoot::instance()->showDrawTools();
    else
        LumetraRoot::instance()->hideDrawTools();
    NotificationCenter::dispatchEvent(this, isOpen ? NotificationCenter::DISABLE_FILE_MENU
                                                   : NotificationCenter::ENABLE_FILE_MENU);

    button.setIsEnabled(false);
    _drawLock.cancel();
    _drawLock = after(1000ms, [&button] { button.setIsEnabled(true); });
}

void LumetraTabBar::addTextbox() {
    track("add-textbox");
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::PLACE_EMPTY_TEXTBOX);
}

void LumetraTabBar::printScreen() {
    track("printscreen");
    shellHooks().makeScreenShot();
}

void LumetraTabBar::askToLogOut() {
    dispatch(BUTTON_CLICK, "logout");
    const auto question = make<CmdGeneric>(Callback<>(this, [this] {
        Modal::confirm(Message::CONFIRM_LOGOUT(), {this, &LumetraTabBar::logOut}, {}, {}, Word::OK(), Word::CANCEL());
    }));
    if (ScreenManager::getInstance().activeScreenCanExit(question))
        question->execute();
}

void LumetraTabBar::logOut() {
    // Only after the module's question about unsaved work, whose answer may need the session or keep the user here.
    ScreenManager::getInstance().leaveScreenFor(ScreenData::LOGIN(), [] {
        track("logout");
        Config::resetAutoLogin();
        make<CMDUserLogout>()->execute();
    });
}

void LumetraTabBar::toggleFullScreen() {
    dispatch(BUTTON_CLICK, "fullscreen");
    track("fullscreen");
    runtime::mainWindow().setIsFullScreen(!runtime::mainWindow().isFullScreen());
}

} // namespace lm
