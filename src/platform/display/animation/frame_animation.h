#pragma once

#include "platform/display/animation/animation_clock.h"
#include "platform/display/image.h"

namespace lm::display {

/// An image that shows textures in turn. It starts playing and looping, but moves only while it is in an animation
/// clock: `animationClock().add(animation)`.
class FrameAnimation : public Image, public Animatable {
public:
    /// The last frame has had its time; raised for each round of a loop.
    static constexpr EventType<> COMPLETE{"complete"};

    /// Throws when there are no frames.
    explicit FrameAnimation(std::vector<Ref<Texture>> frames, double framesPerSecond = 12);

    void play() { _isPlaying = true; }
    void pause() { _isPlaying = false; }
    /// Pauses on the first frame.
    void stop();
    bool isPlaying() const { return _isPlaying; }
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const;
    void setCurrentFrame(int index);

    void advanceTime(double seconds) override;

private:
    std::vector<Ref<Texture>> _frames;
    double _framesPerSecond;
    /// In frames.
    double _position = 0;
    bool _isPlaying = true;
    bool _loop = true;
};

} // namespace lm::display
