/*
 * Delivers sound blocks from a microphone or from a peer's requests through onAudioData, between
 * enable and disable. The microphone source adjusts its gain block by block and replaces long
 * quiet stretches with silence. The stream source hands on the bytes of each audio request
 * unchanged and holds its peer weakly, so it must lock it before each use.
 */
#include "whiteboard/audio_sources.h"

#include "foundation/util/log.h"
#include "platform/core/errors.h"
#include "platform/runtime/media.h"
#include "platform/runtime/sound.h"
#include "whiteboard/p2p/pair_base.h"
#include "whiteboard/whiteboard_state.h"

namespace lm::whiteboard {

// A missing microphone is no error here: enable and disable then do nothing.
MicrophoneSource::MicrophoneSource() : _microphone(runtime::media().openMicrophone()) {
    if (!_microphone)
        Log::print("MicrophoneSource: Could not retrieve microphone. No audio will be retrieved!");
}

QString MicrophoneSource::type() const {
    return AudioSourceType::MICROPHONE;
}

void MicrophoneSource::enable() {
    if (!_microphone)
        return;
    _microphone->setGain(gain);
    // An infinite or NaN level becomes 0, which turns the gate off. The value is taken once per
    // enable, so a change to silenceLevel during a capture waits for the next one.
    _appliedSilenceLevel = std::isfinite(silenceLevel) ? std::clamp(silenceLevel, 0.0, 100.0) : 0;
    // A new capture starts with the full timeout, whatever quiet the former one ended in.
    _quietTime = 0;
    _microphone->on(runtime::Microphone::SAMPLE_DATA, this, &MicrophoneSource::onBlock);
    _microphone->start();
}

void MicrophoneSource::disable() {
    if (!_microphone)
        return;
    _microphone->offAll(this);
    _microphone->stop();
}

void MicrophoneSource::onBlock(const QByteArray& block) {
    // The level is read once and serves both the gain and the gate. Each block moves the gain by
    // at most 1 within 0 to 100, so loudness drifts rather than jumps; between the two activity
    // bounds it stays.
    const double level = _microphone->activityLevel();
    if (level > HighActivity)
        gain = std::max(0.0, gain - 1);
    else if (level < LowActivity)
        gain = std::min(100.0, gain + 1);
    _microphone->setGain(gain);
    onAudioData(gated(block, level));
}

QByteArray MicrophoneSource::gated(const QByteArray& block, double level) {
    if (_appliedSilenceLevel <= 0 || level >= _appliedSilenceLevel) {
        _quietTime = 0;
        return block;
    }
    // Tested before this block's length is added, so quiet blocks pass until the timeout is used
    // up. With a timeout of 2000 and blocks of 100 ms, the first 20 quiet blocks pass and the 21st
    // is silenced; one block at or above the level starts the count anew.
    const bool isSilenced = _quietTime >= silenceTimeout;
    _quietTime += double(block.size() / qsizetype(sizeof(float))) * 1000 / runtime::SoundRate;
    // Zero bytes are a float zero in either order: the track keeps its length, and its time with the drawing.
    return isSilenced ? QByteArray(block.size(), '\0') : block;
}

QString MicrophoneSource::toString() const {
    return QString("[MicrophoneSource gain=%1 rate=%2 silenceLevel=%3 timeOut=%4 microphone:%5]")
        .arg(gain)
        .arg(rate)
        .arg(silenceLevel)
        .arg(silenceTimeout)
        .arg(_microphone ? _microphone->name() : "null");
}

void MicrophoneSource::onDispose() {
    // Must come before the microphone is cleared, since disable does nothing without one.
    disable();
    disposeAndClear(_microphone);
    IAudioSource::onDispose();
}

QString StreamSource::type() const {
    return AudioSourceType::STREAM;
}

void StreamSource::enable() {
    const auto peer = _peer.lock();
    if (!peer)
        throw Error("Not connected to a peer.");
    // A second enable returns here, so the request listener is not added twice.
    if (std::exchange(_isEnabled, true))
        return;
    // The peer's request is answered with an empty Value; the sound itself goes on through
    // onAudioData.
    peer->addRequestListener(p2p::RequestMethod::WB_AUDIO_DATA, {this, [this](const Value& params) {
                                                                     onAudioData(params.toBytes());
                                                                     return Value();
                                                                 }});
}

void StreamSource::disable() {
    // The listener is removed only if enable had added it, so disabling an idle source leaves the
    // peer alone.
    if (const auto peer = _peer.lock(); peer && std::exchange(_isEnabled, false))
        peer->removeRequestListener(p2p::RequestMethod::WB_AUDIO_DATA);
}

QString StreamSource::toString() const {
    return "[StreamAudioSource peer='" + (_peer ? _peer->name() : QString()) + "']";
}

} // namespace lm::whiteboard
