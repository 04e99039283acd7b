#pragma once

#include "model/records/module_info.h"
#include "platform/codec/xml.h"
#include "platform/core/global.h"
#include "platform/core/value.h"

namespace lm {

class IAPPLoader;

/// The registry of modules: the list of those that the user may open, and the loading and unloading of the one that
/// runs.
class AppsHandler final : public Object {
public:
    using Loaded = Callback<Ref<ApplicationModule>>;

    static AppsHandler& getInstance() { return singleton<AppsHandler>(); }

    static const std::vector<Ref<ModuleInfo>>& modules() { return moduleCatalog().modules; }
    /// The built-in module of a single-module build; otherwise null.
    static const Ref<ModuleInfo>& MAIN_APP_MODULE() { return moduleCatalog().mainModule; }
    /// What `init` was last given.
    static const codec::XmlElement& MODULES_XML() { return getInstance()._modulesXml; }
    /// The file type of the lesson player, or -1 when that is not listed.
    static int PLAYER_ID() { return getInstance()._playerId; }

    /// Takes the "modules" object of a login answer, and answers the XML made of it.
    static codec::XmlElement initWithModulesInfos(const Value& answer);
    /// Sorts the list of records in place, by name. Modules in development are listed in developer mode only.
    static codec::XmlElement convertToXML(const Value& records, QString baseUrl);
    /// Replaces the list.
    static void init(const codec::XmlElement& modulesXml);
    /// Makes this a single-module build. Call it before the shell starts.
    static void initStandaloneApplication(const Ref<ModuleInfo>& module);

    /// Each is null when no listed module matches.
    static Ref<ModuleInfo> getModuleByFileID(int id) { return moduleCatalog().getModuleByFileID(id); }
    static Ref<ModuleInfo> getModuleByFileExtension(const QString& extension) {
        return moduleCatalog().getModuleByFileExtension(extension);
    }

    /// Calls back with the module's one object, at once for a built-in module. A failure is shown to the user instead.
    /// A single-module build loads its own module, whatever it is asked for.
    void loadApplication(Ref<ModuleInfo> module, Loaded callback);
    /// After the module's object was destroyed; it also abandons a load.
    void unloadModule();

    bool hasMainApp() const { return !modules().empty(); }
    void loadMainApp();
    /// That of the running module, or empty.
    QString moduleName() const;

private:
    void onDispose() override;
    void onAppLoadSuccess();
    void onAppLoadError();
    ModuleClass findModuleClass();
    void createInstance(const ModuleClass& type);
    void deliver(const Ref<ApplicationModule>& instance);

    codec::XmlElement _modulesXml;
    int _playerId = -1;
    bool _useLocalModules = false;
    Ref<IAPPLoader> _loader;
    Ref<ApplicationModule> _instance;
    Loaded _callback;
};

/// The modules whose code is already in the storage folder, for a session without the network.
struct LocalModules {
    LocalModules() = delete;

    /// Whether a login has ever left its module list behind.
    static bool isAvailable();
    /// For `AppsHandler::init`: each module at its newest stored version. Worked out once in a run.
    static codec::XmlElement getLocalModules();
};

} // namespace lm
