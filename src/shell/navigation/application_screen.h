#pragma once

#include "platform/core/value.h"
#include "shell/navigation/lumetra_screen.h"

namespace lm {

class ApplicationModule;
class ISidebar;
class ModuleInfo;

/// The page that hosts the running module. It loads the module once it has entered, and destroys it when it is left.
class ApplicationScreen final : public LumetraScreen {
public:
    /// The module to load; set it before asking for this screen.
    static inline Global<Ref<ModuleInfo>> APP_INFO;
    /// The module that is attached.
    static inline Global<Weak<ApplicationModule>> MODULE;
    /// A module's layers, from the bottom. It leaves them here while it is made.
    static inline Global<Weak<display::DisplayObject>> SerializeableContainer;
    static inline Global<Weak<display::DisplayObject>> AppLabelsContainer;
    static inline Global<Weak<display::DisplayObject>> AppUIInterfaceContainer;

    /// From the moment a module is attached until the page is destroyed.
    static bool IS_ACTIVE();
    /// Those of the page that is alive; undefined without one.
    static Value getModuleProperties();

    ApplicationScreen();

    /// Ends the module, if there is one, and loads `APP_INFO` in its place.
    void initModule();

    /// Adds moduleProperties.
    const PropertyTable& properties() const override;

    Value moduleProperties;
    /// Called once, after the module's `destroy()`.
    Callback<> postDestroyFunction;

private:
    void onEnterEnd() override { loadModule(); }
    void onExitBegin() override;
    void onStageResize() override;
    void destroy() override;

    void loadModule();
    void onLoadedApp(const Ref<ApplicationModule>& module);
    void attach(const Ref<ApplicationModule>& module);
    void createSidebar();
    void destroySidebar();
    void destroyModule();

    Ref<ApplicationModule> _module;
    Ref<ISidebar> _sidebar;
};

} // namespace lm
