#pragma once

#include "model/records/pagination.h"
#include "webapi/current/account_commands.h"
#include "webapi/file_lists.h"

namespace lm {

/// A list of files or images. `sort` is "ASC" or "DESC".
class CMDList : public CMDAPI {
protected:
    CMDList(QString path, const QString& searchValue, const QString& sort, const Pagination& pagination,
            ErrorHandler error);

private:
    /// A list's answer need not carry a code.
    bool isSuccess(const Value& answer) const override;
};

class CMDGetFiles final : public CMDList {
public:
    /// An `originModuleId` of 0 or less stands for any.
    CMDGetFiles(const QString& searchValue, int fileTypeId, const QString& sort, bool getTemplates,
                const Pagination& pagination, int originModuleId, Callback<ProjectFiles> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;

    Callback<ProjectFiles> _success;
};

class CMDGetImages final : public CMDList {
public:
    CMDGetImages(const QString& searchValue, int fileTypeId, const QString& sort, const Pagination& pagination,
                 Callback<ImageInfos> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;

    Callback<ImageInfos> _success;
};

/// Shows the service's confirmation, if it gives one.
class CMDDeleteFiles final : public CMDAcknowledged {
public:
    CMDDeleteFiles(const LMFiles& files, Callback<> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;
};

/// The base of the commands that send a project's details. On success the project takes the service's id, hash and
/// dates, and the handler gets the service's message. However it ends, the project drops its serialised state.
class CMDProjectForm : public CMDAPI {
protected:
    CMDProjectForm(const char* method, QString path, Ref<ProjectFile> project, Callback<QString> success,
                   ErrorHandler error);
    Callback<> accept(const Value& answer) override;
    void onDispose() override;

    const Ref<ProjectFile> project;

private:
    Callback<QString> _success;
};

class CMDEditProjectDetails final : public CMDProjectForm {
public:
    explicit CMDEditProjectDetails(const Ref<ProjectFile>& project, Callback<QString> success = {},
                                   ErrorHandler error = {});
};

class CMDSaveImage final : public CMDAPI {
public:
    /// The handler gets the service's message.
    CMDSaveImage(const ImageInfo& image, Callback<QString> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override { return _success.with(answer["message"].toString()); }

    Callback<QString> _success;
};

} // namespace lm
