/*
 * Appends each arriving chunk to a local file and passes the loader's events on under the same
 * names. cancel() is the shared reset: it runs before a new load, after a failed write and on
 * disposal.
 */
#include "services/io/file_downloader.h"

#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "services/io/http.h"

namespace lm {

using runtime::HttpLoader;

FileDownloader::FileDownloader() : _loader(make<HttpLoader>(HttpLoader::ErrorStatus::Completes)) {
    listen();
}

FileDownloader::~FileDownloader() {
    _loader->close();
}

void FileDownloader::listen() {
    _loader->on(HttpLoader::OPEN, this, [this] { dispatch(HttpLoader::OPEN); });
    _loader->on(HttpLoader::RESPONSE_STATUS, this,
                [this](int code) { dispatch(HttpLoader::RESPONSE_STATUS, _httpResponseStatus = code); });
    _loader->on(HttpLoader::PROGRESS, this, &FileDownloader::onProgress);
    _loader->on(HttpLoader::STATUS, this, [this](int code) { dispatch(HttpLoader::STATUS, _httpStatus = code); });
    _loader->on(HttpLoader::IO_ERROR, this, [this](const QString& text) { dispatch(HttpLoader::IO_ERROR, text); });
    _loader->on(HttpLoader::COMPLETE, this, [this] {
        // The loader is set to complete on error statuses too, so they are sorted out here: 399
        // still completes, 400 becomes an IO_ERROR.
        if (_loader->status() < 400)
            dispatch(HttpLoader::COMPLETE);
        else
            dispatch(HttpLoader::IO_ERROR, "IOError: Download error.");
    });
}

void FileDownloader::load(const QString& remoteURL, const QString& localPath, bool overwrite) {
    // This also revokes a failure report still waiting from an earlier load, which would otherwise
    // be raised against the new one.
    cancel();
    _url = remoteURL;
    _filePath = localPath;
    _bytesLoaded = 0;
    try {
        if (overwrite && !runtime::isDirectory(localPath))
            runtime::removePath(localPath);
        _file = std::make_unique<runtime::FileAppender>(localPath);
        _loader->load({.url = remoteURL, .headers = Http::tokenHeader()});
    } catch (const Error& error) {
        // Reported in a later turn, so listeners added after load() returns still hear it; the
        // timer is kept so that cancel() can stop it.
        _failure = after(0ms, [this, message = error.message()] { dispatch(HttpLoader::IO_ERROR, message); });
    }
}

void FileDownloader::onProgress(const runtime::HttpProgress& state) {
    const QByteArray bytes = _loader->takeData();
    try {
        _file->append(bytes);
    } catch (const Error& error) {
        // Closing first ends the transfer before listeners learn of the error. The chunk that
        // failed is not added to the byte count.
        cancel();
        dispatch(HttpLoader::IO_ERROR, error.message());
        return;
    }
    _bytesLoaded += bytes.size();
    dispatch(HttpLoader::PROGRESS, state);
}

void FileDownloader::cancel() {
    _failure.cancel();
    _loader->close();
    _file.reset();
}

void FileDownloader::onDispose() {
    cancel();
    EventDispatcher::onDispose();
}

} // namespace lm
