#include "services/io/resource.h"

#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "platform/codec/json.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "services/io/binary_file_handler.h"
#include "services/io/http.h"

#include <QDebug>
#include <QUrl>

namespace lm {
namespace {

using VersionPair = std::pair<int, int>;

QString storeFolder() {
    return runtime::storagePath("resources");
}

double finiteOrZero(double fraction) {
    return std::isfinite(fraction) ? fraction : 0;
}

VersionPair versionOf(const Value& record) {
    return {std::max(record["major_version"].toInt(), 0), std::max(record["minor_version"].toInt(), 0)};
}

} // namespace

Resource::Resource(const QString& id, const QString& resolution, int major, int minor)
    : _id(id), _resolution(resolution), _major(major), _minor(minor) {
    if (id.isEmpty())
        throw Error("Parameter $id cannot be null and must not be empty.");
    if (!runtime::pathSegment(id))
        throw Error("Parameter $id must be a plain file name.");
    if (resolution != "hd" && resolution != "sd" && resolution != "none")
        throw Error("Parameter $resolution must be 'hd', 'sd' or 'none'.");
    setRememberExecutedActions(true);
}

template <class T>
Callback<T> Resource::holding(void (Resource::*method)(const T&)) {
    return {this, [self = ref(this), method](const T& value) { (*self.*method)(value); }};
}

QString Resource::getFile() const {
    return storeFolder() + u'/' +
           QStringList{_id, QString::number(_major), QString::number(_minor), _resolution}.join(DELIMITER);
}

bool Resource::exists() const {
    return runtime::exists(getFile());
}

QString Resource::url() const {
    QStringList pieces{Path::DOMAIN_SERVICES(), "resources", QUrl::toPercentEncoding(_id), _resolution};
    if (_major >= 0)
        pieces << QString::number(_major);
    pieces << (hasVersion() ? QString::number(_minor) : "latest");
    return pieces.join(u'/');
}

QString Resource::toString() const {
    return QStringLiteral("[Resource id:'%1' major:%2 minor:%3 resolution:'%4']")
        .arg(_id, QString::number(_major), QString::number(_minor), _resolution);
}

Resource& Resource::load() {
    trace("Load.");
    _isLoading = true;
    if (_bytes) {
        execCommand(ON_LOAD_PROGRESS, 1, this);
        Clock::after(10ms, holding(&Resource::onRead).with(*_bytes));
    } else if (!exists() && session().serviceAvailable()) {
        _progress = 0;
        updateAndDownload();
    } else {
        if (!session().serviceAvailable())
            takeStoredVersion();
        read();
    }
    return *this;
}

Resource& Resource::update() {
    _isDownloading = false;
    findVersion();
    return *this;
}

Resource& Resource::updateAndDownload() {
    _isDownloading = true;
    findVersion();
    return *this;
}

void Resource::findVersion() {
    trace("Update.");
    const bool isOnline = session().serviceAvailable();
    if (_isLoading && (exists() || (!isOnline && takeStoredVersion()))) {
        load();
    } else if (!exists() && !isOnline) {
        execCommand(ON_UPDATE_ERROR, "No internet connection available.", this);
    } else if (!exists() && !hasVersion()) {
        _lookup = &Http::GET(url())
                       ->onComplete(holding(&Resource::onVersionAnswer))
                       .onError(holding(&Resource::onLookupError));
    } else if (!exists() && _isDownloading) {
        download();
    } else {
        execCommand(ON_UPDATE_COMPLETE, Value::map(), this);
    }
}

void Resource::onVersionAnswer(const Value& answer) {
    const Value data = answer["data"];
    if ((!data.isMap() && !data.isList()) || answer["code"].toInt() == 404) {
        _error = answer["message"].toString();
        return execCommand(_isLoading ? ON_LOAD_ERROR : ON_DOWNLOAD_ERROR, _error, this);
    }
    takeLatestVersion(data);
    execCommand(ON_UPDATE_COMPLETE, data, this);
    if (!_isDownloading || isDisposed())
        return;
    if (!exists())
        download();
    else if (_isLoading)
        load();
}

void Resource::onLookupError(const QString& message) {
    _isVersionFetched = true;
    const Value explanation = codec::tryParseJson(message.toUtf8())["message"];
    _error = explanation.isText() ? explanation.toString() : message;
    execCommand(_isLoading ? ON_LOAD_ERROR : ON_DOWNLOAD_ERROR, _error, this);
}

void Resource::takeLatestVersion(const Value& data) {
    VersionPair latest = versionOf(data);
    for (const Value& record : data.items())
        if (record["resolution"].toString() == _resolution && (_major < 0 || versionOf(record).first == _major))
            latest = std::max(latest, versionOf(record));
    _major = _major < 0 ? latest.first : _major;
    _minor = _minor < 0 ? latest.second : _minor;
    _isVersionFetched = true;
}

bool Resource::takeStoredVersion() {
    std::optional<VersionPair> newest;
    for (const QString& path : runtime::listDirectory(storeFolder())) {
        const QStringList pieces = runtime::fileName(path).split(DELIMITER);
        if (pieces.size() != 4 || pieces[0] != _id || pieces[3] != _resolution)
            continue;
        if (const VersionPair version{pieces[1].toInt(), pieces[2].toInt()}; _major < 0 || version.first == _major)
            newest = std::max(newest.value_or(version), version);
    }
    if (newest)
        std::tie(_major, _minor) = *newest;
    return newest.has_value();
}

Resource& Resource::download() {
    if (!hasVersion()) {
        if (_isVersionFetched)
            throw Error("Resource has no valid version number.");
        return updateAndDownload();
    }
    trace("Download.");
    _progress = 0;
    _error.clear();
    _download = &BinaryFileHandler::download(url(), getFile())
                     ->onProgress(holding(&Resource::onDownloadAdvanced))
                     .onComplete(holding(&Resource::onDownloaded))
                     .onError(holding(&Resource::onDownloadFailed));
    return *this;
}

void Resource::onDownloadAdvanced(const double& fraction) {
    _progress = _isLoading ? finiteOrZero(fraction) / 2 : finiteOrZero(fraction);
    execCommand(ON_DOWNLOAD_PROGRESS, finiteOrZero(fraction), this);
    if (_isLoading)
        execCommand(ON_LOAD_PROGRESS, _progress, this);
}

void Resource::onDownloaded(const QString& file) {
    execCommand(ON_DOWNLOAD_COMPLETE, file, this);
    if (_isLoading)
        read();
}

void Resource::onDownloadFailed(const QString& message) {
    trace("Download failed. " + message);
    _error = message;
    execCommand(ON_DOWNLOAD_ERROR, message, this);
    if (_isLoading)
        execCommand(ON_LOAD_ERROR, message, this);
}

void Resource::read() {
    trace("Read.");
    _progress = 0.5;
    BinaryFileHandler::readContentAsync(getFile())
        ->onProgress(holding(&Resource::onReadAdvanced))
        .onSuccess(holding(&Resource::onRead))
        .onFail(holding(&Resource::onReadFailed));
}

void Resource::onReadAdvanced(const double& fraction) {
    _progress = 0.5 + fraction / 2;
    execCommand(ON_LOAD_PROGRESS, _progress, this);
}

void Resource::onRead(const QByteArray& bytes) {
    _bytes = bytes;
    _progress = 1;
    execCommand(ON_LOAD_COMPLETE, bytes, this);
}

void Resource::onReadFailed(const QString& message) {
    trace("Read failed. " + message);
    execCommand(ON_LOAD_ERROR, message, this);
}

void Resource::cancel() {
    const auto self = ref(this);
    if (const auto lookup = std::exchange(_lookup, {}).lock())
        lookup->cancel();
    if (const auto download = std::exchange(_download, {}).lock())
        download->cancel();
}

void Resource::onDispose() {
    cancel();
    AbstractPromise::onDispose();
}

void Resource::trace(const QString& step) const {
    if (_verbose)
        qDebug().noquote() << toString() << step;
}

} // namespace lm
