#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/runtime/sound.h"

#include <optional>

namespace lm::whiteboard {

/// What every event of the player carries: the sound's length and the position, in milliseconds, 0 for what is
/// missing.
struct AudioPlayerEvent {
    double length = 0;
    double currentTime = 0;
};

/// Plays one sound with play, pause, resume, seek and stop, and reports its position every `progressInterval`.
///
/// A seek while not playing stays silent at the new position, and a later `resume` starts there. Volume and pan apply
/// to the next channel that opens, not to one that already plays.
class MP3Handler : public EventDispatcher {
public:
    using Type = EventType<AudioPlayerEvent>;
    static constexpr Type PLAY{"PLAY"};
    static constexpr Type PAUSE{"PAUSE"};
    static constexpr Type RESUME{"RESUME"};
    static constexpr Type SEEK{"SEEK"};
    static constexpr Type STOP{"STOP"};
    /// Follows the STOP of a natural end.
    static constexpr Type COMPLETE{"COMPLETE"};
    static constexpr Type TIMECHANGE{"TIMECHANGE"};
    static constexpr Type VOLUMECHANGE{"VOLUMECHANGE"};
    static constexpr Type PANCHANGE{"PANCHANGE"};

    explicit MP3Handler(Ref<runtime::Sound> sound = nullptr) : _sound(std::move(sound)) {}

    const Ref<runtime::Sound>& sound() const { return _sound; }
    /// A new sound closes the channel and the former sound; none only forgets the sound and lets a channel play on.
    void setSound(Ref<runtime::Sound> sound);
    /// Null unless a channel plays.
    const Ref<runtime::SoundChannel>& channel() const { return _channel; }

    void play(double time = 0);
    void pause();
    /// From the paused or sought position when it lies before the end, else from the start.
    void resume();
    void seek(double time);
    void seekPercent(double percent);
    void stop();

    double volume() const { return _transform.volume; }
    void setVolume(double volume);
    double pan() const { return _transform.pan; }
    void setPan(double pan);

    double length() const { return _sound ? _sound->length() : 0; }
    double time() const;
    double timePercent() const;
    bool isComplete() const { return _isComplete; }
    bool playing() const { return _playing; }

    /// Milliseconds between TIMECHANGE events; 0 sends none. Applies from the next channel.
    double progressInterval = 100;

    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    bool open(double time, bool isSeekOnly);
    void close();
    void raise(const Type& type);
    void onSoundComplete();

    Ref<runtime::Sound> _sound;
    Ref<runtime::SoundChannel> _channel;
    /// Where a channel that does not sound stands: paused, or parked by a seek.
    std::optional<double> _heldAt;
    std::optional<double> _resumeAt;
    runtime::SoundTransform _transform;
    bool _playing = false;
    bool _isComplete = false;
    Timer _ticker;
};

} // namespace lm::whiteboard
