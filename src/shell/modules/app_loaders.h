#pragma once

#include "platform/core/callback.h"
#include "shell/modules/module_class.h"

namespace lm::runtime {
class HttpLoader;
}

namespace lm {

/// Gets at the code of one module, for one run of it. Disposing it abandons the load.
class IAPPLoader : public Object {
public:
    explicit IAPPLoader(Ref<ModuleInfo> module) : _module(std::move(module)) {}

    /// Ends with exactly one of the two.
    virtual void load(Callback<> success, Callback<> error) = 0;
    virtual void unload() { _classes.reset(); }
    const Ref<ModuleInfo>& moduleInfo() const { return _module; }
    /// The code came from this machine.
    virtual bool loadingLocally() const { return true; }

    /// These give nothing before the code is loaded, and throw for a name that it does not hold.
    ModuleClass getModuleClass() const;
    ModuleClass getClassWithName(const QString& name) const;
    ModuleClass getDefinition(const QString& name) const { return getClassWithName(name); }
    bool hasDefinition(const QString& name) const { return _classes && _classes->contains(name); }

    void destroy() { dispose(); }

protected:
    void onDispose() override;

    Ref<ModuleInfo> _module;
    std::optional<ModuleClasses> _classes;
};

/// For a module that is compiled into the program. It succeeds inside `load`.
class ClassAppLoader final : public IAPPLoader {
public:
    explicit ClassAppLoader(Ref<ModuleInfo> module);

    void load(Callback<> success, Callback<>) override { success(); }
};

/// For a module that is a library: the stored one, or else a download. Code is stored and run only when its SHA-256
/// digest is the list's `hash`; the exceptions are a stored version of which the list knows no hash, and the
/// installation's own files, which a developer can ask for.
class AppLoader final : public IAPPLoader {
public:
    AppLoader(Ref<ModuleInfo> module, bool useLocalModules);

    void load(Callback<> success, Callback<> error) override;
    bool loadingLocally() const override { return _isLoadingLocally; }

private:
    void onDispose() override;
    void readFile(const QString& path);
    void onFileRead(const QByteArray& bytes);
    void download();
    void onDownloaded(Millis duration);
    bool matchesHash(const QByteArray& bytes) const;
    bool loadCode(const QByteArray& bytes);
    void fail(const QString& source, const QString& reason);

    bool _useLocalModules;
    bool _isLoadingLocally = false;
    Ref<runtime::HttpLoader> _request;
    Callback<> _success;
    Callback<> _error;
};

} // namespace lm
