/*
 * Loads a module into its page, attaches it with its layers and sidebar, and takes it down again.
 * Control runs from `loadModule` through the handler's callback to `attach`; if that throws, the
 * page destroys what was attached and goes back. The statics `MODULE`, the layers, `current` and
 * `isActive` are shared with other code and must follow these steps. The module and the sidebar
 * are taken out of their fields before they are destroyed, so a repeated teardown finds nothing
 * left.
 */
#include "shell/navigation/application_screen.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "platform/core/property_table.h"
#include "services/lang/message.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/application_module.h"
#include "shell/modules/apps_handler.h"
#include "shell/navigation/screen_manager.h"
#include "shell/panels.h"

namespace lm {
namespace {

Global<Weak<ApplicationScreen>> current;
Global<bool> isActive;

// Returns pointers to the shared variables, because `attach` reads them and `destroyModule` clears
// them. The order is the stacking order.
std::array<Weak<display::DisplayObject>*, 3> moduleLayers() {
    return {&*ApplicationScreen::SerializeableContainer, &*ApplicationScreen::AppLabelsContainer,
            &*ApplicationScreen::AppUIInterfaceContainer};
}

} // namespace

bool ApplicationScreen::IS_ACTIVE() {
    return isActive;
}

Value ApplicationScreen::getModuleProperties() {
    return current ? current->moduleProperties : Value();
}

ApplicationScreen::ApplicationScreen() {
    current = this;
    sendAnalyticsShowtracking = false;
    if (LumetraTabBar* bar = LumetraTabBar::getInstance())
        bar->enableBackButton(false);
}

const PropertyTable& ApplicationScreen::properties() const {
    static const PropertyTable table{LumetraScreen::properties(),
                                     {property("moduleProperties", &ApplicationScreen::moduleProperties)}};
    return table;
}

void ApplicationScreen::initModule() {
    if (_module) {
        // Called by hand, since the page itself stays and no transition will call it.
        onExitBegin();
        destroyModule();
    }
    // A page that is still entering loads when it has arrived.
    if (entered())
        loadModule();
}

void ApplicationScreen::loadModule() {
    // Set again, because the `destroy` of an earlier page clears it, whichever page it names by
    // then.
    current = this;
    screenManager.hideBackground();
    AppsHandler::getInstance().loadApplication(*APP_INFO, {this, &ApplicationScreen::onLoadedApp});
}

void ApplicationScreen::onLoadedApp(const Ref<ApplicationModule>& module) {
    try {
        attach(module);
    } catch (const std::exception& error) {
        Log::error("ApplicationScreen.onLoadedApp($app)", error.what());
        BusyIndicator::hide();
        Modal::alert(Message::COULD_NOT_OPEN_MODULE());
        // Comes before `goBack`, which would otherwise find the page active and ask the failed
        // module for permission to leave.
        destroy();
        screenManager.goBack();
    }
}

void ApplicationScreen::attach(const Ref<ApplicationModule>& module) {
    // Kept before anything else, so that `destroy` can still end the module if a later step
    // throws.
    _module = module;
    NotificationCenter::dispatchEvent(this, NotificationCenter::APP_MODULE_WILL_START);
    MODULE = module;
    for (const auto* layer : moduleLayers())
        if (*layer)
            addChild(layer->lock());
    if (module->needsSidebar())
        createSidebar();
    module->setOwner(*this);
    // From here on the screen manager asks the module before it leaves the page. A pending project
    // is opened only after this, when the module has its owner.
    isActive = true;
    if (shellHooks().hasPendingProject())
        shellHooks().openPendingProject();
}

void ApplicationScreen::createSidebar() {
    if (!shellHooks().createSidebar)
        return;
    _sidebar = shellHooks().createSidebar(*this);
    ISidebar::instance = _sidebar;
    _sidebar->layOut();
    // Starts to the left of the page's origin: at a `uiScale()` of 2, x is -300.
    _sidebar->view().setX(-150 * uiScale());
    _sidebar->hide();
}

void ApplicationScreen::onStageResize() {
    if (_sidebar)
        _sidebar->layOut();
}

void ApplicationScreen::onExitBegin() {
    // The local reference keeps the module alive through both calls, even if a listener clears
    // `_module`.
    if (const auto module = _module) {
        NotificationCenter::dispatchEvent(module, NotificationCenter::APP_MODULE_WILL_EXIT);
        module->internal_onExitBegin();
    }
    destroySidebar();
}

void ApplicationScreen::destroySidebar() {
    if (const auto sidebar = std::exchange(_sidebar, nullptr)) {
        // Cleared before the view is disposed, so that nobody reaches a disposed sidebar through
        // it.
        ISidebar::instance = nullptr;
        sidebar->view().dispose();
    }
}

void ApplicationScreen::destroy() {
    isActive = false;
    current = nullptr;
    destroyModule();
}

void ApplicationScreen::destroyModule() {
    MODULE = nullptr;
    destroySidebar();
    // Guarded, so that a module that throws here does not prevent the cleanup below.
    if (const auto module = std::exchange(_module, nullptr))
        guarded([&] { module->destroy(); });
    // Emptied before it is called, so a later teardown does not run it again.
    std::exchange(postDestroyFunction, {})();
    // The layers belonged to the module that has gone; the next `attach` must not add them.
    for (auto* layer : moduleLayers())
        *layer = nullptr;
    AppsHandler::getInstance().unloadModule();
}

} // namespace lm
