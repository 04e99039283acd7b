/*
 * Counts whole seconds down inside a ring that fills clockwise, reckoning from a stored start time
 * on every frame, so slow frames add no drift. start() hooks count() to the frame event; count()
 * renews number, ring and layout, and on the last frame unhooks itself, starts the fade that ends
 * in disposal and calls the end callback. The label is made only when the clock reaches the stage,
 * and count() relies on it.
 */
#include "dialogs/feedback/count_down_timer.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"

namespace lm {

CountDownTimer::CountDownTimer(bool fullscreen, bool animateTime)
    : radius(160 * uiScale()), _animatesTime(animateTime) {
    if (fullscreen) {
        _backdrop = addChild(make<display::Quad>(1, 1, _backgroundColor));
        _backdrop->setAlpha(_backgroundAlpha);
    }
    _clock = addChild(make<display::Shape>());
    setTouchable(fullscreen);
    once(ADDED_TO_STAGE, this, &CountDownTimer::onAddedToStage);
}

void CountDownTimer::start(int seconds, Callback<> endCallback) {
    _startTime = Clock::now();
    _totalTime = std::chrono::seconds(seconds);
    _endCallback = std::move(endCallback);
    on(ENTER_FRAME, this, &CountDownTimer::count);
}

void CountDownTimer::stop() {
    off(ENTER_FRAME, this, &CountDownTimer::count);
}

void CountDownTimer::hideAndDispose() {
    TweenUtil::fade(this, 0, 0.3, {this, &Object::dispose});
}

void CountDownTimer::setBackgroundColor(Rgb color) {
    _backgroundColor = color;
    // Without a backdrop the stored colour takes effect at the next drawClock().
    if (_backdrop)
        _backdrop->setColor(color);
}

void CountDownTimer::setBackgroundAlpha(double alpha) {
    _backgroundAlpha = alpha;
    if (_backdrop)
        _backdrop->setAlpha(alpha);
}

void CountDownTimer::onAddedToStage() {
    // The label takes its size from `radius` once, here, while the ring reads `radius` at each
    // draw.
    _label = addChild(make<LMLabel>(radius * 1.2, 0xFFFFFF, false, display::TextAlign::Center, false, false));
    layOut();
}

void CountDownTimer::count() {
    const Millis left = _totalTime - (Clock::now() - _startTime);
    // A total of 0 is over at once, which skips the division by it below. With 2.5 of 10 seconds
    // gone, 7.5 are left: the label shows 8 and the fraction is 0.25.
    const bool isOver = left <= 0ms;
    showSeconds(toInt(std::ceil(left / 1s)));
    drawClock(isOver ? 1 : 1 - left / _totalTime);
    layOut();
    if (isOver) {
        stop();
        hideAndDispose();
        _endCallback();
    }
    onCountDown();
}

void CountDownTimer::showSeconds(int seconds) {
    const QString text = seconds > 0 ? QString::number(seconds) : QString();
    // count() comes here on every frame; without this return the tween would restart each time and
    // not get far.
    if (text == _label->text())
        return;
    _label->setText(text);
    disposeAndClear(_labelTween);
    if (_animatesTime) {
        _label->setScale(0.2);
        _labelTween = TweenUtil::scale(_label, 1, 0.3);
    } else {
        _label->setAlpha(0);
        _labelTween = TweenUtil::fade(_label, 1, 0.3);
    }
}

void CountDownTimer::drawClock(double fraction) {
    const double u = uiScale();
    const double ring = radius - 5 * u;
    const QRectF circle(-ring, -ring, 2 * ring, 2 * ring);
    QPainterPath track;
    track.addEllipse(circle);
    QPainterPath elapsed({0, -ring});
    // The arc starts at 90 degrees, the top, and a negative sweep runs clockwise: a fraction of
    // 0.25 sweeps -90 degrees and ends at three o'clock.
    elapsed.arcTo(circle, 90, -360 * fraction);

    _clock->clear();
    if (!_backdrop)
        _clock->fillCircle({}, radius + 2 * u, _backgroundColor, _backgroundAlpha);
    _clock->stroke(track, 10 * u, 0xFFFFFF, 0.3);
    _clock->stroke(elapsed, 10 * u, 0xFFFFFF);
}

void CountDownTimer::layOut() {
    const QSizeF area = _backdrop ? nativeStage().stageSize() : QSizeF(2 * radius, 2 * radius);
    if (_backdrop)
        _backdrop->setSize(area.width(), area.height());
    _clock->setPosition(area.width() / 2, area.height() / 2);
    _label->validate();
    _label->alignPivot();
    _label->setPosition(_clock->position() - QPointF(0, _backdrop ? 3 : 4));
}

} // namespace lm
