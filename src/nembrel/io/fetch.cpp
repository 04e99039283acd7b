/*
 * Turns an address into bytes by one of two routes, chosen by whether `localPath` returns an empty
 * text. Web addresses go to an HTTP loader whose events are passed on to the callbacks. Other
 * addresses become a file path, read in a task posted to the clock, which ends in either `failed`
 * or `done`.
 */
#include "nembrel/io/fetch.h"

#include "platform/core/clock.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/http_loader.h"

#include <QUrl>

namespace lm::nembrel {
namespace {

constexpr qint64 Limit = 64 * 1024 * 1024;

} // namespace

QString Fetch::localPath(const QString& address) {
    const QUrl url(address);
    if (url.scheme() == "http" || url.scheme() == "https")
        return {};
    // Tested before the plain path, because a file URL is no absolute path and would otherwise be
    // looked up below the installation folder.
    if (url.isLocalFile())
        return url.toLocalFile();
    return QDir::isAbsolutePath(address) ? address : runtime::installationPath(address);
}

void Fetch::bytes(const QString& address, Callback<QByteArray> done, Callback<QString> failed,
                  Callback<qint64, qint64> progress) {
    const QString path = localPath(address);
    if (path.isEmpty()) {
        auto loader = make<runtime::HttpLoader>();
        loader->on(runtime::HttpLoader::PROGRESS, loader,
                   [progress](const runtime::HttpProgress& step) { progress(step.bytesLoaded, step.bytesTotal); });
        // Captures a plain pointer, so the handler that the loader keeps holds no reference to the
        // loader itself.
        loader->on(runtime::HttpLoader::COMPLETE, loader, [loader = loader.get(), done] { done(loader->data()); });
        loader->on(runtime::HttpLoader::IO_ERROR, loader, [failed](const QString& error) { failed(error); });
        loader->load({.url = address});
        return;
    }
    Clock::post(Callback<>(Owner::none(), [path, done, failed, progress] {
        if (!runtime::exists(path) || runtime::isDirectory(path)) {
            failed("Error #2035: URL Not Found. URL: " + path);
            return;
        }
        if (runtime::fileFacts(path).size > Limit) {
            failed("The file is too large: " + path);
            return;
        }
        QByteArray bytes;
        // Only the read is guarded: an exception from `progress` or `done` is not reported through
        // `failed`.
        try {
            bytes = runtime::readFile(path);
        } catch (const std::exception& error) {
            failed(QString::fromUtf8(error.what()));
            return;
        }
        progress(bytes.size(), bytes.size());
        done(bytes);
    }));
}

} // namespace lm::nembrel
