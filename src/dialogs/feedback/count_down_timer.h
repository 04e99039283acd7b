#pragma once

#include "platform/core/numbers.h"
#include "platform/display/sprite.h"

namespace lm {

class LMLabel;
class TweenObject;
namespace display {
class Quad;
class Shape;
} // namespace display

/// A round clock with the seconds left in its middle. It fades out and disposes itself when the time is up.
class CountDownTimer final : public display::Sprite {
public:
    /// A full-screen clock takes every touch and a small one none. Each number grows in, or without `animateTime` fades
    /// in.
    explicit CountDownTimer(bool fullscreen = true, bool animateTime = true);

    void start(int seconds, Callback<> endCallback = {});
    /// The clock stays as last drawn.
    void stop();
    void hideAndDispose();

    Rgb backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Rgb color);
    double backgroundAlpha() const { return _backgroundAlpha; }
    void setBackgroundAlpha(double alpha);

    /// Set it before the clock reaches the stage.
    double radius;
    /// Runs on every frame of the count.
    Callback<> onCountDown;

private:
    void onAddedToStage();
    void count();
    void showSeconds(int seconds);
    void drawClock(double fraction);
    void layOut();

    bool _animatesTime;
    Rgb _backgroundColor = 0x000000;
    double _backgroundAlpha = 0.8;
    Ref<display::Quad> _backdrop; ///< Full screen only.
    Ref<display::Shape> _clock;
    Ref<LMLabel> _label;
    Ref<TweenObject> _labelTween;
    Millis _startTime{};
    Millis _totalTime{};
    Callback<> _endCallback;
};

} // namespace lm
