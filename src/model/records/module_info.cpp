/*
 * Locates, stores and unloads the libraries of application modules and looks modules up in the
 * shared catalog. Downloaded bytes wait in `modulesBinaryBytes` until `saveLocally()` writes them
 * to `nativePath()`, which `isLocallyAvailable()` checks later. Unloading clears those bytes, so
 * saving must come first.
 */
#include "model/records/module_info.h"

#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "model/hooks.h"
#include "platform/core/global.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/runtime/paths.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {
namespace {

/// Relative to a root folder; nothing when the name is not a plain file name.
std::optional<QString> libraryPath(const QString& baseName) {
    // The check covers the complete file name, because the parts come from the server.
    const auto fileName = runtime::pathSegment(baseName + ".lib");
    return fileName ? std::optional("modules/" + *fileName) : std::nullopt;
}

template <class Field>
Ref<ModuleInfo> findModule(const std::vector<Ref<ModuleInfo>>& modules, Field ModuleInfo::*field, const Field& value) {
    // The first match wins, so the order of the list matters if two modules share an extension or
    // file type.
    const auto found = std::ranges::find(modules, value, field);
    return found == modules.end() ? nullptr : *found;
}

} // namespace

QString ModuleInfo::nativePath() const {
    // Online, the version is part of the file name, so a new version is not taken for the old one:
    // "abc" in version "1.2" lies at "modules/abc-1.2.lib". Otherwise the id alone names the file.
    const auto path = libraryPath(Config::IS_ONLINE_VERSION() ? name + '-' + version : id);
    return path ? FileHandler::applicationStorageDirectory(*path) : QString();
}

QString ModuleInfo::nativeInstallPath() const {
    const auto path = libraryPath(id);
    return path ? FileHandler::applicationDirectory(*path) : QString();
}

bool ModuleInfo::isLocallyAvailable() const {
    const QString path = nativePath();
    return !path.isEmpty() && FileHandler::fileExists(path);
}

QString ModuleInfo::moduleURL() const {
    return Config::USES_NEW_API() ? baseURL + '/' + hash : Path::DOMAIN_SERVICES() + "/ModulesVersion/getFile";
}

void ModuleInfo::saveLocally() const {
    if (const QString path = nativePath(); !path.isEmpty() && !modulesBinaryBytes.isEmpty())
        FileHandler::saveAt(
            path, modulesBinaryBytes, [] {}, [] {});
}

Ref<display::Texture> ModuleInfo::texture() const {
    // The id is tried first. Once `_texture` is set, neither name is looked up again; a miss is
    // not remembered, so a call made before the assets are loaded does not prevent a later
    // success.
    for (const QString& textureName : {id, QString("ostrelModule")})
        if (!_texture && globals().assets && assets().hasTexture(textureName))
            _texture = assets().getTexture(textureName);
    return _texture;
}

void ModuleInfo::navigateToHelp() {
    modelHooks().openModuleHelp(ref(this));
}

bool ModuleInfo::hasTemplates() const {
    // The hook may be unset, so it is tested before the call.
    return _hasTemplates || (modelHooks().hasModuleTemplates && modelHooks().hasModuleTemplates(*this));
}

void ModuleInfo::removeInstanceAndCleanUp() {
    // Detaching makes the module object drop its reference to this record. Holding one here keeps
    // the record alive until `forgetInstance()` is done.
    const auto self = ref(this);
    // Must run before `forgetInstance()`, which clears the callback.
    detachInstance();
    forgetInstance();
}

void ModuleInfo::forgetInstance() {
    instance = nullptr;
    detachInstance = nullptr;
    modulesBinaryBytes.clear();
}

void ModuleInfo::onDispose() {
    forgetInstance();
    Object::onDispose();
}

Ref<ModuleInfo> ModuleCatalog::getModuleByFileID(int fileTypeId) const {
    return findModule(modules, &ModuleInfo::fileTypeId, fileTypeId);
}

Ref<ModuleInfo> ModuleCatalog::getModuleByFileExtension(const QString& extension) const {
    return findModule(modules, &ModuleInfo::extension, extension);
}

ModuleCatalog& moduleCatalog() {
    static Global<ModuleCatalog> catalog;
    return *catalog;
}

} // namespace lm
