/*
 * Decides which buttons of the main menu bar are laid out, enabled and selected, and slides the
 * bar in and out of view. A page's settings give the starting layout, which permissions, shell
 * hooks and the running module then narrow or replace. Later changes arrive through the listeners
 * that `construct()` registers. The current bar is reachable through a global, and static methods
 * such as `updateHeader()` do nothing while there is none.
 */
#include "shell/menubar/lumetra_tab_bar.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween_util.h"
#include "model/events/shell_events.h"
#include "model/records/screen_data.h"
#include "model/records/tool_tip_properties.h"
#include "model/records/user.h"
#include "platform/core/frames.h"
#include "platform/runtime/window/window.h"
#include "services/lang/term.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/modules/application_module.h"
#include "shell/stage/lumetra_root.h"

/// What the bar shows. What its buttons do is in lumetra_tab_bar_actions.cpp.

namespace lm {
namespace {

// Weak, so it does not keep the bar alive; `construct()` sets it and `onDispose()` clears it.
Global<Weak<LumetraTabBar>> instance;

bool mayConnect() {
    // While the user has no permissions set, a default `UserPermissions` decides.
    return User::getInstance().permissions().value_or(UserPermissions()).canAccessLumetrasConnect;
}

/// Takes a flag and the slot behind the button.
template <class Slot>
void include(LMMainMenubarButton& button, bool isWanted, const Slot& slot) {
    // A button with nothing behind it would lead nowhere, so an empty hook or screen class leaves
    // it out even when the settings ask for it.
    button.setIncludeInLayout(isWanted && slot);
}

} // namespace

void HeaderTitleData::change(QString& field, const QString& name) {
    // `field` is meant to be one of the two names read below, so it has to be written first.
    field = name;
    QStringList parts{_projectName, _modelName};
    // Empty names go, so that no stray separator is left: "A" and "B" give "A - B", while "A"
    // alone gives "A". If both are empty, the joined text is empty too and `updateHeader()` falls
    // back to the organization's name.
    parts.removeAll(QString());
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_UPDATING_APP_HEADER, this);
    LumetraTabBar::updateHeader(parts.join(" - "));
}

LumetraTabBar* LumetraTabBar::getInstance() {
    return instance.get().get();
}

double LumetraTabBar::HEIGHT() {
    // Zero without a bar, so a layout can subtract it in either case.
    return exists() ? shellState().menuBarHeight() : 0;
}

double LumetraTabBar::BOTTOM() {
    return shellState().menuBarBottom;
}

bool LumetraTabBar::isOpen() {
    return shellState().isMenuBarOpen;
}

Ref<ToolTipProperties> LumetraTabBar::tooltipProperties() {
    // Each call makes a new object, so buttons do not share one. Sizes follow the interface scale:
    // at 1.5 the offset is 3 and the corner radius 15.
    const auto look = make<ToolTipProperties>();
    look->animation = ToolTipProperties::ANIMATE_SLIDE;
    look->align = ToolTipProperties::ALIGN_BOTTOM;
    look->offsetY = toInt(2 * uiScale());
    look->backgroundCornerRadiusBottomLeft = look->backgroundCornerRadiusBottomRight = 10 * uiScale();
    look->backgroundColor = 0x19243A;
    return look;
}

void LumetraTabBar::updateHeader(const QString& instituteName) {
    if (exists())
        instance->_view->setTitle(instituteName.isEmpty() ? Organization::NAME() : instituteName);
}

void LumetraTabBar::updateUserInfo(const User& user) {
    if (exists())
        instance->_view->setUserInfo('\n' + user.displayName());
}

void LumetraTabBar::switchToOfflineLayout() {
    if (!exists())
        return;
    IS_OFFLINE_LAYOUT = true;
    instance->_view->btnLogout().setIncludeInLayout(false);
    updateHeader();
}

LumetraTabBar::LumetraTabBar(display::Container& parent) : _parent(&parent), _view(make<UIMainMenubar>()) {}

void LumetraTabBar::construct() {
    EventDispatcher::construct();
    // Set before the calls below: `updateHeader()` reaches the view through it, and `HEIGHT()`
    // gives 0 as long as no bar exists, which would place the view at 0 instead of above the edge.
    instance = this;
    _view->setY(-HEIGHT());
    // The bar starts out of sight above the top edge, and stays there until `show()` is called.
    _view->setVisible(false);
    _parent->addChild(_view);
    updateMenuItems(defaultMenuItemsSettings());
    setTooltips();
    updateHeader();
    listenToButtons();
    listenToNotifications();

    runtime::mainWindow().on(runtime::Window::FULL_SCREEN, this, &LumetraTabBar::onFullScreenChange);
    User& user = User::getInstance();
    user.on(LanguageEvent::LANGUAGE_CHANGED, this, &LumetraTabBar::setTooltips);
    user.on(User::PERMISSIONS_CHANGED, this, &LumetraTabBar::updateMenuItemsByUserPermissions);
    user.on(User::PROFILE_CHANGED, this, [] {
        updateHeader();
        updateUserInfo(User::getInstance());
    });
}

void LumetraTabBar::onDispose() {
    // Cleared before the view goes, so that static calls made during the teardown find no bar.
    instance = nullptr;
    _view->dispose();
    EventDispatcher::onDispose();
}

void LumetraTabBar::listenToNotifications() {
    const auto listen = [this](const Notification& type, auto reaction) {
        NotificationCenter::addEventListener(type, this, reaction);
    };
    listen(NotificationCenter::ON_PARSED_TRANSLATIONS, &LumetraTabBar::setTooltips);
    // After a show, the bar comes back only to a page that had it.
    // Elsewhere its buttons may lead to pages that do not exist.
    listen(NotificationCenter::ON_SLIDE_SHOW_START, [this] {
        // Kept apart from `_wasVisible`, which the end of `hide()` sets to false.
        _isShownBeforeSlideShow = _view->visible();
        hide();
    });
    listen(NotificationCenter::ON_SLIDE_SHOW_END, [this] {
        // Reading the flag also clears it, so an end without a new start does not bring the bar up
        // again.
        if (std::exchange(_isShownBeforeSlideShow, false))
            show();
    });
    listen(NotificationCenter::ON_SCREENSHOT_START, [this] {
        _wasVisible = _view->visible();
        // Switched off at once rather than slid out, so that the bar is gone before the picture is
        // taken.
        _view->setVisible(false);
    });
    listen(NotificationCenter::ON_SCREENSHOT_END, [this] { _view->setVisible(_wasVisible); });
    listen(NotificationCenter::ENABLE_FILE_MENU, [this] { _view->btnFileMenu().setIsEnabled(true); });
    listen(NotificationCenter::DISABLE_FILE_MENU, [this] { _view->btnFileMenu().setIsEnabled(false); });
    listen(NotificationCenter::APP_MODULE_WILL_START, &LumetraTabBar::onModuleWillStart);
    listen(NotificationCenter::APP_MODULE_WILL_EXIT, &LumetraTabBar::onModuleWillExit);
    listen(NotificationCenter::RC_START_SERVER, [this] { setRemoteControlled(true); });
    // However the remote connection ends, by choice, loss or error, the bar is released in the
    // same way.
    for (const auto& end : {NotificationCenter::RC_CANCEL, NotificationCenter::RC_ON_CANCELED_CONNECTION,
                            NotificationCenter::RC_ON_CONNECTION_LOST, NotificationCenter::RC_ON_CONNECTION_ERROR})
        listen(end, [this] { setRemoteControlled(false); });
}

// Applies a page's settings to the whole bar. Buttons that depend on a hook or a screen go through
// `include()`; the layout is updated once at the end, after all the flags are set.
void LumetraTabBar::updateMenuItems(const MainMenuItemsSettings& settings) {
    const ShellHooks& hooks = shellHooks();
    const UIMainMenubar& bar = *_view;
    bar.btnLumetras().setIncludeInLayout(settings.hasBtnLumetras);
    bar.btnBack().setIncludeInLayout(settings.hasBtnBack);
    bar.btnSwitchBgr().setIncludeInLayout(settings.hasBtnSwitchBgr);
    bar.btnTextbox().setIncludeInLayout(settings.hasBtnTextbox);
    bar.btnLogout().setIncludeInLayout(settings.hasBtnLogout);
    bar.btnResize().setIncludeInLayout(settings.hasBtnResize);
    include(bar.btnApps(), settings.hasBtnApps, ScreenData::APPS()->screenClass);
    include(bar.btnCloud(), settings.hasBtnCloud, ScreenData::FILES()->screenClass);
    include(bar.btnWall(), settings.hasBtnWall && mayConnect(), ScreenData::CONNECT()->screenClass);
    include(bar.btnFileMenu(), settings.hasBtnFileMenu, hooks.openFileMenu);
    include(bar.btnDeveloper(), settings.hasBtnDeveloper, hooks.createDeveloperOverlay);
    include(bar.btnSettings(), settings.hasBtnSettings, hooks.openSettingsMenu);
    include(bar.btnBroadcast(), settings.hasBtnBroadcast, hooks.createRemoteIdPanel);
    include(bar.btnDraw(), settings.hasBtnDraw, hooks.createCanvasPanel);
    include(bar.btnPrintscreen(), settings.hasBtnPrintscreen, hooks.makeScreenShot);

    // The application screen disables the button, and a module that fails never enables it again.
    bar.btnBack().setIsEnabled(true);
    if (settings.isBtnAppsSelected || settings.isBtnCloudSelected) {
        // The cloud button wins if both are marked as selected. With neither marked, `_pageButton`
        // and the selection stay as they were.
        _pageButton = settings.isBtnCloudSelected ? &bar.btnCloud() : &bar.btnApps();
        selectQuietly(*_pageButton, true);
    }
    _view->update();
}

void LumetraTabBar::updateMenuItemsByUserPermissions() {
    // The present state is part of the test, so a change of permissions cannot bring the button to
    // a page whose settings left it out.
    _view->btnWall().setIncludeInLayout(_view->btnWall().includeInLayout() && mayConnect());
    _view->update();
}

// Replaces what `updateMenuItems()` chose for five buttons by what the module asks for, and leaves
// the others as they are. Without a module nothing changes.
void LumetraTabBar::onModuleWillStart() {
    const ApplicationModule* module = ApplicationModule::instance();
    if (!module)
        return;
    const ShellHooks& hooks = shellHooks();
    include(_view->btnFileMenu(), module->needsFileMenu(), hooks.openFileMenu);
    include(_view->btnBroadcast(), module->isRemoteControllable(), hooks.createRemoteIdPanel);
    include(_view->btnDraw(), module->hasDrawingTools(), hooks.createCanvasPanel);
    _view->btnSwitchBgr().setIncludeInLayout(module->hasBackgroundSwitcher());
    _view->btnTextbox().setIncludeInLayout(module->createsTextboxes());
    _view->update();
}

void LumetraTabBar::onModuleWillExit() {
    // Undoes what a module can leave behind: a file menu disabled through `DISABLE_FILE_MENU`, and
    // drawing that is still open.
    _view->btnFileMenu().setIsEnabled(true);
    if (_view->btnDraw().isSelected())
        setDrawingOpen(false);
}

void LumetraTabBar::setRemoteControlled(bool isControlled) {
    selectQuietly(_view->btnBroadcast(), isControlled);
    if (isControlled) {
        // The broadcast button is spared, so that it can still be used while the others are
        // blocked.
        _view->disableAllButtons({&_view->btnBroadcast()});
        LumetraRoot::instance()->showRemoteControllID();
    } else {
        _view->resetDisabledButtons();
        LumetraRoot::instance()->hideRemoteControllID();
    }
}

void LumetraTabBar::onFullScreenChange() {
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SCREEN_STATE_CHANGE,
                                      runtime::mainWindow().isFullScreen());
    // The notification goes out at once, but the button follows 10 ms later and reads the window's
    // state afresh, so it shows what holds at that time.
    after(10ms, [this] {
        _view->btnResize().setIsSelected(runtime::mainWindow().isFullScreen());
        setTooltips();
    });
}

void LumetraTabBar::setTooltips() {
    // All texts are looked up anew on each call, which is why this runs again after a change of
    // language, translations or full-screen state. The last of these decides the text of the
    // resize button.
    const UIMainMenubar& bar = *_view;
    const std::pair<Button&, QString> tooltips[] = {
        {bar.btnLumetras(), term("START_SCREEN")},
        {bar.btnBack(), term("back")},
        {bar.btnFileMenu(), term("menu")},
        {bar.btnApps(), term("modules")},
        {bar.btnCloud(), term("files")},
        {bar.btnWall(), term("dash_board")},
        {bar.btnDeveloper(), "DEVELOPER SETTINGS"},
        {bar.btnSettings(), term("settings")},
        {bar.btnSwitchBgr(), term("CHANGE_BACKGROUND")},
        {bar.btnBroadcast(), term("REMOTE_CONTROL")},
        {bar.btnDraw(), term("DRAW")},
        {bar.btnTextbox(), term("TEXTBOX")},
        {bar.btnPrintscreen(), term("TAKE_SCREENSHOT")},
        {bar.btnLogout(), term("logout")},
        {bar.btnResize(), runtime::mainWindow().isFullScreen() ? term("RESTORE_SCREEN") : term("MAXIMIZE_SCREEN")},
    };
    for (const auto& [button, text] : tooltips) {
        button.setTooltipProperties(tooltipProperties());
        button.setTooltip(text);
    }
}

void LumetraTabBar::enableBackButton(bool enable) {
    if (_view->btnBack().includeInLayout())
        _view->btnBack().setIsEnabled(enable);
}

void LumetraTabBar::setEnableMenuButtons(bool enable) {
    if (enable)
        _view->resetDisabledButtons();
    else
        _view->disableAllButtons();
}

void LumetraTabBar::selectQuietly(Button& button, bool isSelected) {
    // Marks the change of selection as one made by code, so that it is not taken for a click. The
    // earlier value is put back rather than false, so a nested call does not lift the guard of the
    // outer one.
    const bool ignored = std::exchange(_ignoresClicks, true);
    button.setIsSelected(isSelected);
    _ignoresClicks = ignored;
}

void LumetraTabBar::show(int frames) {
    // Made visible before the slide, so that the movement can be seen; `hide()` does the reverse
    // and switches the view off on arrival.
    _view->setVisible(true);
    slideTo(0, frames, {});
}

void LumetraTabBar::hide(int frames) {
    slideTo(-HEIGHT(), frames, {this, [this] {
                                    _view->setVisible(false);
                                    // If the slide ends while a screenshot is being taken,
                                    // `ON_SCREENSHOT_END` must not bring the bar back.
                                    _wasVisible = false;
                                }});
}

void LumetraTabBar::slideTo(double y, int frameCount, Callback<> arrived) {
    // A slide still under way is dropped first; otherwise a `show()` during a `hide()` could end
    // with the old callback switching the bar off.
    disposeAndClear(_slide);
    // Already in place: there is no tween and no announcement, but the callback still runs, so
    // `hide()` also switches off a bar that is resting above the edge.
    if (_view->y() == y)
        return arrived();
    const Callback<> announce(
        this, [this] { NotificationCenter::dispatchEvent(this, NotificationCenter::ON_LUMETRAS_TABBAR_TWEEN); });
    // Ten frames are added to the count, and the frame rate turns the sum into a duration: 20
    // frames at a rate of 30 give (20 + 10) / 30 = 1 second.
    _slide = TweenUtil::animate(_view, "y", y, (frameCount + 10) / frames().rate(), arrived, 0ms,
                                TweenUtil::DefaultTransition, announce);
}

} // namespace lm
