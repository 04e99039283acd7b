/*
 * Gives each kind of page a controller without state, which changes the settings it is handed in
 * place.
 */
#pragma once

#include "model/records/main_menu_items_settings.h"

/// Which buttons the menu bar shows on each kind of page.

namespace lm {

class ApplicationScreenMenubarItemsController final : public MenubarItemsController {
public:
    void updateMenuItemsSettings(MainMenuItemsSettings& settings) const override;
};

// The shared page buttons, with the apps button selected.
class AppsScreenMenubarItemsController final : public MenubarItemsController {
public:
    void updateMenuItemsSettings(MainMenuItemsSettings& settings) const override;
};

// Differs from the apps page only in which button is selected.
class FilesScreenMenubarItemsController final : public MenubarItemsController {
public:
    void updateMenuItemsSettings(MainMenuItemsSettings& settings) const override;
};

// Touches nothing but the back and resize buttons.
class ScreenWithBackButtonMenubarItemsController final : public MenubarItemsController {
public:
    void updateMenuItemsSettings(MainMenuItemsSettings& settings) const override;
};

} // namespace lm
