#pragma once

#include "foundation/react/abstract_promise.h"
#include "model/records/local_storage_file.h"
#include "projects/format/project_serializer.h"

namespace lm {

/// The project store of devices without file dialogs: the folder "projects" of the storage, with the index
/// "files.json". An instance is one save or deletion; it holds itself, and reports once, in a later turn.
///
///     LocalStorageFileHandler::save(project)->onSaveComplete({this, &Menu::close}).onSaveError({this, &Menu::warn});
///
/// A save that fails leaves the store and the project as they were. One that would store a file that opening refuses
/// (`codec::SizeError`) is found before anything is written, and reported as too large; without a slot for that, as
/// an error.
class LocalStorageFileHandler final : public AbstractPromise {
public:
    using ProjectFiles = std::vector<Ref<ProjectFile>>;

    /// Replaces the project's earlier save. Throws for a project without a name.
    static Ref<LocalStorageFileHandler> save(const Ref<ProjectFile>& project);
    static Ref<LocalStorageFileHandler> promptNameAndSave(const Ref<ProjectFile>& project);
    static Ref<LocalStorageFileHandler> deleteFiles(ProjectFiles projects);

    /// Newest first; by default those of the running module. Both throw without an extension, and for a damaged index.
    static std::vector<Ref<LocalStorageFile>> listFiles(QString extension = {});
    static ProjectFiles getProjectFiles(const QString& extension = {});
    static Ref<ProjectFile> convertLocalFileToProjectFile(const LocalStorageFile& file) { return file.toProjectFile(); }
    /// Lets the user pick and open one of the running module's projects.
    static void browseFiles(Callback<> success = {}, Callback<> error = {}, Callback<> cancel = {});

    LocalStorageFileHandler& onSaveComplete(const Callback<Ref<ProjectFile>>& slot) {
        return with(SAVE_COMPLETE, slot);
    }
    LocalStorageFileHandler& onSaveError(const Callback<QString>& slot) { return with(SAVE_ERROR, slot); }
    /// Receives the reason, for the log: the user's words are the caller's.
    LocalStorageFileHandler& onSaveTooLarge(const Callback<QString>& slot) { return with(SAVE_TOO_LARGE, slot); }
    LocalStorageFileHandler& onSaveProgress(const Callback<double>& slot) { return with(SAVE_PROGRESS, slot); }
    LocalStorageFileHandler& onSaveCancel(const Callback<>& slot) { return with(SAVE_CANCEL, slot); }
    LocalStorageFileHandler& onDeleteComplete(const Callback<>& slot) { return with(DELETE_COMPLETE, slot); }
    LocalStorageFileHandler& onDeleteError(const Callback<QString>& slot) { return with(DELETE_ERROR, slot); }

private:
    static constexpr Action<Ref<ProjectFile>> SAVE_COMPLETE{"onSaveComplete"};
    static constexpr Action<QString> SAVE_ERROR{"onSaveError"};
    static constexpr Action<QString> SAVE_TOO_LARGE{"onSaveTooLarge"};
    static constexpr Action<double> SAVE_PROGRESS{"onSaveProgress"};
    static constexpr Action<> SAVE_CANCEL{"onSaveCancel"};
    static constexpr Action<> DELETE_COMPLETE{"onDeleteComplete"};
    static constexpr Action<QString> DELETE_ERROR{"onDeleteError"};

    template <class... Args>
    LocalStorageFileHandler& with(const Action<Args...>& action, const Callback<Args...>& slot) {
        storeSlot(action, slot);
        return *this;
    }
    template <class... Args>
    void finish(const Action<Args...>& outcome, std::type_identity_t<Args>... arguments);

    void construct() override;
    /// A save between taking the project and writing its file.
    struct Stored {
        QString extension, name, description;
        Value entry;
        Ref<LocalStorageFile> place;
        UnpackedProjectFile file;
    };

    void startSaving(const Ref<ProjectFile>& project, const QString& name, const QString& description, bool replaces);
    /// Throws `codec::SizeError` for a file that would not open again, before anything is written.
    static Stored prepare(const ProjectFile& project, const QString& name, const QString& description);
    static void describe(ProjectFile& project, const Stored& stored);
    void store(ProjectFile& project, const Stored& stored, const QByteArray& file, bool replaces);
};

} // namespace lm
