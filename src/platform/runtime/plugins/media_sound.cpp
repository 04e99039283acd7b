/*
 * Records from the default input device and plays encoded sounds through Qt's audio classes.
 * Recorded bytes pass through `Converter`, which makes them mono floats at `SoundRate` for
 * `deliverSamples`. For playback, `SystemSound` starts one `DecodedSound` at the first play and
 * shares it among its channels. Each `SystemChannel` waits until decoding has ended, then lets a
 * `QAudioSink` pull samples from its own `PannedReader`, which applies that channel's gains.
 */
#include "platform/runtime/plugins/media_sound.h"

#include "platform/core/errors.h"
#include "platform/runtime/qt_relay.h"
#include "platform/runtime/stereo_pan.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

#include <vector>

namespace lm::runtime {
namespace {

/// Turns the device's own format into one channel at `SoundRate`, by averaging the channels and interpolating
/// between neighbouring frames.
class Converter {
public:
    // The step is the number of device frames per output sample: 2 for a device at twice
    // `SoundRate`, 0.5 at half of it.
    explicit Converter(const QAudioFormat& format) : _format(format), _step(format.sampleRate() / double(SoundRate)) {}

    // Blocks may end in the middle of a frame, so the odd bytes wait in `_pending` for the next
    // call. `_position` and `_previous` also carry over, which keeps the interpolation free of
    // seams between blocks.
    std::vector<float> convert(const QByteArray& bytes) {
        const int frameBytes = _format.bytesPerFrame();
        const int channels = _format.channelCount();
        const int sampleBytes = _format.bytesPerSample();
        _pending += bytes;
        // An invalid format has no bytes per frame, which must not become a divisor.
        const qsizetype frames = frameBytes > 0 ? _pending.size() / frameBytes : 0;
        std::vector<float> mono;
        mono.reserve(static_cast<std::size_t>(frames));
        for (qsizetype i = 0; i < frames; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += _format.normalizedSampleValue(_pending.constData() + i * frameBytes + c * sampleBytes);
            mono.push_back(sum / channels);
        }
        _pending.remove(0, frames * frameBytes);
        if (_format.sampleRate() == SoundRate)
            return mono;
        std::vector<float> resampled;
        for (const float sample : mono) {
            // Emits each output sample that falls between the previous frame and this one. With a
            // step of 0.5, a previous value of 0 and a sample of 1, positions 0, 0.5 and 1 give 0,
            // 0.5 and 1. The position then stands at 1.5 and becomes 0.5 for the next pair. With a
            // step above 1, some frames yield nothing.
            while (_position <= 1) {
                resampled.push_back(static_cast<float>(_previous + (sample - _previous) * _position));
                _position += _step;
            }
            _position -= 1;
            _previous = sample;
        }
        return resampled;
    }

private:
    QAudioFormat _format;
    double _step;
    double _position = 0; ///< between the previous frame (0) and the next (1)
    float _previous = 0;
    QByteArray _pending;
};

class SystemMicrophone final : public Microphone {
public:
    SystemMicrophone(const QAudioDevice& device, const QAudioFormat& format)
        : _device(device), _source(device, format), _converter(format) {
        _relay.connect(&_source, &QAudioSource::stateChanged, [this](QAudio::State) {
            // `_input` is null while `start()` is still opening the device and once `stop()` has
            // begun, so a failed start is reported by `start()` alone and an error is not reported
            // twice.
            if (_source.error() != QAudio::NoError && _input) {
                // Stopping first lets a FAILED handler see `isCapturing()` as false and call
                // `start()` again.
                stop();
                dispatch(FAILED, QString("The microphone stopped with error %1.").arg(int(_source.error())));
            }
        });
    }

    QString name() const override { return _device.description(); }

    void start() override {
        if (_input)
            return;
        _input = _source.start();
        if (!_input) {
            dispatch(FAILED, QString("The microphone did not start."));
            return;
        }
        // The input has a relay of its own, so that `stop()` can cut this connection and leave the
        // one for state changes in place.
        _inputRelay = std::make_unique<QtRelay>(this);
        _inputRelay->connect(_input, &QIODevice::readyRead, [this] { read(); });
    }

    void stop() override {
        // The relay and the pointer go first, because stopping the source changes its state and
        // ends the use of the input device, which belongs to the source.
        _inputRelay.reset();
        _input = nullptr;
        _source.stop();
    }

    bool isCapturing() const override { return _input != nullptr; }

private:
    void read() {
        if (!_input)
            return;
        const std::vector<float> samples = _converter.convert(_input->readAll());
        if (!samples.empty())
            deliverSamples(samples);
    }

    void onDispose() override {
        stop();
        Microphone::onDispose();
    }

    QAudioDevice _device;
    QAudioSource _source;
    Converter _converter;
    QIODevice* _input = nullptr;
    std::unique_ptr<QtRelay> _inputRelay;
    QtRelay _relay{this};
};

/// A sound decoded once, for every channel that plays it: interleaved stereo floats at the decoder's rate. The
/// decoder runs from the first play; channels that come before it ends wait for READY.
class DecodedSound final : public EventDispatcher {
public:
    static constexpr EventType<> READY{"ready"};

    explicit DecodedSound(const QByteArray& mp3) {
        _source.setData(mp3);
        _source.open(QIODevice::ReadOnly);
        QAudioFormat wanted;
        wanted.setSampleFormat(QAudioFormat::Float);
        wanted.setChannelCount(2);
        wanted.setSampleRate(SoundRate);
        // This is only a request, so `take` goes by the format that each buffer really has.
        _decoder.setAudioFormat(wanted);
        _relay.connect(&_decoder, &QAudioDecoder::bufferReady, [this] { take(_decoder.read()); });
        _relay.connect(&_decoder, &QAudioDecoder::finished, [this] { finish(); });
        _relay.connect(&_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [this] {
            problems().warn("Sound.play()", "The sound does not decode: " + _decoder.errorString());
            finish();
        });
        _decoder.setSourceDevice(&_source);
        _decoder.start();
    }

    bool isReady() const { return _isReady; }
    /// Frames a second; 0 until the first block.
    int rate() const { return _rate; }
    // The view points into a vector that may move while decoding adds to it, so fetch it anew for
    // each use and do not keep it.
    std::span<const float> frames() const { return _frames; }

private:
    /// Whatever form the decoder gives is turned into stereo floats: one channel is spread over both, and beyond two
    /// only the first two are kept.
    void take(const QAudioBuffer& buffer) {
        const QAudioFormat format = buffer.format();
        const int channels = format.channelCount();
        const int sampleBytes = format.bytesPerSample();
        // All frames are played at one rate, that of the first block, so a block with another rate
        // is left out.
        if (channels < 1 || sampleBytes < 1 || (_rate != 0 && format.sampleRate() != _rate))
            return;
        _rate = format.sampleRate();
        const auto* data = buffer.constData<char>();
        for (qsizetype frame = 0; frame < buffer.frameCount(); ++frame) {
            const char* at = data + frame * format.bytesPerFrame();
            const float left = format.normalizedSampleValue(at);
            _frames.push_back(left);
            _frames.push_back(channels > 1 ? format.normalizedSampleValue(at + sampleBytes) : left);
        }
    }

    // An error and the decoder's own end may both lead here, but READY goes out once. After an
    // error, the frames decoded so far remain playable. If there are none, the rate is still 0 and
    // the channels complete at once.
    void finish() {
        if (std::exchange(_isReady, true))
            return;
        dispatch(READY);
    }

    QBuffer _source;
    QAudioDecoder _decoder;
    std::vector<float> _frames;
    int _rate = 0;
    bool _isReady = false;
    QtRelay _relay{this};
};

/// What the output reads: the decoded frames from a starting frame on, panned and turned into 16-bit samples as
/// they are read.
class PannedReader final : public QIODevice {
public:
    PannedReader(Ref<DecodedSound> sound, qsizetype firstFrame, StereoGains gains)
        : _sound(std::move(sound)), _frame(firstFrame), _gains(gains) {}

    bool isSequential() const override { return true; }
    // The base class may hold bytes it has already read ahead, and these have to be counted as
    // well.
    qint64 bytesAvailable() const override { return remaining() * FrameBytes + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return remaining() == 0; }

protected:
    // Hands out whole frames only: room for 4099 bytes takes 1024 frames, or 4096 bytes. `_frame`
    // counts stereo frames, hence the factor of 2 for the floats. At the end it returns 0.
    qint64 readData(char* data, qint64 maxSize) override {
        const qsizetype count = std::min<qsizetype>(remaining(), maxSize / FrameBytes);
        const auto frames =
            _sound->frames().subspan(static_cast<std::size_t>(_frame * 2), static_cast<std::size_t>(count * 2));
        panToPcm16(frames, _gains, {reinterpret_cast<qint16*>(data), frames.size()});
        _frame += count;
        return count * FrameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qsizetype FrameBytes = 2 * sizeof(qint16);

    qsizetype remaining() const {
        return std::max<qsizetype>(0, static_cast<qsizetype>(_sound->frames().size() / 2) - _frame);
    }

    Ref<DecodedSound> _sound;
    qsizetype _frame;
    StereoGains _gains;
};

/// Plays through a stereo output of its own, so that the pan is ours to apply on the samples.
class SystemChannel final : public SoundChannel {
public:
    SystemChannel(Ref<DecodedSound> sound, double startTime, const SoundTransform& transform)
        : _sound(std::move(sound)), _startTime(startTime), _gains(stereoGains(transform)) {}

    // In milliseconds, counted from the start time: a start at 500 with 250000 microseconds
    // processed gives 750. Until the output exists it is the start time, and after the stop it
    // stays where it was.
    double position() const override {
        if (_isStopped)
            return _stoppedAt;
        return _sink ? _startTime + static_cast<double>(_sink->processedUSecs()) / 1000 : _startTime;
    }

    void stop() override {
        if (_isStopped)
            return;
        // The position has to be read before `_isStopped` is set, since from then on `position()`
        // answers `_stoppedAt`. The flag in turn precedes the sink's stop, whose state change runs
        // the handler in `start()`.
        _stoppedAt = position();
        _isStopped = true;
        if (_sink)
            _sink->stop();
    }

private:
    void construct() override {
        SoundChannel::construct();
        // `start()` may dispatch SOUND_COMPLETE straight away, so even a sound that is ready
        // starts through a timer, after the caller has received the channel.
        if (_sound->isReady())
            after(0ms, &SystemChannel::start);
        else
            _sound->on(DecodedSound::READY, this, &SystemChannel::start);
    }

    void start() {
        // The channel may have been stopped while it waited for the decoder.
        if (_isStopped || _sink)
            return;
        const int rate = _sound->rate();
        // At 44100 frames a second, a start time of 1500 ms is frame 66150. A negative time starts
        // at frame 0.
        const auto firstFrame = static_cast<qsizetype>(std::max(0.0, _startTime) * rate / 1000);
        // Covers a sound that gave no frames and a start at or past the end. The channel then
        // completes at once, so that nobody waits for an end that cannot come.
        if (rate <= 0 || firstFrame >= static_cast<qsizetype>(_sound->frames().size() / 2)) {
            _isStopped = true;
            _stoppedAt = _startTime;
            dispatch(SOUND_COMPLETE);
            return;
        }
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Int16);
        format.setChannelCount(2);
        format.setSampleRate(rate);
        _reader = std::make_unique<PannedReader>(_sound, firstFrame, _gains);
        _reader->open(QIODevice::ReadOnly);
        _sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        _relay.connect(_sink.get(), &QAudioSink::stateChanged, [this](QAudio::State state) {
            // The output also goes idle when data merely comes too late, so only an exhausted
            // reader counts as the end. `_isStopped` is set before the sink is stopped, because
            // that changes the state again and would otherwise complete the sound twice.
            if (state == QAudio::IdleState && _reader->atEnd() && !_isStopped) {
                _stoppedAt = position();
                _isStopped = true;
                _sink->stop();
                dispatch(SOUND_COMPLETE);
            } else if (_sink->error() != QAudio::NoError && _sink->error() != QAudio::UnderrunError) {
                problems().warn("SoundChannel.play()",
                                QString("The sound output failed with error %1.").arg(int(_sink->error())));
            }
        });
        _sink->start(_reader.get());
    }

    // The sink pulls from the reader, so it is stopped and destroyed first. Leaving the shared
    // sound's listeners keeps a later READY from reaching this channel.
    void onDispose() override {
        stop();
        _sound->offAll(this);
        _sink.reset();
        _reader.reset();
        SoundChannel::onDispose();
    }

    Ref<DecodedSound> _sound;
    double _startTime;
    StereoGains _gains;
    double _stoppedAt = 0;
    bool _isStopped = false;
    std::unique_ptr<PannedReader> _reader;
    std::unique_ptr<QAudioSink> _sink;
    QtRelay _relay{this};
};

class SystemSound final : public Sound {
public:
    SystemSound(QByteArray mp3, double length) : Sound(length), _mp3(std::move(mp3)) {}

    // Returns null once the sound is closed or was empty to begin with, and also where there is no
    // output device.
    Ref<SoundChannel> play(double startTime, const SoundTransform& transform) override {
        if (_mp3.isEmpty())
            return nullptr;
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            problems().warn("Sound.play()", "This machine has no sound output device; nothing is played.");
            return nullptr;
        }
        if (!_decoded)
            _decoded = make<DecodedSound>(_mp3);
        return make<SystemChannel>(_decoded, startTime, transform);
    }

    // Channels that are still playing hold their own reference to the decoded sound and go on.
    // Later plays find no data and return null.
    void close() override {
        _mp3.clear();
        _decoded = nullptr;
    }

private:
    QByteArray _mp3;
    Ref<DecodedSound> _decoded;
};

} // namespace

Ref<Microphone> openSystemMicrophone() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        problems().warn("Media.openMicrophone()", "This machine has no sound input device, so nothing is recorded.");
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(SoundRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    // With the wanted format the converter has nothing to resample. Otherwise the device records
    // in its preferred format and `Converter` does the rest.
    return make<SystemMicrophone>(device, device.isFormatSupported(format) ? format : device.preferredFormat());
}

Ref<Sound> createSystemSound(const QByteArray& mp3, double length) {
    return make<SystemSound>(mp3, length);
}

} // namespace lm::runtime
