/*
 * Fills the shell's hooks with the functions that open the two menus and with a factory that adds
 * a side bar to a page.
 */
#include "screens/menu/wiring.h"

#include "screens/menu/file_menu.h"
#include "screens/menu/settings_menu.h"
#include "screens/sidebar/sidebar.h"
#include "shell/hooks.h"

namespace lm {

void connectMenus() {
    shellHooks().openFileMenu = &FileMenuCallout::show;
    shellHooks().openSettingsMenu = &SettingsCallout::show;
    shellHooks().createSidebar = [](display::Container& page) { return page.addChild(make<Sidebar>()); };
}

} // namespace lm
