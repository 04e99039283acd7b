/*
 * Implements the media services on Qt Multimedia behind one exported function that creates them.
 * Short sounds play in objects that keep themselves alive until the end or an error. A camera
 * brings each video frame to exactly the size asked for and dispatches it as FRAME, and its errors
 * as FAILED. Microphones and sounds with channels are passed on to the functions of media_sound.h.
 */
#include "platform/runtime/plugins/entry_points.h"
#include "platform/runtime/plugins/media_sound.h"
#include "platform/runtime/qt_relay.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace lm::runtime {
namespace {

/// One sound, from its start to its end.
class Playback final : public Object {
public:
    // The buffer is open and the handlers are connected before `play()`, so neither an early error
    // nor the end of a very short file is missed.
    explicit Playback(const QByteArray& file) {
        _source.setData(file);
        _source.open(QIODevice::ReadOnly);
        _relay.connect(&_player, &QMediaPlayer::mediaStatusChanged, [this] {
            if (_player.mediaStatus() == QMediaPlayer::EndOfMedia)
                dispose();
        });
        _relay.connect(&_player, &QMediaPlayer::errorOccurred, [this] {
            problems().warn("Media.playSound()", _player.errorString());
            dispose();
        });
        _player.setAudioOutput(&_output);
        _player.setSourceDevice(&_source);
        _player.play();
    }

private:
    // `playSound` drops the reference that `make` returns, so the object has to hold itself while
    // it plays.
    void construct() override { holdSelf(); }

    // Members are destroyed in reverse order: the relay first, then the player, and only then the
    // output and the buffer that the player uses.
    QBuffer _source;
    QAudioOutput _output;
    QMediaPlayer _player;
    QtRelay _relay{this};
};

class SystemCamera final : public Camera {
public:
    SystemCamera(const QCameraDevice& device, const CameraMode& mode) : _camera(device), _size(mode.size) {
        const auto formats = device.videoFormats();
        // Pairs compare the size first and the frame rate only on a tie. For 640x480 at 30, a
        // format of 640x480 at 15 scores (0, 15) and beats 800x600 at 30 with (280, 0).
        const auto best = std::ranges::min_element(formats, {}, [&](const QCameraFormat& format) {
            return std::pair(std::abs(format.resolution().width() - _size.width()) +
                                 std::abs(format.resolution().height() - _size.height()),
                             std::abs(format.maxFrameRate() - mode.framesPerSecond));
        });
        // A device that lists no formats keeps the camera's own default.
        if (best != formats.end())
            _camera.setCameraFormat(*best);
        _relay.connect(&_sink, &QVideoSink::videoFrameChanged, [this] { show(_sink.videoFrame().toImage()); });
        _relay.connect(&_camera, &QCamera::errorOccurred, [this] { dispatch(FAILED, _camera.errorString()); });
        _session.setCamera(&_camera);
        _session.setVideoSink(&_sink);
        _camera.start();
    }

private:
    void show(const QImage& frame) {
        if (frame.isNull())
            return;
        // Fills the wanted size and cuts what sticks out evenly: a 1280x720 frame for 320x240
        // becomes 426x240 and loses 53 columns on each side.
        const QImage cover = frame.scaled(_size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QSize margin = (cover.size() - _size) / 2;
        dispatch(FRAME, cover.size() == _size ? cover : cover.copy(QRect({margin.width(), margin.height()}, _size)));
    }

    void onDispose() override {
        _camera.stop();
        Camera::onDispose();
    }

    QCamera _camera;
    QVideoSink _sink;
    QMediaCaptureSession _session;
    QSize _size;
    QtRelay _relay{this};
};

class SystemMedia final : public Media {
public:
    Ref<Microphone> openMicrophone() override { return openSystemMicrophone(); }

    // Without an output device the sound is dropped silently.
    void playSound(const QByteArray& file) override {
        if (!QMediaDevices::defaultAudioOutput().isNull())
            make<Playback>(file);
    }

    QStringList cameraNames() const override {
        QStringList names;
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            names << device.description();
        return names;
    }

    Ref<Camera> openCamera(int index, const CameraMode& mode) override {
        // A negative index means the default camera. An index past the end gives a null device,
        // and so a null result.
        const auto device = index < 0 ? QMediaDevices::defaultVideoInput() : QMediaDevices::videoInputs().value(index);
        return device.isNull() ? nullptr : make<SystemCamera>(device, mode);
    }

protected:
    Ref<Sound> createSound(const QByteArray& mp3, double length) override { return createSystemSound(mp3, length); }
};

} // namespace
} // namespace lm::runtime

// The back end has to be chosen before Qt Multimedia is first used. A choice already made in the
// environment is kept.
void lumetrasCreateMedia(lm::Ref<lm::runtime::Media>& result) {
    // This back end brings its codecs along; the default one needs further packages.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    result = lm::make<lm::runtime::SystemMedia>();
}
