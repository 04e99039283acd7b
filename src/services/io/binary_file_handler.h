#pragma once

#include "foundation/react/promise.h"

#include <QByteArray>

#include <optional>

namespace lm {

class FileDownloader;

/// Whole files as bytes, by their full paths; an instance is one download.
///
/// The promises report in a later turn, remember nothing, and keep themselves until they have reported. A write
/// replaces the file in one step, so a failure leaves the old content; it has reached the disk when the call returns.
class BinaryFileHandler final : public AbstractPromise {
public:
    /// Nothing when the file does not exist; any other failure throws.
    static std::optional<QByteArray> readContent(const QString& file);
    /// Progress, then success and completion; or failure.
    static Ref<Promise<QByteArray>> readContentAsync(const QString& file);
    /// A failure is only logged.
    static void writeContent(const QString& file, const QByteArray& bytes);
    /// After 10 ms: progress 1 and success, or failure.
    static Ref<Promise<>> writeContentAsync(const QString& file, const QByteArray& bytes);

    /// Streams the address into a temporary file, which replaces `file` only once it is whole.
    static Ref<BinaryFileHandler> download(const QString& remoteURL, const QString& file);

    template <class T>
    using Slot = Callback<T, BinaryFileHandler*>;
    /// Receives the target's path.
    BinaryFileHandler& onComplete(const Slot<QString>& slot) { return with(ON_COMPLETE, slot); }
    BinaryFileHandler& onError(const Slot<QString>& slot) { return with(ON_ERROR, slot); }
    /// The fraction is not finite while the size is unknown.
    BinaryFileHandler& onProgress(const Slot<double>& slot) { return with(ON_PROGRESS, slot); }
    BinaryFileHandler& onHttpStatus(const Slot<int>& slot) { return with(ON_HTTP_STATUS, slot); }
    BinaryFileHandler& onHttpResponseStatus(const Slot<int>& slot) { return with(ON_HTTP_RESPONSE_STATUS, slot); }

    int httpStatus() const { return _httpStatus; }
    int httpResponseStatus() const { return _httpResponseStatus; }
    /// No slot is called any more, and no temporary file is left.
    void cancel() { dispose(); }

protected:
    void onDispose() override;

private:
    template <class T>
    using Outcome = Action<T, BinaryFileHandler*>;
    static constexpr Outcome<QString> ON_COMPLETE{"onComplete"};
    static constexpr Outcome<QString> ON_ERROR{"onError"};
    static constexpr Outcome<double> ON_PROGRESS{"onProgress"};
    static constexpr Outcome<int> ON_HTTP_STATUS{"onHttpStatus"};
    static constexpr Outcome<int> ON_HTTP_RESPONSE_STATUS{"onHttpResponseStatus"};

    template <class T>
    BinaryFileHandler& with(const Outcome<T>& action, const Slot<T>& slot) {
        storeSlot(action, slot);
        return *this;
    }

    void start(const QString& remoteURL, const QString& file);
    void moveIntoPlace();
    void finish(const Outcome<QString>& outcome, const QString& argument);

    QString _target;
    QString _temporary;
    Ref<FileDownloader> _downloader;
    int _httpStatus = 0;
    int _httpResponseStatus = 0;
};

} // namespace lm
