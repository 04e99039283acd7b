#include "platform/runtime/plugins/media_sound.h"

#include "platform/core/errors.h"
#include "platform/runtime/qt_relay.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>

#include <vector>

namespace lm::runtime {
namespace {

/// Turns the device's own format into one channel at `SoundRate`, by averaging the channels and interpolating
/// between neighbouring frames.
class Converter {
public:
    explicit Converter(const QAudioFormat& format) : _format(format), _step(format.sampleRate() / double(SoundRate)) {}

    std::vector<float> convert(const QByteArray& bytes) {
        const int frameBytes = _format.bytesPerFrame();
        const int channels = _format.channelCount();
        const int sampleBytes = _format.bytesPerSample();
        _pending += bytes;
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
            if (_source.error() != QAudio::NoError && _input) {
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
        _inputRelay = std::make_unique<QtRelay>(this);
        _inputRelay->connect(_input, &QIODevice::readyRead, [this] { read(); });
    }

    void stop() override {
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

class SystemChannel final : public SoundChannel {
public:
    SystemChannel(const QByteArray& mp3, double startTime, const SoundTransform& transform) : _startTime(startTime) {
        _source.setData(mp3);
        _source.open(QIODevice::ReadOnly);
        _output.setVolume(static_cast<float>(std::clamp(transform.volume, 0.0, 1.0)));
        _relay.connect(&_player, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            if ((status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) && !_hasStarted &&
                !_isStopped) {
                _hasStarted = true;
                _player.setPosition(static_cast<qint64>(_startTime));
                _player.play();
            } else if (status == QMediaPlayer::EndOfMedia && !_isStopped) {
                _isStopped = true;
                dispatch(SOUND_COMPLETE);
            }
        });
        _relay.connect(&_player, &QMediaPlayer::errorOccurred,
                       [this] { problems().warn("SoundChannel.play()", _player.errorString()); });
        _player.setAudioOutput(&_output);
        _player.setSourceDevice(&_source);
    }

    double position() const override {
        if (_isStopped)
            return _stoppedAt;
        return _hasStarted ? std::max<double>(_startTime, _player.position()) : _startTime;
    }

    void stop() override {
        if (_isStopped)
            return;
        _stoppedAt = position();
        _isStopped = true;
        _player.stop();
    }

private:
    void onDispose() override {
        stop();
        SoundChannel::onDispose();
    }

    double _startTime;
    double _stoppedAt = 0;
    bool _hasStarted = false;
    bool _isStopped = false;
    QBuffer _source;
    QAudioOutput _output;
    QMediaPlayer _player;
    QtRelay _relay{this};
};

class SystemSound final : public Sound {
public:
    SystemSound(QByteArray mp3, double length) : Sound(length), _mp3(std::move(mp3)) {}

    Ref<SoundChannel> play(double startTime, const SoundTransform& transform) override {
        if (_mp3.isEmpty())
            return nullptr;
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            problems().warn("Sound.play()", "This machine has no sound output device; nothing is played.");
            return nullptr;
        }
        return make<SystemChannel>(_mp3, startTime, transform);
    }

    void close() override { _mp3.clear(); }

private:
    QByteArray _mp3;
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
    return make<SystemMicrophone>(device, device.isFormatSupported(format) ? format : device.preferredFormat());
}

Ref<Sound> createSystemSound(const QByteArray& mp3, double length) {
    return make<SystemSound>(mp3, length);
}

} // namespace lm::runtime
