/*
 * Turns module lists from a login answer or from the storage folder into one XML form, reads that
 * into the shared moduleCatalog(), and loads, creates and unloads the running module. init() must
 * have filled the catalog before modules can be looked up. loadApplication() keeps the callback
 * and starts a loader; onAppLoadSuccess() then finds the class, creates the object and delivers
 * it. unloadModule() undoes this and also abandons a load by clearing the callback.
 */
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_class.h"

#include "controls/units/magnitudes.h"
#include "controls/units/unit.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "platform/codec/json.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/app_loaders.h"
#include "shell/modules/application_module.h"
#include "shell/modules/module_commands.h"
#include "shell/modules/module_templates.h"
#include "shell/navigation/screen_manager.h"

namespace lm {
namespace {

using codec::XmlElement;

/// Appends what the login's list and the list of stored modules both say of a module.
XmlElement appendModule(const XmlElement& list, const Value& record) {
    // Each pair is the XML attribute and the record's field. Mind the first two: the record's "id"
    // becomes fileTypeId, while "name_identifier" becomes the module's id.
    constexpr std::pair<const char*, const char*> Fields[] = {
        {"id", "name_identifier"},
        {"fileTypeId", "id"},
        {"name", "name"},
        {"extension", "extension"},
        {"className", "class_name"},
        {"helpURL", "help_url"},
        {"createsProjects", "creates_projects"},
        {"createsAnimations", "creates_animations"},
        {"hasTemplates", "has_templates"},
        {"version", "version"},
    };
    const XmlElement module = list.append("module");
    for (const auto& [attribute, field] : Fields)
        module.setAttribute(attribute, record[field].toString());
    return module;
}

Ref<ModuleInfo> readModule(const XmlElement& element, const QString& defaultApp) {
    // A flag is set by "true" or by a number equal to 1.
    const auto flag = [&](const char* name) {
        return element.attribute(name) == "true" || parseNumber(element.attribute(name)) == 1;
    };
    const auto module = make<ModuleInfo>();
    module->id = element.attribute("id");
    module->fileTypeId = toInt(parseNumber(element.attribute("fileTypeId")));
    module->name = element.attribute("name");
    module->description = element.attribute("description");
    module->version = element.attribute("version");
    module->className = element.attribute("className");
    // A module that the program holds itself is made from its class, without code from the service.
    if (const auto& classes = builtInModuleClasses(); classes.contains(module->className))
        module->type = classes.at(module->className);
    module->helpURL = element.attribute("helpURL");
    module->extension = element.attribute("extension");
    module->createsProjects = flag("createsProjects");
    module->createsAnimations = flag("createsAnimations");
    module->setHasTemplates(flag("hasTemplates"));
    module->status = element.attribute("status");
    module->hash = element.attribute("hash");
    module->baseURL = element.attribute("baseURL");
    // Without the check for empty text, a list that names no default would mark a module without
    // an id as the default.
    module->isDefaultApp = !defaultApp.isEmpty() && module->id == defaultApp;
    return module;
}

QString storedListPath() {
    return FileHandler::applicationStorageDirectory("modules/modules.json");
}

// Makes versions comparable as numbers: "1.10" gives {1, 10, 0} and so ranks above "1.9.3", which
// it would not as text. Missing parts and parts that are not whole numbers count as 0, and
// anything after the third part is ignored.
std::array<int, 3> versionParts(const QString& version) {
    const QStringList parts = version.split('.');
    return {parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt()};
}

/// The newest version among a module's files, which are named "<name>-<version>.lib".
std::optional<QString> newestStoredVersion(const QString& name, const QStringList& paths) {
    // The name is escaped because it may hold characters with a meaning in patterns. The digit
    // after the hyphen keeps the name "Optics" from matching "Optics-Lab-1.0.lib".
    const QRegularExpression pattern('^' + QRegularExpression::escape(name) + R"(-(\d.*)\.lib$)");
    std::optional<QString> newest;
    for (const QString& path : paths) {
        const auto match = pattern.match(runtime::fileName(path));
        if (match.hasMatch() && (!newest || versionParts(*newest) < versionParts(match.captured(1))))
            newest = match.captured(1);
    }
    return newest;
}

// Joins the stored list with the library files that lie in the same folder. The files decide which
// modules appear and at which version; the records supply the rest.
XmlElement listStoredModules() {
    const XmlElement list = XmlElement::create("modules");
    const QStringList paths = runtime::listDirectory(runtime::parentPath(storedListPath()));
    const Value stored = codec::tryParseJson(FileHandler::readTextFile(storedListPath()).value_or("").toUtf8());
    for (const Value& record : stored["modules"].items()) {
        const auto version = newestStoredVersion(record["name"].toString(), paths);
        // A record without a library file cannot be loaded offline, so it is left out.
        if (!version)
            continue;
        const XmlElement module = appendModule(list, record);
        // These replace values that appendModule() has just copied from the record. With a record
        // at 1.2 and a newest file at 1.3, the version becomes "1.3" and the hash stays empty.
        module.setAttribute("hasTemplates", "false");
        module.setAttribute("version", *version);
        module.setAttribute("status", record["status"].toString());
        // The record's hash is that of its own version.
        module.setAttribute("hash", *version == record["version"].toString() ? record["hash"].toString() : "");
    }
    return list;
}

} // namespace

XmlElement AppsHandler::initWithModulesInfos(const Value& answer) {
    const XmlElement list = convertToXML(answer["modules"], answer["url"].toString());
    init(list);
    return list;
}

XmlElement AppsHandler::convertToXML(const Value& records, QString baseUrl) {
    // Only one trailing slash is removed, so "a/b/" becomes "a/b".
    if (baseUrl.endsWith('/'))
        baseUrl.chop(1);
    // The order is by character code, which puts "Zoo" before "apple"; records with equal names
    // keep their order.
    if (const auto sorted = records.asList())
        std::ranges::stable_sort(sorted->items, {}, [](const Value& record) { return record["name"].toString(); });

    const XmlElement list = XmlElement::create("modules");
    for (const Value& record : records.items()) {
        if (record["status"].toString() == "dev" && !Config::IS_DEVELOPER_MODUS())
            continue;
        const XmlElement module = appendModule(list, record);
        module.setAttribute("description", "");
        module.setAttribute("status", record["status"].toString());
        module.setAttribute("hash", record["hash"].toString());
        module.setAttribute("baseURL", baseUrl);
        module.setAttribute("banner", "");
    }
    return list;
}

void AppsHandler::init(const XmlElement& modulesXml) {
    AppsHandler& self = getInstance();
    auto& listed = moduleCatalog().modules;
    // The catalog is emptied before the old modules are disposed of, so a lookup made meanwhile
    // cannot find one of them.
    for (const auto& module : std::exchange(listed, {}))
        module->dispose();
    self._modulesXml = modulesXml;
    self._useLocalModules = Config::FORCE_USE_LOCAL_MODULES();

    // The developer's own module, if configured, is read in the same way as the others and comes
    // last.
    std::vector<XmlElement> elements = modulesXml.select(".//module");
    if (Config::DEV_MODULE_INFO())
        elements.push_back(Config::DEV_MODULE_INFO());
    for (const XmlElement& element : elements) {
        listed.push_back(readModule(element, modulesXml.attribute("defaultApp")));
        ModuleTemplates::parseModuleTemplates(listed.back());
    }
    // The lookup goes through the catalog, so it has to follow the loop that fills it.
    const auto player = getModuleByFileExtension("lpl");
    self._playerId = player ? player->fileTypeId : -1;
}

void AppsHandler::initStandaloneApplication(const Ref<ModuleInfo>& module) {
    moduleCatalog().mainModule = module;
    moduleCatalog().modules = {module};
}

void AppsHandler::loadApplication(Ref<ModuleInfo> module, Loaded callback) {
    _callback = std::move(callback);
    if (Config::IS_REAL_STANDALONE_APP())
        module = MAIN_APP_MODULE();
    if (!module)
        return onAppLoadError();
    // An object that already exists is delivered again without a load, which keeps it the only one
    // of its module.
    if (module->instance)
        return deliver(module->instance.lock());

    // Only one loader is held at a time; a new request disposes of the one before.
    disposeAndClear(_loader);
    if (module->type)
        _loader = make<ClassAppLoader>(module);
    else
        _loader = make<AppLoader>(module, _useLocalModules);
    // The extra reference keeps the loader alive while load() runs, because its callbacks may come
    // before it returns and may clear _loader.
    ref(_loader.get())->load({this, &AppsHandler::onAppLoadSuccess}, {this, &AppsHandler::onAppLoadError});
}

void AppsHandler::onAppLoadSuccess() {
    // An empty callback means that unloadModule() has abandoned this load or that the module was
    // already delivered.
    if (!_callback)
        return;
    const ModuleClass type = findModuleClass();
    // findModuleClass() has already told the user.
    if (!type)
        return;
    try {
        createInstance(type);
    } catch (...) {
        reportCurrentException();
        // Clears the half-made object, the running entry and the loader before the error path
        // leaves the screen.
        unloadModule();
        return onAppLoadError();
    }
    // Passes a reference of its own, because the callback may unload the module and thereby clear
    // _instance.
    deliver(Ref(_instance));
}

// Returns an empty class when the loader throws an Error, after logging it and alerting the user.
// Other exceptions pass through.
ModuleClass AppsHandler::findModuleClass() {
    try {
        const ModuleClass type = _loader->getModuleClass();
        const QString stars(45, '*');
        const ModuleInfo& module = *_loader->moduleInfo();
        Log::print(QStringList{stars, "MODULE CLASS: " + (module.className.isEmpty() ? module.name : module.className),
                               "MODULE VERSION: " + versionOf(type),
                               "LOADED LOCALLY: " + Value(_loader->loadingLocally()).toString(), stars}
                       .join('\n'));
        return type;
    } catch (const Error& error) {
        BusyIndicator::hide();
        Log::error("AppsHandler.onAppLoadSuccess()", error.message());
        Log::print("Module load error: " + error.message());
        Modal::alert("Uhh!\nModules class not not found in file!\nSee log for more infos.");
        // No module will come to do it, and the user needs a way out of the empty page.
        if (LumetraTabBar* bar = LumetraTabBar::getInstance())
            bar->enableBackButton(true);
        return {};
    }
}

void AppsHandler::createInstance(const ModuleClass& type) {
    Magnitudes::reload();
    Unit::reload();
    // The running entry is set before the object is made, so the module's constructor can already
    // find it. If type() throws, unloadModule() resets it.
    const Ref<ModuleInfo> module = moduleCatalog().running = _loader->moduleInfo();
    _instance = type();
    _instance->type = type;
    _instance->setAppInfo(module);
    module->instance = _instance;
    // The lambda captures a bare pointer and so does not itself keep the module alive.
    module->detachInstance = {_instance, [instance = _instance.get()] {
                                  instance->type = nullptr;
                                  instance->setAppInfo(nullptr);
                              }};
}

void AppsHandler::deliver(const Ref<ApplicationModule>& instance) {
    LumetraTabBar::updateHeader();
    // The callback is emptied before it runs, so that a new load started from inside it can store
    // its own.
    std::exchange(_callback, {})(instance);
}

void AppsHandler::onAppLoadError() {
    BusyIndicator::hide();
    Modal::alert(Message::COULD_NOT_OPEN_MODULE());
    ScreenManager::getInstance().goBack();
}

// The loader goes after the object and the catalog's link to it, since both may depend on code
// that it loaded. It can be called with nothing loaded.
void AppsHandler::unloadModule() {
    disposeAndClear(_instance);
    if (const auto module = std::exchange(moduleCatalog().running, nullptr))
        module->removeInstanceAndCleanUp();
    disposeAndClear(_loader);
    // This makes onAppLoadSuccess() ignore a load that still finishes.
    _callback = nullptr;
    LumetraTabBar::updateHeader();
}

void AppsHandler::onDispose() {
    unloadModule();
    Object::onDispose();
}

void AppsHandler::loadMainApp() {
    if (hasMainApp())
        make<CMDOpenModule>(modules().front())->execute();
}

QString AppsHandler::moduleName() const {
    return moduleCatalog().running ? moduleCatalog().running->name : "";
}

bool LocalModules::isAvailable() {
    // Tells only that the list file exists; getLocalModules() may still come out empty.
    return FileHandler::fileExists(storedListPath());
}

XmlElement LocalModules::getLocalModules() {
    // Built on first use, so a library stored later in the same run does not appear.
    static const Global<XmlElement> list{&listStoredModules};
    return *list;
}

} // namespace lm
