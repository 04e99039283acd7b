/*
 * Connects the login form with the service and decides which screen comes next. Enter in the form
 * and a press of its button lead to the same method, which sends the login, goes on with the
 * stored modules or reports that there is no network. The network monitor's events change what the
 * button says and whether it needs filled inputs. A successful login ends on the apps or on the
 * legal documents; a failed one leaves the form in place.
 */
#include "screens/login/login_screen.h"

#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "model/events/shell_events.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/window.h"
#include "screens/login/login_view.h"
#include "screens/pages/page_parts.h"
#include "services/lang/term.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/apps_handler.h"
#include "shell/navigation/screen_manager.h"
#include "shell/updater/update_handler.h"
#include "webapi/current/account_commands.h"

namespace lm {

LoginScreen::LoginScreen() {
    sendAnalyticsShowtracking = false;
}

void LoginScreen::init() {
    nativeStage().dispatch(LumetrasEvent::CANNOT_BE_INVOKED_BY_EXTERNAL_FILES);
    _view = addChild(make<LoginView>());

    const Callback<> submit{this, &LoginScreen::logIn};
    _view->inputUser().inputHandler().onEnter(submit);
    _view->inputPassword().inputHandler().onEnter(submit);
    onPress(_view->btnEnter(), submit);

    LMCheck& remember = _view->checkRemember();
    // The stored login is only filled in; the user still has to submit it.
    if (Config::AUTO_LOGIN()) {
        remember.setIsSelected(true);
        _view->inputUser().setText(Config::LOGIN());
        _view->inputPassword().setText(Config::PASSWORD());
    }
    // Attached after the tick is restored above, so restoring it does not write the setting again.
    remember.touchHandler().onEnter(submit).onChange(
        {this, [&remember] { Config::setAutoLogin(remember.isSelected()); }});

    NetworkMonitor::getInstance().on(NetworkEvent::ONLINE, this, [this] { showNetworkState(true); });
    NetworkMonitor::getInstance().on(NetworkEvent::OFFLINE, this, [this] { showNetworkState(false); });
    // The network may have been checked before the listeners above were added. If it has not been
    // checked yet, the form keeps the state it was built with until an event arrives.
    if (NetworkMonitor::checked())
        showNetworkState(NetworkMonitor::available());
    _view->inputUser().setFocus();
}

void LoginScreen::showNetworkState(bool isOnline) {
    _view->btnEnter().setLabel(isOnline ? term("ENTER").toUpper() : term("CONTINUE_WITHOUT_LOGIN"));
    _view->setEnableAutoCheck(isOnline);
}

void LoginScreen::logIn() {
    // The weak reference empties itself when the command is destroyed, so neither callback has to
    // reset it.
    if (_pendingLogin)
        return;
    clearKeyboardFocus();
    // Asks for the state at this moment, whatever the button's label says.
    if (NetworkMonitor::available()) {
        const auto login = make<CMDUserLogin>(_view->inputUser().text(), _view->inputPassword().text(),
                                              Callback<>{this, &LoginScreen::onLoggedIn},
                                              ErrorHandler{this, &LoginScreen::onLoginFailed});
        // Set before the command runs, so that a second submit during the call already finds it.
        _pendingLogin = login;
        login->execute();
    } else if (LocalModules::isAvailable())
        continueOffline();
    else
        Modal::alert(term("NO_INTERNET"));
}

// Puts the stored modules, the offline flag, the last organization's name and the tab bar's layout
// in place before it changes the screen, since no login supplies them.
void LoginScreen::continueOffline() {
    Modal::alert(term("YOU_NEED_INTERNET"));
    AppsHandler::init(LocalModules::getLocalModules());
    Config::setRunningSessionOffline(true);
    Organization::setName(Config::LATEST_ORGANIZATION());
    LumetraTabBar::switchToOfflineLayout();
    screenManager.setScreen(ScreenData::APPS());
}

void LoginScreen::onLoggedIn() {
    runtime::mainWindow().setCursor(runtime::cursors::AUTO);
    clearKeyboardFocus();
    screenManager.setScreen(User::getInstance().isValidUser() ? ScreenData::APPS() : ScreenData::TOU());
    if (Config::USES_KILN)
        UpdateHandler::check(true);
}

void LoginScreen::onLoginFailed(const QString& message) {
    // A moment later, or the Enter that closed the alert would reach the input and send the form again.
    Modal::alert(message, {this, [this] { after(0ms, [this] { _view->inputUser().setFocus(); }); }});
}

} // namespace lm
