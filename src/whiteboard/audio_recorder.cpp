/*
 * Collects blocks from the chosen source in _raw while a take runs, and encodes them to WAV and
 * then MP3 when it stops. Both sources deliver to append, which drops blocks outside a running
 * take. Where an encoding was due, the take ends in endTake, called later from the loop rather
 * than inside recordStop. Wave and MP3 encoders are made at the first need and kept for later
 * takes.
 */
#include "whiteboard/audio_recorder.h"

#include "platform/core/errors.h"
#include "whiteboard/audio/audio_problems.h"
#include "whiteboard/audio/lame_encoder.h"
#include "whiteboard/whiteboard_state.h"

namespace lm::whiteboard {

AudioRecorder::AudioRecorder() {
    _microphone->onAudioData = {this, &AudioRecorder::append};
}

QString AudioRecorder::source() const {
    return _current ? _current->type() : AudioSourceType::NONE;
}

void AudioRecorder::setSource(const QString& type) {
    // The take ends while _current is still the old source, since recordStop disables that one.
    if (_isRecording)
        recordStop();
    if (type == AudioSourceType::MICROPHONE) {
        if (_microphone->hasMicrophone())
            _current = _microphone;
        else if (!std::exchange(_hasToldNoMicrophone, true))
            tellAudioProblem(AudioProblem::NoMicrophone);
    } else if (type == AudioSourceType::STREAM) {
        if (!_stream)
            throw Error("StreamSource has no peer attached. Use .attachPeerStream() ");
        _current = _stream;
    } else {
        _current = nullptr;
        _isAudioReady = true;
    }
}

void AudioRecorder::attachStream(Weak<p2p::PairBase> peer) {
    // The stream source is made once; a later call only gives it another peer.
    if (!_stream) {
        _stream = make<StreamSource>();
        _stream->onAudioData = {this, &AudioRecorder::append};
    }
    _stream->setPeer(std::move(peer));
}

void AudioRecorder::recordReset() {
    _raw.clear();
}

// Sound from an earlier take is dropped even when no source is chosen, in which case no capture
// begins.
void AudioRecorder::recordStart() {
    recordReset();
    _isPaused = false;
    if (!_current)
        return;
    _isRecording = true;
    _current->enable();
}

void AudioRecorder::recordPause() {
    _isPaused = true;
}

void AudioRecorder::recordResume() {
    _isPaused = false;
}

void AudioRecorder::append(const QByteArray& block) {
    if (_isRecording && !_isPaused)
        _raw += block;
}

void AudioRecorder::recordStop() {
    if (_current)
        _current->disable();
    _isRecording = false;
    _isPaused = false;
    _isAudioReady = false;
    // No callback follows here, so a caller that waits for one must look at isAudioReady after
    // stopping.
    if (!_current || _raw.isEmpty()) {
        _isAudioReady = true;
        return;
    }
    _wav.clear();
    if (!_waveEncoder)
        _waveEncoder = std::make_unique<WaveEncoder>(1);
    if (!_mp3Encoder) {
        // After a failure _mp3Encoder stays null, so the next take with sound looks for the
        // program again.
        try {
            _mp3Encoder = make<LameEncoder>();
        } catch (const Error& error) {
            // The take ends without its sound, from the loop as an encoding would.
            _raw.clear();
            tellAudioProblem(AudioProblem::NoEncoder, error.message());
            _ending = after(0ms, [this] { endTake({}); });
            return;
        }
        // Registered only when the encoder is made; doing it for each take would add a listener
        // every time.
        _mp3Encoder->on(LameEncoder::COMPLETE, this, &AudioRecorder::onEncoded);
    }
    // The captured bytes are taken as mono: one second is 44100 floats, 176400 bytes, and becomes
    // 88200 bytes of samples. The encoder throws if the former encoding still runs, so that one
    // must have completed.
    _wav = _waveEncoder->encode(_raw, 1, 44100);
    _mp3Encoder->encode(_wav, "128");
    _raw.clear();
}

void AudioRecorder::onEncoded() {
    using Failure = LameEncoder::Failure;
    // The problem is told before the take ends, and the callback then gets empty bytes, as the
    // encoder clears its result on failure.
    if (_mp3Encoder->failure() == Failure::Storage)
        tellAudioProblem(AudioProblem::NoRoom, _mp3Encoder->stdError());
    else if (_mp3Encoder->failure() == Failure::Encoder)
        tellAudioProblem(AudioProblem::EncoderFailed, _mp3Encoder->stdError());
    endTake(_mp3Encoder->mp3data());
}

void AudioRecorder::endTake(const QByteArray& mp3) {
    // Set before the callback, so that code called from it already finds the recorder ready.
    _isAudioReady = true;
    onAudioEncodedCallback(mp3);
}

QByteArray AudioRecorder::mp3data() const {
    return _mp3Encoder ? _mp3Encoder->mp3data() : QByteArray();
}

void AudioRecorder::onDispose() {
    // Cancels the delayed end of a take without an encoder, so the callback does not follow
    // disposal.
    _ending.cancel();
    if (_isRecording) {
        if (_current)
            _current->disable();
        _isRecording = false;
    }
    _current = nullptr;
    _microphone->destroy();
    if (_stream)
        _stream->disable();
    if (const auto encoder = std::exchange(_mp3Encoder, nullptr)) {
        // Without this, the encoder could still report to a recorder that is being disposed.
        encoder->offAll(this);
        encoder->destroy();
    }
    _raw.clear();
    _wav.clear();
    Object::onDispose();
}

} // namespace lm::whiteboard
