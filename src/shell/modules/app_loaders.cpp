#include "shell/modules/app_loaders.h"

#include "dialogs/feedback/busy_indicator.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/codec/digests.h"
#include "platform/runtime/http_loader.h"
#include "platform/runtime/loaded_code.h"
#include "platform/runtime/paths.h"
#include "services/io/text_file_handler.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/kiln_zephyr_wrappers/generic_file.h"
#include "services/lang/term.h"

namespace lm {
namespace {

using runtime::HttpLoader;

QString labelOf(const ModuleInfo& module) {
    return module.name + " (v" + module.version + ')';
}

runtime::HttpRequest requestFor(const ModuleInfo& module) {
    const User& user = User::getInstance();
    runtime::HttpRequest request{
        .url = module.moduleURL(),
        .method = Config::USES_NEW_API() ? "GET" : "POST",
        .form = {{"module", module.id}, {"version", module.version}, {"sessionId", user.sessionId()}}};
    if (!user.apiToken().isEmpty())
        request.headers.emplace_back("Api-Token", user.apiToken());
    return request;
}

} // namespace

ModuleClass IAPPLoader::getModuleClass() const {
    return _classes && _module->type ? _module->type : getClassWithName(_module->className);
}

ModuleClass IAPPLoader::getClassWithName(const QString& name) const {
    if (!_classes)
        return {};
    if (!hasDefinition(name))
        throw Error("The module's code has no class \"" + name + "\".");
    return _classes->at(name);
}

void IAPPLoader::onDispose() {
    unload();
    Object::onDispose();
}

ClassAppLoader::ClassAppLoader(Ref<ModuleInfo> module) : IAPPLoader(std::move(module)) {
    _classes = builtInModuleClasses();
}

AppLoader::AppLoader(Ref<ModuleInfo> module, bool useLocalModules)
    : IAPPLoader(std::move(module)), _useLocalModules(useLocalModules) {}

void AppLoader::onDispose() {
    // A download cut short never reports: the overlay put up for it must not stay to take every touch.
    if (_request) {
        disposeAndClear(_request);
        BusyIndicator::hide();
    }
    IAPPLoader::onDispose();
}

void AppLoader::load(Callback<> success, Callback<> error) {
    _success = std::move(success);
    _error = std::move(error);
    if (_module->nativePath().isEmpty() || _module->nativeInstallPath().isEmpty())
        after(0ms,
              [this] { fail("AppLoader.load()", "Its name, version or id would lead out of the modules folder."); });
    else if (_useLocalModules)
        readFile(_module->nativeInstallPath());
    else if (_module->isLocallyAvailable())
        readFile(_module->nativePath());
    else
        download();
}

void AppLoader::readFile(const QString& path) {
    _isLoadingLocally = true;
    FileHandler::loadFile(path, {this, [this](const Ref<GenericFile>& file) { onFileRead(file->data()); }},
                          {this, [this](const QString& reason) { fail("AppLoader.readFile()", reason); }},
                          {this, &BusyIndicator::setProgress});
}

void AppLoader::onFileRead(const QByteArray& bytes) {
    if (!_useLocalModules && !_module->hash.isEmpty() && !matchesHash(bytes))
        download();
    else if (loadCode(bytes))
        _success();
}

void AppLoader::download() {
    _isLoadingLocally = false;
    BusyIndicator::show();
    BusyIndicator::setTitle(term("LOADING_$", _module->name));
    Log::print("load module: " + _module->moduleURL());

    _request = make<HttpLoader>();
    _request->on(HttpLoader::PROGRESS, this, [](const runtime::HttpProgress& progress) {
        BusyIndicator::setProgress(progress.bytesTotal > 0 ? progress.fraction() : NaN);
    });
    _request->on(HttpLoader::IO_ERROR, this, [this](const QString& reason) {
        disposeAndClear(_request);
        fail("AppLoader.download()", reason);
    });
    _request->on(HttpLoader::COMPLETE, this, [this, start = Clock::now()] { onDownloaded(Clock::now() - start); });
    _request->load(requestFor(*_module));
}

void AppLoader::onDownloaded(Millis duration) {
    const QByteArray bytes = _request->takeData();
    disposeAndClear(_request);
    if (Config::MEASURE_DOWNLOAD_TIME()) {
        const QString seconds = numberText(roundHalfUp(duration.count()) / 1000);
        TextFileHandler::appensContentAsync(FileHandler::applicationStorageDirectory("timing.txt"),
                                            labelOf(*_module) + ": " + seconds + " seconds\n");
    }
    if (!matchesHash(bytes))
        return fail("AppLoader.onDownloaded()", "The download does not match its hash.");
    if (!loadCode(bytes))
        return;
    _module->modulesBinaryBytes = bytes;
    _module->saveLocally();
    _success();
}

bool AppLoader::matchesHash(const QByteArray& bytes) const {
    return codec::sha256(bytes).toHex() == _module->hash.toLower().toUtf8();
}

bool AppLoader::loadCode(const QByteArray& bytes) {
    try {
        ModuleClasses classes = builtInModuleClasses();
        runtime::loadEntryPoint<void(ModuleClasses&)>(bytes, "lumetrasRegisterClasses")(classes);
        _classes = std::move(classes);
        return true;
    } catch (const Error& error) {
        fail("AppLoader.loadCode()", error.message());
        return false;
    }
}

void AppLoader::fail(const QString& source, const QString& reason) {
    Log::error(source, "Error: Could not load module " + labelOf(*_module) + '\n' + reason);
    std::exchange(_error, {})();
}

} // namespace lm
