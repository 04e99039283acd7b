/*
 * Animates a display object by changing its properties, or the eight numbers of a colour
 * transform, through nine tweens created at construction. An operation stops its own tween, sets
 * pace and easing, then starts a transition towards the target values. Tint and pulse work on a
 * separate `ColorRecord`, which becomes a filter at each tween step. Tween events are cloned onto
 * the object itself, where the four callbacks pick them up. This wiring is made on reaching the
 * stage and undone on leaving it.
 */
#include "nembrel/display/ani_object.h"

#include "foundation/util/stage_util.h"
#include "nembrel/util/color_util.h"
#include "platform/core/errors.h"
#include "platform/core/property_table.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {

// The names must match those in `properties()`, since the values are matched to the record's
// numbers by name.
TweenValues ColorRecord::asValues() const {
    return {{"redMultiplier", value.redMultiplier},   {"greenMultiplier", value.greenMultiplier},
            {"blueMultiplier", value.blueMultiplier}, {"alphaMultiplier", value.alphaMultiplier},
            {"redOffset", value.redOffset},           {"greenOffset", value.greenOffset},
            {"blueOffset", value.blueOffset},         {"alphaOffset", value.alphaOffset}};
}

const PropertyTable& ColorRecord::properties() const {
    using T = display::ColorTransform;
    // A pointer to member lets one pair of lambdas serve all eight numbers. The casts are
    // unchecked, so the table may be used only with a `ColorRecord`.
    const auto field = [](const char* name, double T::*member) {
        return NamedProperty{
            name,
            [member](const Object& object) { return Value(static_cast<const ColorRecord&>(object).value.*member); },
            [member](Object& object, const Value& value) {
                static_cast<ColorRecord&>(object).value.*member = value.toNumber();
            }};
    };
    static const PropertyTable table{
        Object::properties(),
        {field("redMultiplier", &T::redMultiplier), field("greenMultiplier", &T::greenMultiplier),
         field("blueMultiplier", &T::blueMultiplier), field("alphaMultiplier", &T::alphaMultiplier),
         field("redOffset", &T::redOffset), field("greenOffset", &T::greenOffset), field("blueOffset", &T::blueOffset),
         field("alphaOffset", &T::alphaOffset)}};
    return table;
}

const PropertyTable& AniObject::properties() const {
    // A tween of `rotation` to 90 passes 90 to `setRotationDegrees`, which hands π/2 to the
    // display object.
    static const PropertyTable table{
        TimelineClip::properties(),
        {property("rotation", &AniObject::rotationDegrees, &AniObject::setRotationDegrees)}};
    return table;
}

// Entries are null before `construct` has run and after `onDispose` has cleared them, so code that
// can run at those times must test each one.
std::array<Ref<Tween>, 9> AniObject::tweens() const {
    return {_stackTween, _multiTween, _moveTween,  _rotTween, _fadeTween,
            _tintTween,  _pulseTween, _scaleTween, _dimTween};
}

void AniObject::construct() {
    TimelineClip::construct();
    const display::ColorTransform current = display::colorTransformOf(*this);
    _colorTransform = make<ColorRecord>(current);
    // A pulse returns to this colour. It is not written again after construction, so a later tint
    // does not change where the pulse swings back to.
    _colorTransformOriginal = make<ColorRecord>(current);
    _colorTransformAltered = make<ColorRecord>(current);
    // These seven write to the object itself. The reference is weak because the object owns its
    // tweens, and a strong one back would keep both alive.
    for (Ref<Tween>* tween :
         {&_stackTween, &_multiTween, &_moveTween, &_rotTween, &_fadeTween, &_scaleTween, &_dimTween})
        *tween = make<Tween>(Weak<Object>(this), _defaultTransObj, _defaultVelocity);
    // Tint and pulse change the same record, which is why each stops the other before it starts.
    _tintTween = make<Tween>(Weak<Object>(_colorTransform), _defaultTransObj, _defaultVelocity);
    _pulseTween = make<Tween>(Weak<Object>(_colorTransform), _defaultTransObj, _defaultVelocity);
    on(ADDED_TO_STAGE, this, &AniObject::init);
    on(REMOVED_FROM_STAGE, this, &AniObject::destructor);
}

// Runs once by itself: `offAll(this)` also removes the listener for reaching the stage. The guard
// stops a call made after the object has left the stage from wiring it again.
void AniObject::init() {
    if (!_isAlive)
        return;
    if (!StageUtil::STAGE.get())
        StageUtil::init(*this);
    for (const auto& tween : tweens())
        tween->offAll(this);
    offAll(this);
    on(REMOVED_FROM_STAGE, this, &AniObject::destructor);
    for (const auto* type :
         {&TweenEvent::TWEEN_START, &TweenEvent::TWEEN_STOP, &TweenEvent::TWEEN_CANCEL, &TweenEvent::ON_TWEEN})
        for (const auto& tween : tweens())
            tween->on(*type, this, [this](TweenEvent& event) { dispatchEvent(event.clone()); });
    on(TweenEvent::TWEEN_START, this, [this](TweenEvent& event) { onTweenStart(event); });
    on(TweenEvent::TWEEN_STOP, this, [this](TweenEvent& event) { onTweenStop(event); });
    on(TweenEvent::TWEEN_CANCEL, this, [this](TweenEvent& event) { onTweenCancel(event); });
    on(TweenEvent::ON_TWEEN, this, [this](TweenEvent& event) { onTweening(event); });
    _tintTween->on(TweenEvent::ON_TWEEN, this, &AniObject::writeColour);
    _pulseTween->on(TweenEvent::ON_TWEEN, this, &AniObject::writeColour);
    // The end of one leg starts the next, which keeps the pulse going.
    _pulseTween->on(TweenEvent::TWEEN_STOP, this, &AniObject::nextPulseLeg);
}

// Runs on leaving the stage and again from `onDispose`, so it must bear repetition. It cuts
// listeners only: a move under way is not stopped here.
void AniObject::destructor() {
    _isAlive = false;
    for (const auto& tween : tweens())
        if (tween)
            tween->offAll(this);
    offAll(this);
    onTweenStart = onTweenStop = onTweenCancel = onTweening = nullptr;
}

void AniObject::onDispose() {
    // Listeners go first, so that taking down the children and tweens cannot call back into a
    // half-dismantled object.
    destructor();
    removeChildren(true);
    for (Ref<Tween>* tween : {&_stackTween, &_multiTween, &_moveTween, &_rotTween, &_fadeTween, &_tintTween,
                              &_pulseTween, &_scaleTween, &_dimTween})
        disposeAndClear(*tween);
    TimelineClip::onDispose();
}

void AniObject::single(const Ref<Tween>& tween, const TweenValues& values, int frames, const QString& direction) {
    tween->stopTransition();
    // Zero selects the default, which is 15 frames until `setVelocity` changes it.
    tween->setVelocity(frames == 0 ? _defaultVelocity : frames);
    _defaultTransObj->setEasing(direction);
    // Handed over on every call, because `setTransformObject` may have replaced the selector since
    // this tween was made.
    tween->setTransformObject(_defaultTransObj);
    tween->startTransition({.values = values});
}

display::ColorTransform AniObject::colourOf(const AniColor& color, const char* operation) const {
    if (const auto* transform = std::get_if<display::ColorTransform>(&color))
        return *transform;
    // A whole number passes if it fits 32 bits, signed or unsigned: -1 becomes 0xFFFFFFFF, while
    // 0x100000000 throws, as a text does.
    const auto* whole = std::get_if<std::int64_t>(&color);
    if (whole && (std::in_range<std::int32_t>(*whole) || std::in_range<std::uint32_t>(*whole)))
        return *ColorUtil::getColorTransform(std::uint32_t(*whole), 1);
    throw Error(QString("AniObject::%1()\nIllegal argument exception. Expected ColorTranform or Integer.\n"
                        "Please give the colour as an integer or as a colour-transform object.")
                    .arg(operation));
}

void AniObject::writeColour() {
    setFilter(display::colorTransformFilter(_colorTransform->value));
}

void AniObject::tint(const AniColor& color, int frames) {
    // Resolved before anything is stopped, so a colour that throws leaves a running tint or pulse
    // as it was.
    const display::ColorTransform target = colourOf(color, "tint");
    stopPulsing();
    stopTint();
    _defaultTransObj->setEasing("easeInOut");
    _tintTween->setVelocity(frames == 0 ? _defaultVelocity : frames);
    _tintTween->setTransformObject(_defaultTransObj);
    _tintTween->startTransition({.values = ColorRecord(target).asValues()});
}

void AniObject::pulse(const AniColor& color, int frames) {
    const display::ColorTransform target = colourOf(color, "pulse");
    stopTint();
    stopPulsing();
    _flagPulse = true;
    _colorTransformAltered->value = target;
    _defaultTransObj->setEasing("easeInOut");
    _pulseTween->setVelocity(frames == 0 ? _defaultVelocity : frames);
    _pulseTween->setTransformObject(_defaultTransObj);
    _pulseTween->startTransition({.values = _colorTransformAltered->asValues()});
}

// `_flagPulse` is true when the finished leg went to the altered colour. The next leg then heads
// for the original and the flag turns false, so the one after goes out again.
void AniObject::nextPulseLeg() {
    // The next leg starts once this stop has been told to everyone.
    const auto& towards = _flagPulse ? _colorTransformOriginal : _colorTransformAltered;
    _flagPulse = !_flagPulse;
    _pulseTween->startTransition({.values = towards->asValues()});
}

void AniObject::tween(TweenOptions properties, int frames, const QString& easing) {
    stopTween();
    _multiTween->setVelocity(frames == 0 ? _defaultVelocity : frames);
    _defaultTransObj->setEasing(easing);
    _multiTween->setTransformObject(_defaultTransObj);
    _multiTween->startTransition(properties);
}

void AniObject::startTweenSequence(const TweenSteps& steps, const QString& defaultEase) {
    // This empties the list of a sequence still in progress, so `steps` must be a different list.
    stopTweenSequence();
    _stackTween->setVelocity(_defaultVelocity);
    _defaultTransObj->setEasing(defaultEase);
    _stackTween->setTransformObject(_defaultTransObj);
    _sequence = steps;
    startNextStep();
}

void AniObject::startNextStep() {
    // A null list ends here just like a used-up one. The null pointer marks that no sequence is
    // running.
    if (!_sequence || _sequence->empty()) {
        _sequence = nullptr;
        return;
    }
    TweenOptions step = std::move(_sequence->front());
    _sequence->erase(_sequence->begin());
    // A step's own completion may start another sequence, which this one must then leave alone.
    step.onComplete = {this, [this, own = step.onComplete, sequence = _sequence] {
                           // If `own` calls `stopTweenSequence`, `_sequence` is null afterwards,
                           // the comparison fails and no further step starts.
                           own();
                           if (_sequence == sequence)
                               startNextStep();
                       }};
    _stackTween->startTransition(step);
}

void AniObject::stopTweenSequence() {
    // The member is already null when the list is cleared. The caller shares that list and sees it
    // emptied.
    if (const auto dropped = std::exchange(_sequence, nullptr))
        dropped->clear();
    _stackTween->stopAllTransitions();
}

void AniObject::stopAllTweens() {
    stopFading();
    stopMove();
    stopResizing();
    stopRotation();
    stopScaling();
    stopTween();
    stopTweenSequence();
}

bool AniObject::isTweening() const {
    return std::ranges::any_of(tweens(), [](const auto& tween) { return tween && tween->isTweening(); });
}

} // namespace lm::nembrel
