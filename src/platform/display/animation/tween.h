#pragma once

#include "platform/display/animation/animation_clock.h"
#include "platform/display/animation/transitions.h"

#include <functional>

namespace lm::display {

/// Moves numbers of one target to end values. Start values are taken when it begins to run, after its delay. The target
/// is held weakly; once it is disposed or gone the tween ends without calling anything.
///
///     auto tween = make<Tween>(panel, 0.4, transitions::EASE_IN_OUT);
///     tween->animate("alpha", 0);
///     tween->onComplete = {this, &Menu::close};
///     animationClock().add(tween);
class Tween : public Object, public Animatable {
public:
    /// Throws for an unknown transition.
    Tween(Weak<Object> target, double seconds, const QString& transition = transitions::LINEAR);

    /// A property of the target's table; throws when there is none. One named "color" moves channel by channel.
    void animate(const QString& property, double endValue);
    /// Any other number. The two functions are only called while the target lives, so they may capture it.
    void animate(std::function<double()> get, std::function<void(double)> set, double endValue);
    void moveTo(double x, double y);
    void scaleTo(double scale);
    void fadeTo(double alpha);

    Object* target() const { return _target.get(); }
    double totalTime() const { return _totalTime; }
    /// Seconds into the current repetition.
    double currentTime() const { return _currentTime; }
    /// The share of the way covered, after the transition.
    double progress() const { return _progress; }
    /// Already true inside `onComplete`.
    bool isComplete() const override;
    void advanceTime(double seconds) override;

    /// Seconds before the first run.
    double delay = 0;
    /// Runs left, the current one included; 0 repeats without end.
    int repeatCount = 1;
    /// Seconds between runs.
    double repeatDelay = 0;
    /// Every second run goes backwards.
    bool reverse = false;

    Callback<> onStart;
    Callback<> onUpdate;
    Callback<> onRepeat;
    /// After the last run's final update.
    Callback<> onComplete;

protected:
    void onDispose() override;

private:
    struct Track {
        std::function<double()> get;
        std::function<void(double)> set;
        double end = 0;
        double start = 0;
        bool isColor = false;
    };

    void start();
    void apply();
    void finishRun();

    Weak<Object> _target;
    Transition _transition;
    std::vector<Track> _tracks;
    double _totalTime;
    double _currentTime = 0;
    double _waited = 0;
    double _progress = 0;
    int _run = 0;
    bool _isStarted = false;
    bool _isComplete = false;
};

} // namespace lm::display
