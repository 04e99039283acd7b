/*
 * Adds voice recording to the player and packs the result. The recorder delivers a finished take
 * to `onAudioEncoded`, which makes the MP3 bytes the player's track, so playback and `encodeLPL`
 * both use that take. The status tells `stop` whether a take or playback is running.
 */
#include "whiteboard/record_controller.h"

#include "animator/codec/encoders.h"
#include "animator/records/assets.h"
#include "foundation/designpatterns/notification_center.h"
#include "whiteboard/whiteboard_state.h"

namespace lm::whiteboard {

RecordController::RecordController() {
    _audioRecorder->onAudioEncodedCallback = {this, &RecordController::onAudioEncoded};
}

void RecordController::record() {
    // Clearing the track also stops a sound that is still playing, so it does not run on into the
    // take.
    setTrackAsset(nullptr);
    _audioRecorder->recordStart();
    setStatus(WhiteboardState::RECORDING);
}

void RecordController::recordPause() {
    _audioRecorder->recordPause();
    setStatus(WhiteboardState::REC_PAUSED);
}

void RecordController::recordResume() {
    _audioRecorder->recordResume();
    setStatus(WhiteboardState::RECORDING);
}

void RecordController::stop() {
    if (status() == WhiteboardState::RECORDING || status() == WhiteboardState::REC_PAUSED)
        _audioRecorder->recordStop();
    else
        PlayerController::stop();
    setStatus(WhiteboardState::STOPPED);
}

void RecordController::onAudioEncoded(const QByteArray& mp3) {
    // Empty bytes leave the track as it is, and listeners are still told that the encoding is
    // over.
    if (!mp3.isEmpty())
        setTrackAsset(make<animator::AudioAsset>(TRACK_ID, animator::AudioEncodingType::MP3, mp3));
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_GENERATED_AUDIO_DATA);
}

QByteArray RecordController::encodeLPL(const Value& canvasData) const {
    animator::LPLData payload;
    const auto encoder = make<animator::WhiteboardEncoderV001>();
    encoder->whiteboard()->canvasData = canvasData;
    if (trackAsset())
        encoder->whiteboard()->audioTracks = std::vector{trackAsset()};
    payload.encoder_id = encoder->version();
    payload.aniData = encoder->encode();
    return payload.getConsolidatedData();
}

void RecordController::onDispose() {
    // The recorder goes first, while the player's part is still whole.
    _audioRecorder->destroy();
    PlayerController::onDispose();
}

} // namespace lm::whiteboard
