/*
 * Produces the tone of the fake microphone and the timing of the fake sound channels, both driven
 * by timers, so a test that moves the clock decides what is heard.
 */
#include "support/fake_sound.h"

#include <numbers>

namespace lm::test {

void FakeMicrophone::start() {
    if (std::exchange(_isCapturing, true))
        return;
    _beat = every(100ms, &FakeMicrophone::speak);
}

void FakeMicrophone::stop() {
    _isCapturing = false;
    _beat.cancel();
}

void FakeMicrophone::speak() {
    if (!speaks)
        return;
    std::vector<float> block(runtime::SoundRate / 10);
    for (float& sample : block) {
        // The count runs on from block to block, so the sine has no jump where two blocks meet.
        const double seconds = static_cast<double>(_sampleCount++) / runtime::SoundRate;
        sample = static_cast<float>(toneLevel * std::sin(2 * std::numbers::pi * toneFrequency * seconds));
    }
    deliverSamples(block);
}

Ref<runtime::SoundChannel> FakeSound::play(double startTime, const runtime::SoundTransform& transform) {
    if (isClosed)
        return nullptr;
    playings.push_back({startTime, transform});
    return make<FakeSoundChannel>(startTime, length());
}

FakeSoundChannel::FakeSoundChannel(double startTime, double length)
    : _startTime(startTime), _length(length), _startedAt(Clock::now()) {
    // At least 1 ms, so that a start at or past the end still completes through the timer, after
    // the constructor has returned.
    _end = after(Millis(std::max(1.0, length - startTime)), [this] {
        _stoppedAt = _length;
        _isStopped = true;
        dispatch(SOUND_COMPLETE);
    });
}

double FakeSoundChannel::position() const {
    if (_isStopped)
        return _stoppedAt;
    return std::min(_length, _startTime + (Clock::now() - _startedAt).count());
}

void FakeSoundChannel::stop() {
    if (_isStopped)
        return;
    // Read before the flag is set, since `position` returns `_stoppedAt` from then on.
    _stoppedAt = position();
    _isStopped = true;
    _end.cancel();
}

} // namespace lm::test
