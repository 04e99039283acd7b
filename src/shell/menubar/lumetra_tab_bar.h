#pragma once

#include "model/records/main_menu_items_settings.h"
#include "platform/core/event_dispatcher.h"
#include "platform/core/global.h"

namespace lm::display {
class Container;
}

namespace lm {

class LMMainMenubarButton;
class ToolTipProperties;
class TweenObject;
class UIMainMenubar;
class User;

/// Composes the bar's title from the names of a project and a model. Each setter posts ON_UPDATING_APP_HEADER.
class HeaderTitleData final : public Object {
public:
    const QString& projectName() const { return _projectName; }
    void setProjectName(const QString& name) { change(_projectName, name); }
    /// Not a part of the title.
    const QString& moduleName() const { return _moduleName; }
    void setModuleName(const QString& name) { change(_moduleName, name); }
    const QString& modelName() const { return _modelName; }
    void setModelName(const QString& name) { change(_modelName, name); }

private:
    void change(QString& field, const QString& name);

    QString _projectName;
    QString _moduleName;
    QString _modelName;
};

/// The controller of the menu bar at the top: it chooses the buttons of each page, runs their actions, and slides the
/// bar in and out. The root view makes the one instance. The static operations are harmless before that.
class LumetraTabBar final : public EventDispatcher {
public:
    /// Carries "goBack", "showModules", "showFiles", "showSettings", "logout" or "fullscreen", before the action runs.
    static constexpr EventType<QString> BUTTON_CLICK{"TabbarButtonClick"};

    /// The user went on without the network.
    static inline Global<bool> IS_OFFLINE_LAYOUT;

    /// Null until the root view has made it.
    static LumetraTabBar* getInstance();
    static bool exists() { return getInstance() != nullptr; }

    /// Whether or not it shows; 0 before it exists.
    static double HEIGHT();
    /// Its lower edge as it slides; 0 while it is hidden.
    static double BOTTOM();
    static bool isOpen();

    static HeaderTitleData& TITLE_DATA() { return singleton<HeaderTitleData>(); }
    /// A new copy of the look of the bar's tooltips.
    static Ref<ToolTipProperties> tooltipProperties();
    /// An empty title stands for the organization's name.
    static void updateHeader(const QString& instituteName = {});
    static void updateUserInfo(const User& user);
    static void switchToOfflineLayout();

    explicit LumetraTabBar(display::Container& parent);

    UIMainMenubar& menubar() const { return *_view; }

    MainMenuItemsSettings defaultMenuItemsSettings() const { return {}; }
    /// A button whose action this program lacks stays out of the bar.
    void updateMenuItems(const MainMenuItemsSettings& settings);
    void updateMenuItemsByUserPermissions();
    void setTooltips();
    /// Only while the button is a part of the bar.
    void enableBackButton(bool enable);
    /// False disables all fixed buttons; true gives them back the states that they had.
    void setEnableMenuButtons(bool enable);

    /// Either cancels the other. A slide takes ten frames more than it is given.
    void show(int frames = 10);
    void hide(int frames = 10);

private:
    using Button = LMMainMenubarButton;
    using Action = void (LumetraTabBar::*)();

    void construct() override;
    void onDispose() override;
    void listenToButtons();
    void listenToNotifications();
    void onButton(Button& button, const EventName& event, Action action);
    void onPageButton(Button& button, Action action);
    void selectQuietly(Button& button, bool isSelected);
    void slideTo(double y, int frames, Callback<> arrived);

    void showStart();
    void goBack();
    void showFileMenu();
    void showApps();
    void showFiles();
    void showWall();
    void showDeveloperOverlay();
    void showSettings();
    void switchBackground();
    void toggleBroadcast();
    void toggleDrawing();
    void addTextbox();
    void printScreen();
    void askToLogOut();
    void toggleFullScreen();

    void setDrawingOpen(bool isOpen);
    void logOut();
    void onFullScreenChange();
    void onModuleWillStart();
    void onModuleWillExit();
    void setRemoteControlled(bool isControlled);

    Weak<display::Container> _parent;
    Ref<UIMainMenubar> _view;
    Ref<TweenObject> _slide;
    /// That of the page on show.
    Weak<Button> _pageButton;
    Timer _drawLock;
    bool _ignoresClicks = false;
    bool _wasVisible = false;
    bool _isShownBeforeSlideShow = false;
};

} // namespace lm
