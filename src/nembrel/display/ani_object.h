#pragma once

#include "foundation/tween/tween.h"
#include "platform/display/color_transform.h"
#include "platform/display/timeline_clip.h"

#include <variant>

namespace lm::nembrel {

/// The eight numbers of a colour transform as a tweenable object.
class ColorRecord : public Object {
public:
    ColorRecord() = default;
    explicit ColorRecord(const display::ColorTransform& transform) : value(transform) {}

    display::ColorTransform value;
    TweenValues asValues() const;
    const PropertyTable& properties() const override;
};

/// A colour given as a transform or as a whole number, which tints solidly at full opacity.
using AniColor = std::variant<display::ColorTransform, std::int64_t, QString>;

/// The steps of a tween sequence, shared between the caller and the object that runs them.
using TweenSteps = std::shared_ptr<std::vector<TweenOptions>>;

/// A timeline clip that moves, turns, fades, tints, pulses, scales and resizes itself frame by frame, runs free tweens
/// and sequences, and is told when its tweens start, step, stop or are cancelled. All its tweens share one easing
/// selector, so an operation's direction also reaches transitions already running. Taking it off the stage ends its
/// event life: callbacks are dropped and its tweens' events reach it no more, even if it comes back.
class AniObject : public display::TimelineClip {
public:
    /// Its rotation in degrees, with the other display properties.
    const PropertyTable& properties() const override;
    double rotationDegrees() const { return toDegrees(rotation()); }
    void setRotationDegrees(double degrees) { setRotation(toRadians(degrees)); }

    /// A frame count of 0 means the default velocity.
    void move(double x, double y, int frames = 0) { single(_moveTween, {{"x", x}, {"y", y}}, frames, "easeInOut"); }
    void moveIn(double x, double y, int frames = 0) { single(_moveTween, {{"x", x}, {"y", y}}, frames, "easeIn"); }
    void moveOut(double x, double y, int frames = 0) { single(_moveTween, {{"x", x}, {"y", y}}, frames, "easeOut"); }
    void rotate(int degrees, int frames = 0) { single(_rotTween, {{"rotation", degrees}}, frames, "easeInOut"); }
    void rotateIn(int degrees, int frames = 0) { single(_rotTween, {{"rotation", degrees}}, frames, "easeIn"); }
    void rotateOut(int degrees, int frames = 0) { single(_rotTween, {{"rotation", degrees}}, frames, "easeOut"); }
    void fade(double alpha, int frames = 0) { single(_fadeTween, {{"alpha", alpha}}, frames, "easeInOut"); }
    void fadeIn(double alpha, int frames = 0) { single(_fadeTween, {{"alpha", alpha}}, frames, "easeIn"); }
    void fadeOut(double alpha, int frames = 0) { single(_fadeTween, {{"alpha", alpha}}, frames, "easeOut"); }
    void scale(double x, double y, int frames = 0) { single(_scaleTween, scales(x, y), frames, "easeInOut"); }
    void scaleIn(double x, double y, int frames = 0) { single(_scaleTween, scales(x, y), frames, "easeIn"); }
    void scaleOut(double x, double y, int frames = 0) { single(_scaleTween, scales(x, y), frames, "easeOut"); }
    void resize(double w, double h, int frames = 0) { single(_dimTween, sizes(w, h), frames, "easeInOut"); }
    void resizeIn(double w, double h, int frames = 0) { single(_dimTween, sizes(w, h), frames, "easeIn"); }
    void resizeOut(double w, double h, int frames = 0) { single(_dimTween, sizes(w, h), frames, "easeOut"); }

    /// A text, or any other colour that is neither a transform nor a whole number, throws and starts nothing.
    void tint(const AniColor& color, int frames = 0);
    void pulse(const AniColor& color, int frames = 0);

    void tween(TweenOptions properties, int frames = 0, const QString& easing = "easeInOut");
    void changeTween(const TweenValues& values) { _multiTween->changeValuesInActualTransition(values); }
    void changeMove(double x, double y) { _moveTween->changeValuesInActualTransition({{"x", x}, {"y", y}}); }
    /// Runs the steps one after another, taking each off the front of the list when it starts, so that the caller
    /// sees what is still to come. A new sequence or `stopTweenSequence` drops the steps left.
    void startTweenSequence(const TweenSteps& steps, const QString& defaultEase = "easeInOut");

    void stopTween() { _multiTween->stopTransition(); }
    void stopMove() { _moveTween->stopTransition(); }
    void stopRotation() { _rotTween->stopTransition(); }
    void stopFading() { _fadeTween->stopTransition(); }
    void stopTint() { _tintTween->stopTransition(); }
    void stopPulsing() { _pulseTween->stopTransition(); }
    void stopScaling() { _scaleTween->stopTransition(); }
    void stopResizing() { _dimTween->stopTransition(); }
    void stopTweenSequence();
    /// The tint and the pulse go on.
    void stopAllTweens();

    int velocity() const { return _defaultVelocity; }
    void setVelocity(int frames) { _defaultVelocity = std::max(1, frames); }
    const Ref<TransformObject>& transformObject() const { return _defaultTransObj; }
    void setTransformObject(const TransformObject& selector) { _defaultTransObj = selector.clone(); }
    bool isTweening() const;

    /// Each is called for that event of any of the object's tweens; all are dropped when it leaves the stage.
    Callback<TweenEvent> onTweenStart, onTweenStop, onTweenCancel, onTweening;

    /// False once the object has left the stage: its tweens' events reach it no more.
    bool hasEventLife() const { return _isAlive; }

protected:
    void construct() override;
    void onDispose() override;
    /// On reaching the stage, and on leaving it.
    virtual void init();
    virtual void destructor();

    /// For tests and subclasses: the tweens by purpose.
    const Ref<Tween>& moveTween() const { return _moveTween; }

private:
    static TweenValues scales(double x, double y) { return {{"scaleX", x}, {"scaleY", y}}; }
    static TweenValues sizes(double w, double h) { return {{"width", w}, {"height", h}}; }
    void single(const Ref<Tween>& tween, const TweenValues& values, int frames, const QString& direction);
    display::ColorTransform colourOf(const AniColor& color, const char* operation) const;
    void writeColour();
    void nextPulseLeg();
    void startNextStep();
    std::array<Ref<Tween>, 9> tweens() const;

    Ref<Tween> _stackTween, _multiTween, _moveTween, _rotTween, _fadeTween, _tintTween, _pulseTween, _scaleTween,
        _dimTween;
    Ref<TransformObject> _defaultTransObj = TransformObject::Quad();
    TweenSteps _sequence;
    Ref<ColorRecord> _colorTransform, _colorTransformOriginal, _colorTransformAltered;
    bool _flagPulse = false;
    int _defaultVelocity = 15;
    bool _isAlive = true;
};

} // namespace lm::nembrel
