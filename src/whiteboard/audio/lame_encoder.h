#pragma once

#include "platform/core/event_dispatcher.h"

namespace lm::runtime {
class Process;
}

namespace lm::whiteboard {

/// Encodes a WAV image as MP3 with the system's `lame` program: the image goes into a temporary file of its own in
/// the storage folder, and the MP3 comes back on the program's standard output.
///
/// One encoding at a time. After COMPLETE, `mp3data` holds the whole MP3, or nothing when the WAV file could not be
/// written or the encoder failed to start, crashed or ended with an error; `failure` tells which, `stdError` why.
class LameEncoder : public EventDispatcher {
public:
    static constexpr EventType<> COMPLETE{"complete"};

    enum class Failure {
        None,
        /// The temporary WAV file could not be written: a full disk, or a folder that takes no files.
        Storage,
        Encoder,
    };

    /// Throws when there is no encoder program on this machine.
    LameEncoder();

    /// Returns at once. Throws while an encoding runs.
    void encode(const QByteArray& wavData, const QString& kbps = "128");
    bool isEncoding() const;

    /// The arguments that `encode` gives the encoder, for a WAV file at `wavPath`.
    static QStringList arguments(const QString& wavPath, const QString& kbps = "128");

    const QByteArray& mp3data() const { return _mp3data; }
    const QString& stdError() const { return _stdError; }
    /// Of the last encoding.
    Failure failure() const { return _failure; }

    /// Stops listening, and ends an encoding that runs.
    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    void finish(Failure failure);

    QString _program;
    Ref<runtime::Process> _process;
    QString _wavPath;
    QByteArray _mp3data;
    QString _stdError;
    Failure _failure = Failure::None;
    Timer _pendingEnd;
};

} // namespace lm::whiteboard
