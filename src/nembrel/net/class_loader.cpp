#include "nembrel/net/class_loader.h"

#include "nembrel/io/fetch.h"
#include "nembrel/log/log.h"
#include "platform/codec/digests.h"
#include "platform/core/global.h"
#include "platform/display/display_object.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/loaded_code.h"

#include <set>

namespace lm::nembrel {
namespace {

std::map<QString, std::function<void(ClassDomain&)>>& bundles() {
    // Filled by static objects before the program starts, so this cannot be a Global of the run.
    static std::map<QString, std::function<void(ClassDomain&)>> all;
    return all;
}

/// Addresses whose libraries have loaded, for all class loaders.
Global<std::set<QString>> loadedAddresses;

QString fileOf(const QString& url) {
    return url.section('/', -1);
}

} // namespace

void ClassBundle::add(const QString& fileName, std::function<void(ClassDomain&)> define) {
    bundles()[fileName] = std::move(define);
}

const std::function<void(ClassDomain&)>* ClassBundle::find(const QString& fileName) {
    const auto found = bundles().find(fileName);
    return found == bundles().end() ? nullptr : &found->second;
}

ClassLoaderEvent::ClassLoaderEvent(const EventName& type, QString url,
                                   std::optional<std::pair<qint64, qint64>> progress, int countOfFiles,
                                   int numActualFile, QString ioError, QString securityError)
    : Event(type), _url(std::move(url)), _progress(progress), _countOfFiles(countOfFiles),
      _numActualFile(numActualFile), _ioError(std::move(ioError)), _securityError(std::move(securityError)) {}

QString ClassLoaderEvent::file() const {
    return _url.isNull() ? QString() : fileOf(_url);
}

QString ClassLoaderEvent::text() const {
    if (!_ioError.isNull())
        return _ioError;
    return _securityError;
}

double ClassLoaderEvent::percentsParcial() const {
    if (!_progress || _progress->second == 0)
        return 0;
    return double(_progress->first) / double(_progress->second) * 100;
}

double ClassLoaderEvent::percentsTotal() const {
    if (!_progress)
        return 0;
    return ((_numActualFile - 1) * 100 + percentsParcial()) / _countOfFiles;
}

ClassLoader::ClassLoader(Ref<ClassDomain> domain)
    : _domain(domain ? std::move(domain) : std::make_shared<ClassDomain>(ClassDomain::program())) {}

bool ClassLoader::addRequest(const QString& url) {
    if (url.isNull() || std::ranges::any_of(_queue, [&](const Entry& entry) { return entry.url == url; }))
        return false;
    if (!_addresses.contains(url))
        _addresses.append(url);
    _queue.push_back({url});
    return true;
}

void ClassLoader::trustDigest(const QString& url, const QString& sha256) {
    _digests[url] = sha256.trimmed().toLower();
}

bool ClassLoader::load(const QString& url) {
    const bool wasQueued = !url.isNull() && !addRequest(url);
    if (_current >= int(_queue.size())) {
        trace("ClassLoader::load() => Classes already loaded.");
        return false;
    }
    if (wasQueued && loadedAddresses->contains(url)) {
        announce({_queue.size() == 1 ? ClassLoaderEvent::COMPLETE : ClassLoaderEvent::LOAD_END, url});
        return true;
    }
    start(_current);
    return false;
}

void ClassLoader::announce(ClassLoaderEvent event) {
    if (event.is(ClassLoaderEvent::LOAD_START))
        onLoadStart(event);
    if (event.is(ClassLoaderEvent::ERROR))
        onError(event);
    dispatchEvent(event);
}

void ClassLoader::start(int index) {
    const QString url = _queue[index].url;
    announce({ClassLoaderEvent::LOAD_START, url});
    const int generation = _generation;
    const auto stale = [this, generation] { return generation != _generation; };

    if (const auto* bundle = ClassBundle::find(fileOf(url))) {
        Clock::post({this, [this, index, url, bundle, stale] {
                         if (stale())
                             return;
                         (*bundle)(*_domain);
                         finish(index, {}, {});
                     }});
        return;
    }
    const QString installed = runtime::installationPath("libraries/" + fileOf(url));
    const bool isInstalled = !fileOf(url).isEmpty() && runtime::exists(installed);
    const QString source = isInstalled ? installed : url;
    Fetch::bytes(
        source,
        {this,
         [this, index, url, isInstalled, stale](const QByteArray& bytes) {
             if (stale())
                 return;
             const auto digest = _digests.find(url);
             if (!isInstalled &&
                 (digest == _digests.end() || codec::sha256(bytes).toHex() != digest->second.toLatin1())) {
                 finish(index, {}, "Error #2048: Security sandbox violation: " + url + " is not a trusted library.");
                 return;
             }
             try {
                 defineFrom(url, bytes);
             } catch (const std::exception& error) {
                 finish(index, QString::fromUtf8(error.what()), {});
                 return;
             }
             finish(index, {}, {});
         }},
        {this,
         [this, index, stale](const QString& error) {
             if (!stale())
                 finish(index, error, {});
         }},
        {this, [this, url, index, stale](qint64 loaded, qint64 total) {
             if (!stale())
                 announce({ClassLoaderEvent::PROGRESS, url, std::pair{loaded, total}, int(_queue.size()), index + 1});
         }});
}

void ClassLoader::defineFrom(const QString&, const QByteArray& bytes) {
    const auto define = runtime::loadEntryPoint<void(ClassDomain&)>(bytes, EntryPoint);
    define(*_domain);
}

void ClassLoader::finish(int index, const QString& ioError, const QString& securityError) {
    const QString url = _queue[index].url;
    _queue[index].isDone = true;
    if (ioError.isNull() && securityError.isNull()) {
        loadedAddresses->insert(url);
        announce({ClassLoaderEvent::LOAD_END, url});
    } else {
        announce({ClassLoaderEvent::ERROR, url, {}, 1, 1, ioError, securityError});
        if (!ioError.isNull())
            announce({ClassLoaderEvent::IO_ERROR, url, {}, 1, 1, ioError});
        else
            announce({ClassLoaderEvent::SECURITY_ERROR, url, {}, 1, 1, {}, securityError});
    }
    _current = index + 1;
    if (_current < int(_queue.size()))
        start(_current);
    else
        // Also after a failure of the last library, so that whoever waits for the run goes on.
        announce({ClassLoaderEvent::COMPLETE, url});
}

void ClassLoader::unLoadAllClasses() {
    ++_generation;
    for (const Entry& entry : _queue)
        loadedAddresses->erase(entry.url);
    _queue.clear();
    _domain = nullptr;
}

void ClassLoader::reloadClasses(Ref<ClassDomain> domain) {
    unLoadAllClasses();
    _domain = domain ? std::move(domain) : std::make_shared<ClassDomain>(ClassDomain::program());
    _current = 0;
    for (const QString& url : _addresses)
        _queue.push_back({url});
    load();
}

Ref<display::DisplayObject> ClassLoader::getLinkedDisplayObject(const QString& name) const {
    return _domain ? as<display::DisplayObject>(_domain->create(name)) : nullptr;
}

} // namespace lm::nembrel
