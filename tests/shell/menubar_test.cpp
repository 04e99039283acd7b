/*
 * Drives the shell's top bar with simulated clicks, page changes and notifications, and reads the
 * outcome from the bar's buttons, title and position. The fixture marks the service as reachable
 * and leaves the menu, screenshot, canvas and remote panel hooks unset, so a case that needs them
 * calls fillSlots() before it opens its module. Button checks compare a single string, with a star
 * behind a selected button. Cases use settle() or advance() to choose whether they look at an end
 * state or at a movement halfway.
 */
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/session.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "platform/runtime/files.h"
#include "shell/hosting_harness.h"
#include "shell/panels.h"
#include "shell/stage/lumetra_root.h"

namespace lm::test {
namespace {

using namespace testing;
using Center = NotificationCenter;

// Disposes at once instead of playing an animation, so a test can look for an empty stage right
// after the click that closes it.
struct Canvas final : ICanvasPanel {
    void closeAnimated() override { dispose(); }
    bool canvasIsEmpty() const override { return false; }
    QImage getBitmapData(bool, const std::optional<QRectF>&) override { return {}; }
};

struct RemoteId final : IRemoteIdPanel {
    void closeAnimated() override { dispose(); }
};

struct Presenter final : SampleModule {
    bool isRemoteControllable() const override { return true; }
    bool createsTextboxes() const override { return true; }
};

class MenuBar : public HostingHarness {
public:
    void SetUp() override {
        HostingHarness::SetUp();
        // With the monitor stopped, the flag keeps the value that a case gives it.
        NetworkMonitor::stop();
        session().serviceReachable = true;
    }

    void fillSlots() {
        ShellHooks& hooks = shellHooks();
        // Both menus keep the given callback instead of calling it, so a menu counts as open until
        // the test calls closeMenu(). A second menu would replace the callback of the first.
        hooks.openFileMenu = hooks.openSettingsMenu = {
            Owner::none(), [this](const auto&, const Callback<>& closed) { closeMenu = closed; }};
        hooks.makeScreenShot = [] {};
        hooks.createCanvasPanel = [](int) { return make<Canvas>(); };
        hooks.createRemoteIdPanel = &make<RemoteId>;
    }

    /// By their tooltips; a selected one has a star.
    static QString buttons() {
        QStringList names;
        for (const auto& button : findAll<LMMainMenubarButton>(bar()))
            names << button->tooltip() + (button->isSelected() ? "*" : "");
        return names.join(", ");
    }

    Callback<> closeMenu;
};

TEST_F(MenuBar, ShowsTheButtonsOfThePageThatThisProgramCanServe) {
    EXPECT_EQ(buttons(), "Start screen, Modules*, Files, Dashboard, Log out, Full screen");
    open<Presenter>();
    EXPECT_EQ(buttons(), "Back, Change background, Text box, Log out, Full screen");

    fillSlots();
    open<Presenter>();
    EXPECT_THAT(findAll<LMMainMenubarButton>(bar()), SizeIs(9));
    saveShot("menubar-module");
    // A button added for a module must not follow to the next page: the list below has no place
    // for it.
    UIMainMenubar::addAppButton("draw-pen");
    go(ScreenData::FILES());
    Organization::setName("Escola Modelo");
    User::setUserProfile(Value::map({{"first_name", "Ada"},
                                     {"last_name", "Lovelace"},
                                     {"permissions", Value::map({{"canAccessLumetrasConnect", false}})}}));
    EXPECT_EQ(buttons(), "Start screen, Modules, Files*, Settings, Log out, Full screen");
    EXPECT_EQ(bar().title() + bar().userInfo(), "Escola Modelo\nAda Lovelace");
    saveShot("menubar-files");

    LumetraTabBar::switchToOfflineLayout();
    go(ScreenData::APPS());
    User::getInstance().setLanguageByAbbreviation("de");
    EXPECT_EQ(buttons(), "Startseite, Vollbild");
    resize(900, 600);
    EXPECT_EQ(bar().btnResize().boundsIn(nullptr).right(), 900);
}

TEST_F(MenuBar, APageButtonActsOnceAndOnlyWhenItCan) {
    session().serviceReachable = false;
    const auto apps = screens().activeScreen();
    click(bar().btnCloud());
    answer("OK");
    EXPECT_FALSE(Modal::current());
    EXPECT_EQ(screens().activeScreen(), apps);
    // The commas count: a clicked button that stayed selected would read "Files*," and not match.
    EXPECT_TRUE(buttons().contains("Modules*, Files, Dashboard,"));

    session().serviceReachable = true;
    // Three clicks with no time between them: the first one wins. Had the others acted too, the
    // page would be "connect" and the last button would read "Leave full screen*".
    click(bar().btnCloud());
    click(bar().btnWall());
    click(bar().btnResize());
    settle();
    EXPECT_EQ(shown(), "files");
    EXPECT_EQ(buttons(), "Start screen, Modules, Files*, Dashboard, Log out, Full screen");

    click(bar().btnWall());
    settle();
    EXPECT_EQ(shown(), "connect");
    click(bar().btnBack());
    settle();
    click(bar().btnLumetras());
    EXPECT_EQ(shown(), "apps");
}

TEST_F(MenuBar, LogsOutOnlyOnceNothingCanKeepTheUser) {
    session().apiToken = "token";
    Config::setAutoLogin(true);
    const auto isLoggedIn = [] { return !session().apiToken.isEmpty() && Config::AUTO_LOGIN(); };
    const auto logOutAnd = [this](const QString& aboutSaving) {
        click(bar().btnLogout());
        answer("OK");
        answer(aboutSaving);
    };
    // The count is an unsaved change, so logging out asks twice: first whether to log out, then
    // about saving.
    open().countUp();
    logOutAnd("Cancel");
    // "Yes" starts the save but does not end the session; that waits until the save reports
    // success below.
    logOutAnd("Yes");
    EXPECT_TRUE(isLoggedIn());
    saves.back().outcome.saved();
    // Both must be gone, which !isLoggedIn() would not prove, as it holds when one of them is.
    EXPECT_TRUE(session().apiToken.isEmpty() && !Config::AUTO_LOGIN());
    settle();
    EXPECT_EQ(shown(), "login");
    EXPECT_FALSE(Modal::current() || LumetraTabBar::isOpen());

    // A page that had its own question answered is not asked again.
    go(ScreenData::USER_SETTINGS());
    // The page holds the logout back and stores it in keptCommand, so no dialog appears yet.
    // Executing it later goes on to the one question left, whether to log out.
    page().vetoes = true;
    click(bar().btnLogout());
    EXPECT_FALSE(Modal::current());
    page().keptCommand->execute();
    answer("OK");
    EXPECT_EQ(shown(), "login");
}

TEST_F(MenuBar, ShowingAndHidingCancelEachOther) {
    Center::dispatchEvent(nullptr, Center::ON_SLIDE_SHOW_START);
    // Both bounds are strict, so the bar is caught halfway; the end of the slide show then has to
    // turn a running hide around.
    advance(400ms);
    EXPECT_THAT(LumetraTabBar::BOTTOM(), AllOf(Gt(0), Lt(LumetraTabBar::HEIGHT())));
    Center::dispatchEvent(nullptr, Center::ON_SLIDE_SHOW_END);
    settle();
    EXPECT_EQ(LumetraTabBar::BOTTOM(), LumetraTabBar::HEIGHT());

    go(ScreenData::TOU());
    LumetraTabBar::getInstance()->show();
    LumetraTabBar::getInstance()->hide();
    settle();
    EXPECT_FALSE(LumetraTabBar::isOpen());

    // A page without the bar does not get it from a slide show's end: its logout would lead to no login page.
    Center::dispatchEvent(nullptr, Center::ON_SLIDE_SHOW_START);
    Center::dispatchEvent(nullptr, Center::ON_SLIDE_SHOW_END);
    settle();
    EXPECT_FALSE(LumetraTabBar::isOpen());
}

TEST_F(MenuBar, TheResizeButtonFollowsTheWindow) {
    click(bar().btnResize());
    settle();
    EXPECT_TRUE(window().isFullScreen());
    go(ScreenData::FILES());
    EXPECT_TRUE(buttons().endsWith("Leave full screen*"));
    window().setIsFullScreen(false);
    settle();
    EXPECT_TRUE(buttons().endsWith(", Full screen"));
}

TEST_F(MenuBar, MenusDrawingAndRemoteControlLockWhatTheyMust) {
    fillSlots();
    open<Presenter>();
    const LumetraRoot& root = *LumetraRoot::instance();
    click(bar().btnFileMenu());
    EXPECT_TRUE(bar().btnFileMenu().isSelected());
    closeMenu();
    EXPECT_FALSE(bar().btnFileMenu().isSelected());

    click(bar().btnDraw());
    EXPECT_FALSE(root.canvasIsEmpty() || bar().btnFileMenu().isEnabled() || bar().btnDraw().isEnabled());
    advance(1s);

    click(bar().btnBroadcast());
    Center::dispatchEvent(nullptr, Center::RC_START_SERVER);
    EXPECT_THAT(findAll<RemoteId>(root), SizeIs(1));
    // Broadcast stays enabled so that the user can end it, while leaving the module is locked.
    EXPECT_TRUE(bar().btnBroadcast().isEnabled() && !bar().btnBack().isEnabled());
    Center::dispatchEvent(nullptr, Center::RC_ON_CONNECTION_LOST);
    // Losing the connection ends the broadcast, but the canvas is still open and keeps the file
    // menu locked until Back closes it.
    EXPECT_FALSE(find<RemoteId>(root) || bar().btnBroadcast().isSelected() || bar().btnFileMenu().isEnabled());

    click(bar().btnBack());
    EXPECT_TRUE(root.canvasIsEmpty() && bar().btnFileMenu().isEnabled() && !bar().btnDraw().isSelected());
}

TEST_F(MenuBar, TheTitleIsComposedAndKeepsClearOfTheButtons) {
    Organization::setName("School");
    HeaderTitleData& data = LumetraTabBar::TITLE_DATA();
    data.setModelName("Heart");
    EXPECT_EQ(bar().title(), "Heart");
    data.setProjectName("Lesson");
    EXPECT_EQ(bar().title(), "Lesson - Heart");
    // Wider than any space the bar has, so the text has to give way to the buttons. Empty texts
    // are skipped, as their bounds say nothing.
    data.setProjectName(QString(300, 'W'));
    for (const auto& text : findAll<kit::TextRenderer>(bar()))
        EXPECT_TRUE(text->text().isEmpty() ||
                    text->boundsIn(nullptr).right() < bar().btnApps().boundsIn(nullptr).left());
    data.setProjectName({});
    data.setModelName({});
    EXPECT_EQ(bar().title(), "School");
}

class DeveloperMode : public MenuBar {
    void beforeStartUp() override { runtime::writeFile(Config::DEV_APP_CONFIG_PATH(), "<config/>"); }
};

TEST_F(DeveloperMode, TheDeveloperSettingsLieBeneathTheDialogsTheyRaise) {
    shellHooks().createDeveloperOverlay = [] {
        const auto settings = make<display::Sprite>();
        // Covers the whole 1280 by 720 stage: if it lay above the alert, it would take the click
        // on "OK" and the alert would stay.
        settings->addChild(make<display::Quad>(1280, 720, 0x202020));
        return settings;
    };
    go(ScreenData::FILES());
    click(bar().btnDeveloper());
    Modal::alert("Please log in to apply the settings.");
    answer("OK");
    EXPECT_FALSE(Modal::current()) << "the alert took the click";
}

} // namespace
} // namespace lm::test
