/*
 * Reads and writes whole files, directly or through file_promises, and runs downloads on a
 * FileDownloader. A download passes the downloader's events to its own slots, and moves the
 * temporary file onto the target after completion. Success and failure both end in finish(), whose
 * disposal also cleans up.
 */
#include "services/io/binary_file_handler.h"

#include "foundation/util/log.h"
#include "platform/core/numbers.h"
#include "platform/runtime/files.h"
#include "services/io/file_downloader.h"
#include "services/io/file_promises.h"

#include <QRandomGenerator>
#include <QScopeGuard>

namespace lm {

std::optional<QByteArray> BinaryFileHandler::readContent(const QString& file) {
    return runtime::exists(file) ? std::optional(runtime::readFile(file)) : std::nullopt;
}

Ref<Promise<QByteArray>> BinaryFileHandler::readContentAsync(const QString& file) {
    return file_promises::read<QByteArray>(file, std::identity());
}

void BinaryFileHandler::writeContent(const QString& file, const QByteArray& bytes) {
    try {
        runtime::writeFile(file, bytes);
    } catch (const Error& error) {
        Log::error("BinaryFileHandler.writeContent(file, bytes)", error.message(), true);
    }
}

Ref<Promise<>> BinaryFileHandler::writeContentAsync(const QString& file, const QByteArray& bytes) {
    // Capturing by reference is fine, because file_promises::write runs the lambda before it
    // returns.
    return file_promises::write([&] { runtime::writeFile(file, bytes); });
}

Ref<BinaryFileHandler> BinaryFileHandler::download(const QString& remoteURL, const QString& file) {
    auto handler = make<BinaryFileHandler>();
    handler->start(remoteURL, file);
    return handler;
}

void BinaryFileHandler::start(const QString& remoteURL, const QString& file) {
    using runtime::HttpLoader;
    holdSelf();
    _target = file;
    // The temporary file lies beside the target, and the random suffix makes it unlikely that two
    // downloads of one target share it.
    _temporary = file + ".tmp." + numberText(QRandomGenerator::global()->bounded(99999.0));
    _downloader = make<FileDownloader>();
    _downloader->on(HttpLoader::PROGRESS, this,
                    [this](const runtime::HttpProgress& state) { execCommand(ON_PROGRESS, state.fraction(), this); });
    // The code is stored before the slot runs, so httpResponseStatus() already agrees with the
    // argument.
    _downloader->on(HttpLoader::RESPONSE_STATUS, this,
                    [this](int code) { execCommand(ON_HTTP_RESPONSE_STATUS, _httpResponseStatus = code, this); });
    _downloader->on(HttpLoader::STATUS, this,
                    [this](int code) { execCommand(ON_HTTP_STATUS, _httpStatus = code, this); });
    _downloader->on(HttpLoader::IO_ERROR, this, [this](const QString& message) { finish(ON_ERROR, message); });
    _downloader->on(HttpLoader::COMPLETE, this, [this] {
        // Disposing the downloader closes the temporary file, which has to happen before the move.
        disposeAndClear(_downloader);
        after(10ms, &BinaryFileHandler::moveIntoPlace);
    });
    _downloader->load(remoteURL, _temporary);
}

void BinaryFileHandler::moveIntoPlace() {
    try {
        runtime::moveFile(_temporary, _target);
    } catch (const Error& error) {
        return finish(ON_ERROR, error.message());
    }
    finish(ON_COMPLETE, _target);
}

void BinaryFileHandler::finish(const Outcome<QString>& outcome, const QString& argument) {
    // The guard disposes only after the slot has run, so the slot can still query this handler,
    // and it does so even if the slot throws.
    const auto end = qScopeGuard([this] { dispose(); });
    execCommand(outcome, argument, this);
}

void BinaryFileHandler::onDispose() {
    disposeAndClear(_downloader);
    // The downloader goes first so the file is closed. After a successful move nothing is left
    // under this name; otherwise this removes the partial file.
    runtime::tryRemovePath(_temporary);
    AbstractPromise::onDispose();
}

} // namespace lm
