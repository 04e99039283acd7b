/*
 * Hands functions, factories and controllers of some libraries to the hook objects and screen
 * records of others, which then reach them through a slot. wireLibraries() runs all the steps, and
 * the constructor of Main calls it, so the slots are filled before construct() builds the splash
 * or the shell. Dialogs and panels are not made here: the slots keep only the functions that show
 * or create them. The menu controllers, in contrast, are created at once.
 */
#include "entry/wiring.h"

#include "animator/records/class_aliases.h"
#include "dialogs/feedback/toast.h"
#include "dialogs/modals/authentication_panel.h"
#include "dialogs/modals/modal.h"
#include "drawing/remote/remote_connection_id_modal.h"
#include "drawing/wiring.h"
#include "html_panel/html_panel.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/module/praxel_module.h"
#include "model/hooks.h"
#include "model/records/screen_data.h"
#include "player/wiring.h"
#include "projects/wiring.h"
#include "screens/menu/wiring.h"
#include "screens/wiring.h"
#include "shell/help/help.h"
#include "shell/hooks.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_class.h"
#include "shell/modules/module_commands.h"
#include "shell/modules/module_templates.h"
#include "shell/navigation/application_screen.h"
#include "shell/navigation/menubar_items_controllers.h"
#include "slides/wiring.h"
#include "webapi/wiring.h"

namespace lm {
namespace {

void connectDialogs() {
    ModelHooks& hooks = modelHooks();
    hooks.alert = [](const QString& text) { Modal::alert(text); };
    hooks.pushToast = &Toast::pushMessage;
    hooks.removeToast = &Toast::removeMessage;
    hooks.showAuthenticationPanel = &AuthenticationPanel::show;
}

void connectShell() {
    // The slot passes a reference-counted module while the help takes the object itself, so the
    // module must not be null.
    modelHooks().openModuleHelp = [](const Ref<ModuleInfo>& module) { Help::openModuleHelp(*module); };
    modelHooks().hasModuleTemplates = &ModuleTemplates::hasModuleTemplates;
    loginHooks().takeModules = &AppsHandler::initWithModulesInfos;
    loginHooks().takeModulesXml = &AppsHandler::init;
    loginHooks().hasFileToOpen = [] { return !ApplicationInvokation::CLICKED_FILE().isEmpty(); };

    // screenClass keeps the address of a factory, so no screen is built yet.
    ScreenData::APPLICATION()->screenClass = &make<ApplicationScreen>;
    ScreenData::UNIT_TEST()->screenClass = &make<UnitTesting>;
    // The entry class of the periodic table sets this controller to null in its own constructor.
    // That holds because the base constructor, and with it this line, runs first.
    ScreenData::APPLICATION()->menuItemsController = make<ApplicationScreenMenubarItemsController>();
    ScreenData::APPS()->menuItemsController = make<AppsScreenMenubarItemsController>();
    ScreenData::FILES()->menuItemsController = make<FilesScreenMenubarItemsController>();
    // make runs once per pass, so the three screens get separate controllers.
    for (const auto& screen : {ScreenData::CONNECT(), ScreenData::TEMPLATES(), ScreenData::USER_SETTINGS()})
        screen->menuItemsController = make<ScreenWithBackButtonMenubarItemsController>();
}

/// The lesson modules that the program holds itself, which module lists name by class.
void connectLessons() {
    builtInModuleClasses()[lessons::PraxelModule::CLASS_NAME] = moduleClass<lessons::PraxelModule>();
}

} // namespace

void wireLibraries() {
    connectDialogs();
    // The lambdas convert the concrete panel to a reference to its interface, the type that is
    // handed out.
    shellHooks().createHtmlPanel = [] { return Ref<IHTMLPanel>(make<HTMLPanel>()); };
    shellHooks().createRemoteIdPanel = [] { return Ref<IRemoteIdPanel>(make<RemoteConnectionIdModal>()); };
    // This slot is a list, unlike the single functions around it: a second call of wireLibraries()
    // would append the function again instead of replacing it.
    shellHooks().registerLessonAliases.emplace_back(&animator::registerLessonClassAliases);
    connectWebApi();
    connectShell();
    connectMenus();
    connectScreens();
    connectProjects();
    connectLessons();
    player::connectPlayer();
    slides::connectSlides();
    drawing::connectDrawing();
}

} // namespace lm
