/*
 * Plays one sound through at most one channel and tells listeners of each change with the length
 * and position. The position comes from the open channel, or from _heldAt when paused or parked by
 * a seek. Both play and seek go through open, which closes the former channel first.
 */
#include "whiteboard/audio/mp3_handler.h"

#include "foundation/util/log.h"

namespace lm::whiteboard {

void MP3Handler::setSound(Ref<runtime::Sound> sound) {
    if (!sound) {
        _sound = nullptr;
        return;
    }
    close();
    if (_sound && _sound != sound)
        _sound->close();
    _sound = std::move(sound);
}

void MP3Handler::close() {
    _ticker.cancel();
    _playing = false;
    _heldAt.reset();
    if (const auto channel = std::exchange(_channel, nullptr)) {
        // Listeners go before the stop, so nothing the channel sends while stopping is taken for a
        // natural end.
        channel->offAll(this);
        channel->stop();
    }
}

// Answers false when there is no sound or no channel; the former channel is closed by then in
// either case.
bool MP3Handler::open(double time, bool isSeekOnly) {
    close();
    if (!_sound) {
        Log::print("MP3Handler ERROR: Sound not loaded so it can't be played. Assign one to currentSound first.");
        return false;
    }
    if (isSeekOnly) {
        _heldAt = time;
    } else {
        _channel = _sound->play(time, _transform);
        if (!_channel) {
            Log::print("MP3Handler: this machine gives no channel to play the sound on.");
            return false;
        }
        _channel->on(runtime::SoundChannel::SOUND_COMPLETE, this, &MP3Handler::onSoundComplete);
        _playing = true;
    }
    _isComplete = false;
    // The ticker also runs for a parked position, and then repeats the same time.
    if (progressInterval > 0)
        _ticker = every(Millis(progressInterval), [this] { raise(TIMECHANGE); });
    return true;
}

void MP3Handler::raise(const Type& type) {
    dispatch(type, AudioPlayerEvent{length(), time()});
}

void MP3Handler::play(double time) {
    if (open(time, false))
        raise(PLAY);
}

void MP3Handler::pause() {
    _ticker.cancel();
    _playing = false;
    if (_channel) {
        // The position must be read before the channel is let go; PAUSE then reports it through
        // _heldAt.
        const double position = _channel->position();
        std::exchange(_channel, nullptr)->stop();
        _heldAt = position;
    }
    if (_heldAt) {
        _resumeAt = _heldAt;
        raise(PAUSE);
    }
}

void MP3Handler::resume() {
    if (_playing)
        return;
    // With a length of 5000, a position of 4999 resumes there, while 5000 starts again from 0.
    open(_resumeAt && *_resumeAt < length() ? *_resumeAt : 0, false);
    raise(RESUME);
}

void MP3Handler::seek(double time) {
    // Taken before open, whose close resets _playing and would make each seek look like a silent
    // one.
    const bool isSeekOnly = !_playing;
    if (open(time, isSeekOnly) && isSeekOnly)
        _resumeAt = time;
    raise(SEEK);
}

// The value is a fraction, not a number up to 100: 0.5 of a 4000 ms sound seeks to 2000.
void MP3Handler::seekPercent(double percent) {
    seek(length() * percent);
}

void MP3Handler::stop() {
    close();
    _isComplete = false;
    raise(STOP);
}

void MP3Handler::onSoundComplete() {
    // stop clears _isComplete, so the flag is set after it. By then the channel is gone, and
    // COMPLETE reports time 0.
    stop();
    _isComplete = true;
    raise(COMPLETE);
}

void MP3Handler::setVolume(double volume) {
    _transform.volume = volume;
    raise(VOLUMECHANGE);
}

void MP3Handler::setPan(double pan) {
    _transform.pan = pan;
    raise(PANCHANGE);
}

double MP3Handler::time() const {
    return _channel ? _channel->position() : _heldAt.value_or(0);
}

double MP3Handler::timePercent() const {
    const double total = length();
    return total > 0 && (_channel || _heldAt) ? time() / total : 0;
}

void MP3Handler::onDispose() {
    close();
    if (const auto sound = std::exchange(_sound, nullptr))
        sound->close();
    _transform = {};
    EventDispatcher::onDispose();
}

} // namespace lm::whiteboard
