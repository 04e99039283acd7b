#pragma once

#include "platform/core/object.h"

#include <QRect>
#include <QStringList>

#include <optional>

namespace lm {

/// The scripting interface of the projector runtime, an alternative desktop host for the program. A host that embeds
/// the program implements it and sets `KILN_ZEPHYR_WRAPPERS_INFO::PROJECTOR_HOST` before anything else runs.
///
/// Folder paths that it gives end with a separator. Failures are thrown as `Error`; callbacks come in a later turn.
class IProjectorHost : public Object {
public:
    /// The home folder on Linux, the documents folder elsewhere. Nothing when the host is not really there.
    virtual std::optional<QString> personalFolder() const = 0;
    virtual QString applicationFolder() const = 0;

    virtual void setOpenDialogFolder(const QString& folder) = 0;
    /// `filterList` is "description|patterns|description|patterns…".
    virtual void showOpenDialog(const QString& title, const QString& filterList, Callback<QString> chosen,
                                Callback<> cancelled) = 0;
    virtual void showSaveDialog(Callback<QString> chosen, Callback<> cancelled) = 0;
    virtual void showFolderDialog(const QString& title, Callback<QString> chosen, Callback<> cancelled) = 0;

    virtual bool fileExists(const QString& path) const = 0;
    virtual bool folderExists(const QString& path) const = 0;
    /// Begins "year-month-day".
    virtual QString fileDate(const QString& path) const = 0;
    /// Each gives bare names.
    virtual QStringList folderList(const QString& folder) const = 0;
    virtual QStringList fileList(const QString& folder, const QString& pattern) const = 0;

    /// Loads a file by its path, or a web address.
    virtual void load(const QString& address, Callback<QByteArray> done, Callback<QString> failed,
                      Callback<double> progress) = 0;
    virtual QString loadText(const QString& path) const = 0;

    /// Makes one folder, inside one that exists.
    virtual void makeFolder(const QString& path) = 0;
    virtual void writeBytes(const QString& path, const QByteArray& bytes) = 0;
    virtual void saveText(const QString& path, const QString& text) = 0;
    virtual void appendText(const QString& path, const QString& text) = 0;
    virtual void copyFile(const QString& from, const QString& to, Callback<> done, Callback<> failed) = 0;
    virtual void copyFolder(const QString& from, const QString& to, Callback<> done, Callback<> failed) = 0;

    enum class Wait { No, Yes };
    virtual void deleteFile(const QString& path) = 0;
    virtual void deleteFolder(const QString& path, Wait wait) = 0;

    virtual QRect formBounds(const QString& form) const = 0;
    virtual void setFormBounds(const QString& form, const QRect& bounds) = 0;
    virtual QString formTitle(const QString& form) const = 0;
    virtual void setFormTitle(const QString& form, const QString& title) = 0;
};

} // namespace lm
