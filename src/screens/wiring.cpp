/*
 * Stores the make function of each page in its screen descriptor, and that of the developer
 * overlay in the shell's hooks.
 */
#include "screens/wiring.h"

#include "model/records/screen_data.h"
#include "screens/connect/connect_screen.h"
#include "screens/developer/developer_overlay.h"
#include "screens/legal/tou_screen.h"
#include "screens/login/login_screen.h"
#include "screens/pages/apps_screen.h"
#include "screens/pages/files_screen.h"
#include "screens/pages/templates_screen.h"
#include "screens/profile/user_settings.h"
#include "shell/hooks.h"

namespace lm {

// Only addresses are taken, so no page is created here. It has to run before a descriptor's
// screenClass is used; running it again stores the same values.
void connectScreens() {
    ScreenData::LOGIN()->screenClass = &make<LoginScreen>;
    ScreenData::TOU()->screenClass = &make<TOUScreen>;
    ScreenData::APPS()->screenClass = &make<AppsScreen>;
    ScreenData::FILES()->screenClass = &make<FilesScreen>;
    ScreenData::TEMPLATES()->screenClass = &make<TemplatesScreen>;
    ScreenData::USER_SETTINGS()->screenClass = &make<UserSettings>;
    ScreenData::CONNECT()->screenClass = &make<ConnectScreen>;
    shellHooks().createDeveloperOverlay = &make<DeveloperOverlay>;
}

} // namespace lm
