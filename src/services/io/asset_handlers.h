#pragma once

#include "platform/core/object.h"

#include <QStringList>

#include <functional>

namespace lm {

namespace codec {
class ZipArchive;
struct ZipEntry;
} // namespace codec

/// Brings one file of the installation into the storage folder. Failures are logged and counted, never thrown.
class IAssetHandler : public Object {
public:
    using Handler = Callback<IAssetHandler*>;

    IAssetHandler(QString source, QString destination)
        : _source(std::move(source)), _destination(std::move(destination)) {}

    /// Reports from a later turn on, and always ends with `finishedHandler`.
    void copy();

    const QString& source() const { return _source; }
    const QString& destination() const { return _destination; }
    double progress() const { return _progress; }

    bool forceUpdate = false;
    /// One of these three is called for each file; an archive holds many.
    Handler successHandler;
    Handler errorHandler;
    Handler skippedHandler;
    Handler progressHandler;
    Handler finishedHandler;

protected:
    virtual void onReadProgress(double) {}
    virtual void onRead(const QByteArray& bytes) = 0;
    virtual void onReadError(const QString& message) = 0;
    void setProgress(double progress);

private:
    QString _source;
    QString _destination;
    double _progress = 0;
};

/// A plain copy.
class GenericAsset final : public IAssetHandler {
public:
    using IAssetHandler::IAssetHandler;

private:
    void onRead(const QByteArray& bytes) override;
    void onReadError(const QString& message) override;
};

/// Unpacks a ZIP archive into the folder that its destination lies in. Files that exist are skipped while they hold
/// what the archive does (the same size and digest), and copied again when they do not. `forceUpdate` replaces them all
/// and deletes the archive's top-level folders first. An entry whose name leads out of the folder is an error file,
/// and an unreadable archive counts as one.
class ZipAsset final : public IAssetHandler {
public:
    /// What the entries of one archive may expand to together, each read counted; more is an unreadable archive. Ours
    /// hold the help documents, a few MiB, and the build refuses to pack more than this.
    static constexpr qsizetype Budget = 64 * 1024 * 1024;

    using IAssetHandler::IAssetHandler;

    int totalFiles() const { return _totalFiles; }
    int extractedFiles() const { return _extractedFiles; }
    int skippedFiles() const { return _skippedFiles; }
    int errorFiles() const { return _errorFiles; }

private:
    enum class Outcome { Extracted, Skipped, Failed };

    void onReadProgress(double fraction) override { setProgress(fraction / 2); }
    void onRead(const QByteArray& bytes) override;
    void onReadError(const QString& message) override;
    void deleteTopLevelFolders() const;
    void extractSome();
    Outcome extract(const codec::ZipEntry& entry) const;
    bool isWhole(const QString& path, const QByteArray& content) const;
    void count(Outcome outcome);

    Ref<codec::ZipArchive> _archive;
    int _index = 0;
    int _totalFiles = 0;
    int _extractedFiles = 0;
    int _skippedFiles = 0;
    int _errorFiles = 0;
};

/// Picks the kind of handler by the source's extension, whose case counts.
struct AssetHandlerFactory {
    AssetHandlerFactory() = delete;

    using Kind = std::function<Ref<IAssetHandler>(const QString& source, const QString& destination)>;

    /// Without extensions, the kind becomes the default.
    static void registerFileHandler(const Kind& kind, const QStringList& extensions = {});
    /// Null when no kind fits and there is no default.
    static Ref<IAssetHandler> getHandler(const QString& source, const QString& destination, bool forceUpdate,
                                         IAssetHandler::Handler successHandler = {},
                                         IAssetHandler::Handler errorHandler = {},
                                         IAssetHandler::Handler progressHandler = {},
                                         IAssetHandler::Handler skippedHandler = {});
};

} // namespace lm
