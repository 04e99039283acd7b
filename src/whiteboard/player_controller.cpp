/*
 * Plays a recording's voice track through an MP3 handler and keeps a status text beside it. A
 * payload enters through `loadLPL`, which decodes it, exposes its canvas data, hands its first
 * audio track to `setTrackAsset` and then runs the caller's callback. `setTrackAsset` opens the
 * sound that the transport methods then work on. Play, resume, pause and stop set the status
 * themselves; the end of a sound leaves it alone unless `loop` starts playback again.
 */
#include "whiteboard/player_controller.h"

#include "animator/codec/encoders.h"
#include "animator/records/assets.h"
#include "foundation/util/log.h"
#include "platform/core/errors.h"
#include "platform/runtime/media.h"
#include "whiteboard/whiteboard_state.h"

namespace lm::whiteboard {

PlayerController::PlayerController() : _status(WhiteboardState::HOLD) {}

// The handlers are virtual, so these registrations reach a subclass's overrides as well.
void PlayerController::construct() {
    EventDispatcher::construct();
    _audioPlayer->on(MP3Handler::PLAY, this, &PlayerController::onAudioPlay);
    _audioPlayer->on(MP3Handler::TIMECHANGE, this, &PlayerController::onAudioTimeChange);
    _audioPlayer->on(MP3Handler::COMPLETE, this, &PlayerController::onAudioComplete);
}

void PlayerController::setTrackAsset(Ref<animator::AudioAsset> asset) {
    _trackAsset = std::move(asset);
    // With no asset, or one that yields no sound, `opened` stays null and the handler is given
    // null in place of its former sound.
    const auto sound = _trackAsset ? _trackAsset->getSound() : std::nullopt;
    const auto opened = sound ? runtime::media().openSound(sound->mp3) : nullptr;
    // A dropped track must not play on under the next recording.
    if (!opened && _audioPlayer->playing())
        _audioPlayer->stop();
    _audioPlayer->setSound(opened);
}

void PlayerController::play() {
    _audioPlayer->play();
    _status = WhiteboardState::PLAYING;
}

void PlayerController::resume() {
    _audioPlayer->resume();
    _status = WhiteboardState::PLAYING;
}

void PlayerController::pause() {
    _audioPlayer->pause();
    _status = WhiteboardState::PAUSED;
}

void PlayerController::stop() {
    _audioPlayer->stop();
    _status = WhiteboardState::STOPPED;
}

void PlayerController::seek(double time) {
    _audioPlayer->seek(time);
}

void PlayerController::onAudioComplete() {
    if (loop)
        play();
}

bool PlayerController::loadLPL(const animator::LPLData& data, Callback<> onDecoded) {
    if (!data.hasData())
        return false;
    const auto encoder = animator::Encoders::getEncoder(data.encoder_id);
    bool isDecoded = false;
    if (encoder && encoder->type() == "WBA") {
        try {
            isDecoded = encoder->decode(data.aniData);
        } catch (const Error& error) {
            _canvasData = Value();
            Log::warning("PlayerController.loadLPL()", "The whiteboard recording does not read: " + error.message(),
                         true);
            return false;
        }
    }
    const auto record = isDecoded ? as<animator::WhiteboardData>(encoder->data()) : nullptr;
    if (record) {
        if (!record->canvasData.isUndefined())
            _canvasData = record->canvasData;
        // Another recording's voice must not play on with this one.
        const auto& tracks = record->audioTracks;
        setTrackAsset(tracks && !tracks->empty() ? tracks->front() : nullptr);
        onDecoded();
    }
    // The canvas data is held just for the callback; a caller that needs it later must take it
    // inside `onDecoded`.
    _canvasData = Value();
    return record != nullptr;
}

void PlayerController::onDispose() {
    _trackAsset = nullptr;
    // Listeners come off before the handler is destroyed, so nothing it raises on the way down
    // reaches this object.
    _audioPlayer->offAll(this);
    _audioPlayer->destroy();
    _canvasData = Value();
    EventDispatcher::onDispose();
}

} // namespace lm::whiteboard
