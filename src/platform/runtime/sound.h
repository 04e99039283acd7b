#pragma once

#include "platform/core/event_dispatcher.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <span>

namespace lm::runtime {

/// The one form of captured sound: a single channel at this many samples a second.
inline constexpr int SoundRate = 44100;

/// A microphone that is open. It delivers blocks while it captures; dispose it to let the device go.
///
/// Whatever the device gives is converted to one channel of floats at `SoundRate`. The gain and the activity level
/// are worked out here, the same way on every machine: a gain of 50 passes the sound as it comes, 0 silences it and
/// 100 doubles it; the activity level is the loudest sample of the last block, after the gain, on a scale of 0 to 100.
class Microphone : public EventDispatcher {
public:
    /// Carries one block: 32-bit floats, big-endian. Samples after the gain may lie outside [-1, 1].
    static constexpr EventType<QByteArray> SAMPLE_DATA{"sampleData"};
    /// The device stopped or refused; carries the reason. No further blocks follow.
    static constexpr EventType<QString> FAILED{"failed"};

    virtual QString name() const = 0;
    /// Harmless while capturing.
    virtual void start() = 0;
    /// Blocks on their way are dropped.
    virtual void stop() = 0;
    virtual bool isCapturing() const = 0;

    double gain() const { return _gain; }
    void setGain(double gain) { _gain = std::clamp(std::isnan(gain) ? 50.0 : gain, 0.0, 100.0); }
    /// -1 until the first block.
    double activityLevel() const { return _activityLevel; }

protected:
    /// For the devices: applies the gain, measures the level and dispatches the block.
    void deliverSamples(std::span<const float> samples) {
        const float factor = static_cast<float>(_gain / 50);
        QByteArray block(static_cast<qsizetype>(samples.size() * sizeof(float)), Qt::Uninitialized);
        float loudest = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float sample = std::isfinite(samples[i]) ? samples[i] * factor : 0.0f;
            loudest = std::max(loudest, std::abs(sample));
            qToBigEndian(sample, block.data() + i * sizeof(float));
        }
        _activityLevel = std::min(100.0, std::round(loudest * 100.0));
        dispatch(SAMPLE_DATA, block);
    }

private:
    double _gain = 50;
    double _activityLevel = -1;
};

struct SoundTransform {
    double volume = 1; ///< 0 is silent, 1 as recorded
    double pan = 0;    ///< -1 left, 0 centre, 1 right
};

/// One playing of a sound, from the time it was asked to start at.
class SoundChannel : public EventDispatcher {
public:
    /// The sound reached its end. Not raised after `stop`.
    static constexpr EventType<> SOUND_COMPLETE{"soundComplete"};

    /// Milliseconds into the sound.
    virtual double position() const = 0;
    /// Falls silent and keeps its position.
    virtual void stop() = 0;
};

/// A decoded sound, ready to be played any number of times.
class Sound : public Object {
public:
    explicit Sound(double length) : _length(length) {}

    /// Milliseconds.
    double length() const { return _length; }
    /// Null when the machine cannot play it (no output device, or the sound is closed).
    virtual Ref<SoundChannel> play(double startTime, const SoundTransform& transform) = 0;
    /// Lets the data go; it plays no more.
    virtual void close() {}

private:
    double _length;
};

/// The length of an MP3 stream in milliseconds, from its frame headers; 0 when no frame is found. An ID3 tag before
/// the frames and a leading information frame are skipped, and whatever follows the last whole frame is ignored.
double mp3Length(const QByteArray& mp3);

} // namespace lm::runtime
