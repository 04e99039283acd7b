#pragma once

/// Projects and recordings as files of this machine. Each command holds itself until it has called one of its handlers.

#include "projects/cloud/project_transfers.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {

struct UnpackedProjectFile;

/// Writes a project that carries its module's state: to a file on desktops, into the local store on mobile devices.
/// It alerts a failure itself. The project takes its new path and name only once it is written.
class CMDSaveLocalProject final : public CmdGeneric {
public:
    CMDSaveLocalProject(Ref<ProjectFile> project, bool saveAs, Callback<> onSaved, Callback<> onError,
                        Callback<> onCancel = {});

    void execute() override;

private:
    void saveToFile(bool replaces);
    /// Compresses the file on a worker, and writes it there.
    void writeTo(const QString& path, const UnpackedProjectFile& file);
    void saveToStore(bool replaces);
    void succeed();
    void fail(const QString& cause);
    /// For a file that would not open again, found before a byte of it was written.
    void refuseAsTooLarge(const QString& cause);
    void finish(const Callback<>& handler);

    Ref<ProjectFile> _project;
    bool _saveAs;
    Callback<> _onSaved, _onError, _onCancel;
};

/// Writes a project's description into its local file, and leaves the rest of that file as it is.
class CMDUpdateLocalProjectDetails final : public CmdGeneric {
public:
    /// Throws for a project without a local file.
    explicit CMDUpdateLocalProjectDetails(const Ref<ProjectFile>& project, Callback<> onSuccess = {},
                                          ErrorHandler onError = {});

    void execute() override;

private:
    void rewrite(const QByteArray& bytes);
    void fail(const QString& cause);

    QString _path;
    QString _description;
    Callback<> _onSuccess;
    ErrorHandler _onError;
};

/// Reads a file that the user picks, or one given by its path. The error handler gets a text for the user.
class CMDLoadLocalFile : public CmdGeneric {
public:
    void browseFile();
    /// Takes a path or a "file:" address.
    void loadFile(const QString& path);
    /// Throws: a file has to be named or picked.
    void execute() override;

protected:
    CMDLoadLocalFile(ErrorHandler onError, Callback<> onCancel);

    virtual std::vector<FileFilter> filters() const = 0;
    /// Decodes the file and calls the success handler. Throwing makes the file count as unreadable.
    virtual void deliver(const GenericFile& file) = 0;
    /// Whether the busy overlay is shown while the file is decoded; whoever is handed the result hides it.
    virtual bool showsDecoding() const { return false; }

private:
    void onLoadedFile(const Ref<GenericFile>& file);
    void decode(const Ref<GenericFile>& file);
    void onFileLoadError(const QString& cause);

    ErrorHandler _onError;
    Callback<> _onCancel;
};

class CMDLoadLocalProject final : public CMDLoadLocalFile {
public:
    /// Decodes into `project`, or into a new one for null.
    CMDLoadLocalProject(Ref<ProjectFile> project, ProjectLoaded onSuccess, ErrorHandler onError,
                        Callback<> onCancel = {});

private:
    std::vector<FileFilter> filters() const override;
    void deliver(const GenericFile& file) override;
    bool showsDecoding() const override { return true; }

    Ref<ProjectFile> _project;
    ProjectLoaded _onSuccess;
};

class CMDLoadLocalAnimation final : public CMDLoadLocalFile {
public:
    CMDLoadLocalAnimation(Callback<Ref<AnimationFile>> onSuccess, ErrorHandler onError);

private:
    std::vector<FileFilter> filters() const override;
    void deliver(const GenericFile& file) override;

    Callback<Ref<AnimationFile>> _onSuccess;
};

} // namespace lm
