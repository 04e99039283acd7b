#pragma once

/// The web commands that need the project format.

#include "foundation/designpatterns/cmd_generic.h"
#include "model/records/module_info.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/cmd_web_service.h"

namespace lm {

/// Receives a decoded project and the module that opens it, which is null when none is registered.
using ProjectLoaded = Callback<Ref<ProjectFile>, Ref<ModuleInfo>>;

/// Uploads a project's file (`ProjectSerializer`'s) with its thumbnail: over its cloud file when it has one, else as a
/// new file.
class CMDSaveProject final : public CMDProjectForm {
public:
    CMDSaveProject(const Ref<ProjectFile>& project, const QByteArray& file, const QByteArray& screenshot,
                   Callback<QString> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;
};

/// The same for the legacy service.
class WSCMDSaveProjectOnCloud final : public CMDWebService {
public:
    WSCMDSaveProjectOnCloud(Ref<ProjectFile> project, const QByteArray& file, const QByteArray& screenshot,
                            Callback<QString> success, ErrorHandler error);

private:
    bool isSuccess(const Value& answer) const override;
    Callback<> accept(const Value& answer) override;
    void onDispose() override;

    Ref<ProjectFile> _project;
    Callback<QString> _success;
};

/// Fetches a project's `fileURL` and decodes it into the project, with the progress on the busy indicator. It holds
/// itself until it has called one of its handlers.
class ProjectDownload : public CmdGeneric {
public:
    ProjectDownload(Ref<ProjectFile> project, ProjectLoaded success, ErrorHandler error);

    void execute() override;

    /// See `WebCommand::onOffline`.
    Callback<> onOffline;

protected:
    virtual Ref<WebCommand> createRequest(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                                          Callback<double> progress) const = 0;

private:
    void onLoadedData(const QByteArray& bytes);
    void fail(const QString& message, const QString& cause);
    void onDispose() override;

    Ref<ProjectFile> _project;
    ProjectLoaded _success;
    ErrorHandler _error;
    Ref<WebCommand> _request;
};

class CMDGetProject final : public ProjectDownload {
public:
    using ProjectDownload::ProjectDownload;

private:
    Ref<WebCommand> createRequest(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                                  Callback<double> progress) const override;
};

class WSCMDLoadProject final : public ProjectDownload {
public:
    using ProjectDownload::ProjectDownload;

private:
    Ref<WebCommand> createRequest(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                                  Callback<double> progress) const override;
};

} // namespace lm
