#pragma once

#include "platform/runtime/http_loader.h"

namespace lm {

namespace runtime {
class FileAppender;
}

/// Streams an address into a file as the bytes arrive, with the user's token. It raises the events of
/// `runtime::HttpLoader`; an answer with status 400 or above is written to the file too, and ends in IO_ERROR.
/// It deletes nothing on failure: `BinaryFileHandler::download` is the safe way to fetch a file.
class FileDownloader final : public EventDispatcher {
public:
    FileDownloader();
    ~FileDownloader() override;

    /// Drops a download that is still running. Without `overwrite`, the bytes follow what the file holds.
    void load(const QString& remoteURL, const QString& localPath, bool overwrite = true);
    /// Closes the file and the connection; nothing more is raised.
    void cancel();

    const QString& url() const { return _url; }
    const QString& filePath() const { return _filePath; }
    qint64 bytesLoaded() const { return _bytesLoaded; }
    int httpStatus() const { return _httpStatus; }
    int httpResponseStatus() const { return _httpResponseStatus; }

protected:
    void onDispose() override;

private:
    void listen();
    void onProgress(const runtime::HttpProgress& state);

    Ref<runtime::HttpLoader> _loader;
    std::unique_ptr<runtime::FileAppender> _file;
    Timer _failure;
    QString _url;
    QString _filePath;
    qint64 _bytesLoaded = 0;
    int _httpStatus = 0;
    int _httpResponseStatus = 0;
};

} // namespace lm
