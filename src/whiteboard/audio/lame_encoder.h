#pragma once

#include "platform/core/event_dispatcher.h"

namespace lm::runtime {
class Process;
}

namespace lm::whiteboard {

/// Encodes a WAV image as MP3 with the system's `lame` program: the image goes into a temporary file of its own in
/// the storage folder, and the MP3 comes back on the program's standard output.
///
/// One encoding at a time. After COMPLETE, `mp3data` holds the whole MP3, or nothing when the encoder failed to start,
/// crashed or ended with an error; `stdError` then says why.
class LameEncoder : public EventDispatcher {
public:
    static constexpr EventType<> COMPLETE{"complete"};

    /// Throws when there is no encoder program on this machine.
    LameEncoder();

    /// Returns at once. Throws while an encoding runs.
    void encode(const QByteArray& wavData, const QString& kbps = "128");
    bool isEncoding() const;

    /// The arguments that `encode` gives the encoder, for a WAV file at `wavPath`.
    static QStringList arguments(const QString& wavPath, const QString& kbps = "128");

    const QByteArray& mp3data() const { return _mp3data; }
    const QString& stdError() const { return _stdError; }

    /// Stops listening, and ends an encoding that runs.
    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    void finish(bool succeeded);

    QString _program;
    Ref<runtime::Process> _process;
    QString _wavPath;
    QByteArray _mp3data;
    QString _stdError;
};

} // namespace lm::whiteboard
