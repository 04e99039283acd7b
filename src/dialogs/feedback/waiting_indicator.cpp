/*
 * Drives a row of pulsing dots from the frame event. The constructor builds everything once and
 * leaves it hidden; after that show and hide switch visibility and the flag that animate checks.
 * Both dispose the running fade first, so two fades never pull at the alpha together.
 */
#include "dialogs/feedback/waiting_indicator.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "theme/textures.h"

namespace lm {

WaitingIndicator::WaitingIndicator() {
    const double padding = 40 * uiScale();
    const auto backdrop = addChild(make<display::Shape>());
    QPointF position(padding, padding);
    for (auto& dot : _dots) {
        addChild(make<display::Image>(Textures::named("preloader-waiting-bgr")))->setPosition(position);
        dot = addChild(make<display::Image>(Textures::named("preloader-waiting-dot")));
        dot->setPosition(position);
        position.rx() += 100 * uiScale();
    }
    // Drawn last because its size comes from the last dot, yet added first so that it lies beneath
    // them.
    backdrop->fillRoundedRect({QPointF(), _dots.back()->bounds().bottomRight() + QPointF(padding, padding)},
                              16 * uiScale(), 0x000000, 0.7);
    _backdrop = backdrop;
    setShowBackground(false);
    setVisible(false);
    on(ENTER_FRAME, this, &WaitingIndicator::animate);
}

void WaitingIndicator::show(bool fade) {
    // During a fade-out the flag is already false, so a new show gets through and stops the
    // vanishing.
    if (visible() && _isAnimating)
        return;
    disposeAndClear(_fade);
    setVisible(true);
    _isAnimating = true;
    if (fade)
        _fade = TweenUtil::fade(this, 1, 0.4);
    else
        setAlpha(1);
}

void WaitingIndicator::hide(bool fade) {
    if (!visible())
        return;
    disposeAndClear(_fade);
    _isAnimating = false;
    const auto vanish = [this] {
        setAlpha(0);
        setVisible(false);
    };
    if (fade)
        _fade = TweenUtil::fade(this, 0, 0.4, {this, vanish});
    else
        vanish();
}

void WaitingIndicator::animate() {
    constexpr double Lead = toRadians(110.0 / 4);
    if (!_isAnimating)
        return;
    _counter += 0.15;
    // The first dot runs three leads, 82.5 degrees, ahead of the last; halving the cosine around
    // 0.5 keeps alpha within 0 to 1.
    for (int placesAhead = 3; const auto& dot : _dots)
        dot->setAlpha(0.5 + std::cos(_counter + placesAhead-- * Lead) / 2);
}

} // namespace lm
