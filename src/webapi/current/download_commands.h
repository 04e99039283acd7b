#pragma once

#include "webapi/current/cmd_api.h"

namespace lm::runtime {
class FileAppender;
}

namespace lm {

/// Fetches a whole address as bytes.
class CMDGetBinary : public CMDAPI {
public:
    CMDGetBinary(const QString& address, Callback<QByteArray> success, ErrorHandler error,
                 Callback<double> progress = {});

protected:
    Callback<> onRequestEnd() override { return _success.with(body()); }

private:
    Callback<QByteArray> _success;
};

/// Fetches a whole address into a file, which keeps its old content unless all went well. The bytes go to a file
/// beside it as they arrive, which replaces it at the end.
class CMDDownloadBinary final : public CMDGetBinary {
public:
    CMDDownloadBinary(const QString& address, QString destination, Callback<> success = {}, ErrorHandler error = {},
                      Callback<double> progress = {});
    ~CMDDownloadBinary() override;

private:
    void onData() override;
    Callback<> onRequestEnd() override;
    void onDispose() override;
    QString partPath() const { return _destination + ".part"; }

    QString _destination;
    std::unique_ptr<runtime::FileAppender> _part;
    QString _fault;
};

/// Lets the user choose a place, downloads a cloud file there, and says how it went.
class CMDDownloadFile final : public ACommand {
public:
    CMDDownloadFile(QString url, const QString& saveAs, const QString& extension);
    void execute(Callback<> = {}) override;

private:
    void finish(const QString& message);

    QString _url;
    QString _fileName;
};

} // namespace lm
