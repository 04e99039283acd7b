/*
 * Sets the menu bar's button flags for each kind of page, building on two shared sets: one around
 * the back button, one for the pages that offer the other pages. Flags that a method does not
 * touch keep the value the caller passed in.
 */
#include "shell/navigation/menubar_items_controllers.h"

#include "foundation/util/system.h"
#include "model/config/config.h"
#include "shell/menubar/lumetra_tab_bar.h"

namespace lm {
namespace {

// Either a standalone version or the offline layout is enough to make this false.
bool hasAccount() {
    return !Config::IS_STANDALONE_VERSION() && !LumetraTabBar::IS_OFFLINE_LAYOUT;
}

void showBackButton(MainMenuItemsSettings& settings) {
    settings.hasBtnBack = true;
    settings.hasBtnResize = !MobileUtil::isTablet();
}

void showPageButtons(MainMenuItemsSettings& settings) {
    settings.hasBtnLumetras = true;
    settings.hasBtnWall = settings.hasBtnCloud = settings.hasBtnApps = settings.hasBtnLogout = hasAccount();
    settings.hasBtnSettings = !LumetraTabBar::IS_OFFLINE_LAYOUT;
    // Needs all three: in developer mode without a configuration file, the button stays away.
    settings.hasBtnDeveloper =
        !Config::IS_STANDALONE_VERSION() && Config::IS_DEVELOPER_MODUS() && !Config::DEV_CONFIGURATION_FILE().isEmpty();
    settings.hasBtnResize = !MobileUtil::isTablet();
}

} // namespace

void ApplicationScreenMenubarItemsController::updateMenuItemsSettings(MainMenuItemsSettings& settings) const {
    showBackButton(settings);
    settings.hasBtnPrintscreen = true;
    // `showBackButton` leaves this flag alone, so the plain back-button page keeps the default.
    settings.hasBtnLogout = hasAccount();
}

void AppsScreenMenubarItemsController::updateMenuItemsSettings(MainMenuItemsSettings& settings) const {
    showPageButtons(settings);
    settings.isBtnAppsSelected = true;
}

void FilesScreenMenubarItemsController::updateMenuItemsSettings(MainMenuItemsSettings& settings) const {
    showPageButtons(settings);
    settings.isBtnCloudSelected = true;
}

void ScreenWithBackButtonMenubarItemsController::updateMenuItemsSettings(MainMenuItemsSettings& settings) const {
    showBackButton(settings);
}

} // namespace lm
