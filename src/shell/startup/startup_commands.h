#pragma once

#include "foundation/designpatterns/cmd_generic.h"

#include <QStringList>

namespace lm {

class AssetsCopier;

/// Unpacks the installation's asset archives into the storage folder: over what is there when the version has changed,
/// otherwise only what is missing. The version is noted only after a run in which no file failed.
class CMDCopyFilesAndFolders final : public CmdGeneric {
public:
    CMDCopyFilesAndFolders(Callback<> successHandler, Callback<double> progressHandler);

    void execute() override;

    bool verbose = false;

private:
    void onCopierProgress(const Ref<AssetsCopier>& copier);
    void onCopierComplete(const Ref<AssetsCopier>& copier);
    void logAssets() const;

    Callback<> _successHandler;
    Callback<double> _progressHandler;
    qsizetype _archiveCount = 0;
    int _fullReports = 0;
    int _errorFiles = 0;
    /// One for each archive that is done.
    QList<QStringList> _logRows;
};

/// Reads the language archive and chooses the user's language: the stored one, else the system's.
class CMDLoadLanguageFiles final : public CmdGeneric {
public:
    CMDLoadLanguageFiles(Callback<> successHandler, Callback<QString> errorHandler);

    void execute() override;

private:
    Callback<> _successHandler;
    Callback<QString> _errorHandler;
};

} // namespace lm
