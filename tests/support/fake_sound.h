#pragma once

#include "platform/runtime/sound.h"

#include <vector>

/// The microphone and sound playback of the fake machine, on the virtual clock.
namespace lm::test {

/// While it captures and `speaks`, it delivers a sine tone in blocks of 100 ms. `say` delivers a block of its own.
class FakeMicrophone final : public runtime::Microphone {
public:
    bool speaks = true;
    double toneFrequency = 440;
    double toneLevel = 0.5;

    QString name() const override { return "Fake microphone"; }
    void start() override;
    void stop() override;
    bool isCapturing() const override { return _isCapturing; }

    void say(std::span<const float> samples) { deliverSamples(samples); }

private:
    void speak();

    bool _isCapturing = false;
    Timer _beat;
    std::int64_t _sampleCount = 0;
};

/// Its channels run on the virtual clock and end after the sound's length.
class FakeSound final : public runtime::Sound {
public:
    FakeSound(QByteArray mp3, double length) : Sound(length), mp3(std::move(mp3)) {}

    struct Playing {
        double startTime;
        runtime::SoundTransform transform;
    };
    QByteArray mp3;
    std::vector<Playing> playings;
    bool isClosed = false;

    Ref<runtime::SoundChannel> play(double startTime, const runtime::SoundTransform& transform) override;
    void close() override { isClosed = true; }
};

class FakeSoundChannel final : public runtime::SoundChannel {
public:
    FakeSoundChannel(double startTime, double length);

    double position() const override;
    void stop() override;
    bool isPlaying() const { return !_isStopped; }

private:
    double _startTime;
    double _length;
    Millis _startedAt;
    double _stoppedAt = 0;
    bool _isStopped = false;
    Timer _end;
};

} // namespace lm::test
