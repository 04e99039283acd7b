#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/value.h"
#include "whiteboard/audio/mp3_handler.h"

namespace lm::animator {
class AudioAsset;
class LPLData;
} // namespace lm::animator

namespace lm::whiteboard {

/// Opens whiteboard recordings and plays their voice track. The status follows the operations alone.
class PlayerController : public EventDispatcher {
public:
    PlayerController();

    void play();
    void pause();
    void resume();
    void stop();
    /// Milliseconds.
    void seek(double time);

    /// For a whiteboard payload: its canvas data is the player's during `onDecoded`, and its first audio track, or
    /// none, becomes the track. A payload of another kind changes nothing and calls nothing. Answers false, with a
    /// warning in the log, when the payload is a whiteboard's but does not read.
    bool loadLPL(const animator::LPLData& data, Callback<> onDecoded = nullptr);

    const QString& status() const { return _status; }
    void setStatus(const QString& status) { _status = status; }
    const Value& canvasData() const { return _canvasData; }
    void setCanvasData(const Value& data) { _canvasData = data; }
    const Ref<animator::AudioAsset>& trackAsset() const { return _trackAsset; }
    /// The player takes the track's sound when it is an MP3 track.
    void setTrackAsset(Ref<animator::AudioAsset> asset);
    MP3Handler& audioPlayer() const { return *_audioPlayer; }

    bool loop = false;

    void destroy() { dispose(); }

protected:
    void construct() override;
    void onDispose() override;

    virtual void onAudioPlay() {}
    virtual void onAudioTimeChange() {}
    virtual void onAudioComplete();

private:
    QString _status;
    Ref<MP3Handler> _audioPlayer = make<MP3Handler>();
    Ref<animator::AudioAsset> _trackAsset;
    Value _canvasData;
};

} // namespace lm::whiteboard
