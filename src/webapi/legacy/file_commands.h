/*
 * Declares the legacy service's file commands. Each keeps its typed success handler until the
 * answer arrives, then returns it bound to the result, so that `WebCommand` can call it once
 * reading is over. The search variants derive from the listing commands and share their reading of
 * the answer.
 */
#pragma once

#include "webapi/file_lists.h"
#include "webapi/legacy/cmd_web_service.h"

namespace lm {

/// `sort` is "ASC" or "DESC"; a negative `originModuleId` stands for any.
class WSCMDGetFiles : public CMDWebService {
public:
    WSCMDGetFiles(int fileTypeId, const QString& sort, Callback<ProjectFiles> success, ErrorHandler error,
                  bool templates = false, int originModuleId = -1);

protected:
    /// Names the answer's list and its two addresses.
    QString group;

private:
    Callback<> accept(const Value& answer) override;

    // The answer's entries are not asked for their type; each record gets the one that was
    // requested.
    int _fileTypeId;
    bool _areTemplates;
    Callback<ProjectFiles> _success;
};

class CMDSearchProjectFiles final : public WSCMDGetFiles {
public:
    CMDSearchProjectFiles(int fileTypeId, const QString& key, const QString& sort, Callback<ProjectFiles> success,
                          ErrorHandler error, bool templates = false, int originModuleId = -1);
};

class WSCMDGetImages : public CMDWebService {
public:
    WSCMDGetImages(int fileTypeId, const QString& sort, Callback<ImageInfos> success, ErrorHandler error);

protected:
    // Protected, since the image search checks the answer first and then passes it on to this one.
    Callback<> accept(const Value& answer) override;

private:
    int _fileTypeId;
    Callback<ImageInfos> _success;
};

class WSCMDSearchImageFiles final : public WSCMDGetImages {
public:
    WSCMDSearchImageFiles(int fileTypeId, const QString& key, const QString& sort, Callback<ImageInfos> success,
                          ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;
};

class WSCMDDeleteFiles final : public CMDWebService {
public:
    WSCMDDeleteFiles(const LMFiles& files, Callback<> success, ErrorHandler error);

private:
    // Stricter than the base, which takes a missing status as success: here {} is a failure and
    // {"status": 0} a success, so a deletion is reported only when the service confirms it.
    bool isSuccess(const Value& answer) const override {
        return !answer["status"].isNull() && CMDWebService::isSuccess(answer);
    }
    Callback<> accept(const Value&) override { return _success; }

    Callback<> _success;
};

class WSCMDSaveImage final : public CMDWebService {
public:
    /// The handler gets the service's message.
    WSCMDSaveImage(const ImageInfo& image, Callback<QString> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override { return _success.with(answer["message"].toString()); }

    Callback<QString> _success;
};

class WSCMDSaveDescription final : public CMDWebService {
public:
    explicit WSCMDSaveDescription(const ProjectFile& project, ErrorHandler error = {});
};

/// Posts to a whole address and hands over the answer's bytes.
class WSCMDLoadBinary final : public CMDWebService {
public:
    WSCMDLoadBinary(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                    Callback<double> progress = {});

private:
    // Replaces the JSON reading altogether, so neither `isSuccess` nor `accept` runs: a completed
    // transfer is a success whatever its bytes are, even none.
    Callback<> onRequestEnd() override { return _success.with(body()); }

    Callback<QByteArray> _success;
};

} // namespace lm
