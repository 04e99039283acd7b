#pragma once

#include "whiteboard/audio/wave_encoder.h"
#include "whiteboard/audio_sources.h"

#include <memory>

namespace lm::whiteboard {

class LameEncoder;

/// Captures sound from the microphone or from the partner, and turns a take into MP3 when it stops.
///
/// While paused it drops what the source delivers. `destroy` lets the microphone go. Choosing the microphone on a
/// machine without one tells the user so, once.
class AudioRecorder : public Object {
public:
    AudioRecorder();

    /// Choosing a new source ends a running capture first, which is then encoded. "MICROPHONE" without a microphone
    /// keeps the current source; "STREAM" throws before `attachStream`; any other text leaves none.
    void setSource(const QString& type);
    /// The current source's type, or "NONE".
    QString source() const;
    void attachStream(Weak<p2p::PairBase> peer);

    void recordReset();
    void recordStart();
    void recordPause();
    void recordResume();
    /// With sound captured, starts the MP3 encoding; `onAudioEncodedCallback` follows with its bytes, empty when there
    /// is no encoder, the encoder failed or the sound could not be written, each of which the user is told once.
    /// Without sound captured, the recorder is ready at once and nothing follows.
    void recordStop();

    bool isRecording() const { return _isRecording; }
    bool isAudioReady() const { return _isAudioReady; }
    /// The encoder's last result.
    QByteArray mp3data() const;
    qsizetype capturedBytes() const { return _raw.size(); }

    Callback<QByteArray> onAudioEncodedCallback;

    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    void append(const QByteArray& block);
    void onEncoded();
    void endTake(const QByteArray& mp3);

    Ref<MicrophoneSource> _microphone = make<MicrophoneSource>();
    Ref<StreamSource> _stream;
    Ref<IAudioSource> _current;
    std::unique_ptr<WaveEncoder> _waveEncoder;
    Ref<LameEncoder> _mp3Encoder;
    QByteArray _raw;
    QByteArray _wav;
    bool _isRecording = false;
    bool _isPaused = false;
    bool _isAudioReady = false;
    bool _hasToldNoMicrophone = false;
    Timer _ending;
};

} // namespace lm::whiteboard
