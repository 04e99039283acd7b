#pragma once

#include "platform/core/errors.h"
#include "platform/core/event_dispatcher.h"
#include "platform/runtime/sound.h"

#include <QImage>
#include <QStringList>

namespace lm::runtime {

struct CameraMode {
    QSize size{640, 480};
    double framesPerSecond = 24;
};

/// A camera that is running. Dispose it to switch it off.
class Camera : public EventDispatcher {
public:
    /// Carries the picture, always in the size of the mode that was asked for. The first one shows that it works.
    static constexpr EventType<QImage> FRAME{"videoFrame"};
    /// The camera is busy, unplugged or denied; carries the reason.
    static constexpr EventType<QString> FAILED{"failed"};
};

/// A sound on a machine that plays none.
class SilentSound final : public Sound {
public:
    using Sound::Sound;
    Ref<SoundChannel> play(double, const SoundTransform&) override { return nullptr; }
};

/// Sound and cameras. This base class is a machine that has neither.
class Media : public Object {
public:
    /// The default microphone, not yet capturing; null, with a warning that says so, on a machine without one.
    virtual Ref<Microphone> openMicrophone() {
        problems().warn("Media.openMicrophone()", "This machine has no microphone, so nothing is recorded.");
        return nullptr;
    }
    /// An MP3 stream ready to play. Null when it holds no frame; a sound whose channels are null on a machine that
    /// cannot play sound.
    Ref<Sound> openSound(const QByteArray& mp3);

    /// Plays the content of a WAV or MP3 file once.
    virtual void playSound([[maybe_unused]] const QByteArray& file) {}

    virtual QStringList cameraNames() const { return {}; }
    /// By its place in `cameraNames`, or the default one for -1. Null when there is no such camera.
    virtual Ref<Camera> openCamera([[maybe_unused]] int index, [[maybe_unused]] const CameraMode& mode) {
        return nullptr;
    }

protected:
    /// `openSound` once the frames were counted. This machine plays nothing: the channels are null.
    virtual Ref<Sound> createSound([[maybe_unused]] const QByteArray& mp3, double length) {
        return make<SilentSound>(length);
    }
};

/// The first call loads the multimedia plug-in, which most runs never need. Without it there is a warning, and silence.
Media& media();

/// For tests; it lasts until the globals are reset. Null brings back the real one.
void setMedia(Ref<Media> replacement);

} // namespace lm::runtime
