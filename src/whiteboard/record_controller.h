#pragma once

#include "whiteboard/audio_recorder.h"
#include "whiteboard/player_controller.h"

namespace lm::whiteboard {

/// A player that also records the voice, from the microphone or the partner, and packs it with the canvas data into
/// a whiteboard payload. A finished take is announced with "ON_GENERATED_AUDIO_DATA".
///
/// Starting a take drops the track, so a take that yields no sound leaves none. `destroy` lets the microphone go.
class RecordController : public PlayerController {
public:
    static inline const QString TRACK_ID = "MAIN";
    static inline const QString MODE_MIC_TO_STREAM = "MIC_TO_STREAM";
    static inline const QString MODE_MIC_TO_RECORDER = "MIC_TO_RECORDER";
    static inline const QString MODE_STREAM_TO_RECORDER = "STREAM_TO_RECORDER";

    RecordController();

    QString source() const { return _audioRecorder->source(); }
    void setSource(const QString& type) { _audioRecorder->setSource(type); }
    void attachStream(Weak<p2p::PairBase> peer) { _audioRecorder->attachStream(std::move(peer)); }
    void reset() { _audioRecorder->recordReset(); }

    void record();
    void recordPause();
    void recordResume();
    /// Ends a take, whose encoding then runs; otherwise stops playback.
    void stop();
    bool isAudioReady() const { return _audioRecorder->isAudioReady(); }

    /// A "WBA_0.01" payload of the canvas data and the track, when there is one.
    QByteArray encodeLPL(const Value& canvasData) const;

    AudioRecorder& audioRecorder() const { return *_audioRecorder; }

protected:
    void onDispose() override;

private:
    void onAudioEncoded(const QByteArray& mp3);

    Ref<AudioRecorder> _audioRecorder = make<AudioRecorder>();
};

} // namespace lm::whiteboard
