#pragma once

#include "platform/runtime/desktop.h"

#include <functional>

namespace lm {

namespace display {
class Texture;
}

class ApplicationModule;
class ScreenData;

/// Makes the object of a module that is compiled into the program.
using ModuleClass = std::function<Ref<ApplicationModule>()>;

/// Describes one application module.
class ModuleInfo : public Object {
public:
    /// For the module's project files.
    runtime::FileFilter fileFilter() const { return {name, "*." + extension}; }

    /// Where the module's library lies in the storage folder, and in the installation. Each is empty when the names
    /// that it is built from, which come from the server, would lead out of the "modules" folder.
    QString nativePath() const;
    QString nativeInstallPath() const;
    bool isLocallyAvailable() const;
    /// Where the library is downloaded from.
    QString moduleURL() const;
    /// Writes `modulesBinaryBytes`, if any, to `nativePath()`. A failure only means another download next time.
    void saveLocally() const;

    /// The icon named like the id, else the general one; null when the theme has neither.
    Ref<display::Texture> texture() const;

    bool hasHelpURL() const { return !helpURL.isEmpty(); }
    void navigateToHelp();

    /// True when the module list says so, or when there are templates in the user's language.
    bool hasTemplates() const;
    void setHasTemplates(bool hasTemplates) { _hasTemplates = hasTemplates; }

    /// Unloading: calls `detachInstance`, then forgets the module object and the library's bytes.
    void removeInstanceAndCleanUp();

    /// In reverse-domain form.
    QString id;
    QString name;
    QString description;
    QString version;
    /// The module's main class inside its library.
    QString className;
    QString helpURL;
    /// Of its project files, without the point.
    QString extension;
    /// Stamped on every file that the module makes.
    int fileTypeId = 0;
    bool isDefaultApp = false;
    bool createsProjects = false;
    bool createsAnimations = false;
    /// "dev" marks a module that is listed in developer mode only.
    QString status;
    QString baseURL;
    QString hash;
    /// The built-in module's own screens.
    std::vector<Ref<ScreenData>> screenDatas;
    ModuleClass type;
    QByteArray modulesBinaryBytes;

    /// The running module object, which the application screen owns.
    Weak<ApplicationModule> instance;
    /// Set together with `instance`: makes the module object forget its class and this record.
    Callback<> detachInstance;

protected:
    void onDispose() override;

private:
    void forgetInstance();

    mutable Ref<display::Texture> _texture;
    bool _hasTemplates = false;
};

/// The data of the module registry, which fills it; records and analytics below the registry read it.
struct ModuleCatalog {
    /// Each is null when no listed module matches.
    Ref<ModuleInfo> getModuleByFileID(int fileTypeId) const;
    Ref<ModuleInfo> getModuleByFileExtension(const QString& extension) const;

    std::vector<Ref<ModuleInfo>> modules;
    /// The built-in module. Setting one with a `type` makes this a single-module build.
    Ref<ModuleInfo> mainModule;
    /// That of the running module, or null.
    Ref<ModuleInfo> running;
};

ModuleCatalog& moduleCatalog();

} // namespace lm
