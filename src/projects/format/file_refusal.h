#pragma once

#include <QString>

#include <exception>

namespace lm {

/// What the user is told when a file cannot be opened: its name and what is wrong with it, in the user's words. The
/// reader's own account of the fault belongs in the log; it may quote the file's bytes.
struct FileRefusal {
    FileRefusal() = delete;

    /// Bytes that hold no project at all.
    static QString notAProject(const QString& fileName);
    /// A project in a layout that this program does not read.
    static QString otherVersion(const QString& fileName);
    /// A project whose content does not read, or that its module could not restore.
    static QString damaged(const QString& fileName);
    /// A project of a module that this program does not have.
    static QString noModule(const QString& fileName);
    /// A file that would grow beyond what the program lets a file take.
    static QString tooLarge(const QString& fileName);
    /// The one of these that the error raised while reading tells.
    static QString forError(const QString& fileName, const std::exception& error);
    /// A path, an address or a bare name as it is shown: the last part, no longer than a line.
    static QString shownName(const QString& fileName);
};

} // namespace lm
