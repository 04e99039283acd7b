#pragma once

namespace lm {

/// Which buttons the menu bar shows for a screen, and which of them are drawn selected.
struct MainMenuItemsSettings {
    void reset() { *this = {}; }
    bool operator==(const MainMenuItemsSettings&) const = default;

    bool hasBtnApps = false;
    bool hasBtnCloud = false;
    bool hasBtnWall = false;
    bool hasBtnSettings = false;
    bool hasBtnLumetras = false;
    bool hasBtnBack = false;
    bool hasBtnFileMenu = false;
    bool hasBtnDeveloper = false;
    bool hasBtnDraw = false;
    bool hasBtnTextbox = false;
    bool hasBtnBroadcast = false;
    bool hasBtnPrintscreen = false;
    bool hasBtnSwitchBgr = false;
    bool hasBtnResize = true;
    bool hasBtnLogout = true;
    bool isBtnAppsSelected = false;
    bool isBtnCloudSelected = false;
};

/// Decides the menu bar's buttons while a screen shows. The base leaves the defaults.
class MenubarItemsController {
public:
    virtual ~MenubarItemsController() = default;
    virtual void updateMenuItemsSettings(MainMenuItemsSettings&) const {}
};

} // namespace lm
