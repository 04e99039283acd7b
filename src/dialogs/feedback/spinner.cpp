/*
 * Plays a frame animation that turns only while it is on the shared animation clock: show() puts
 * it there and fades in, and both ways of hiding fade out first and take it off the clock
 * afterwards.
 */
#include "dialogs/feedback/spinner.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/animation/frame_animation.h"
#include "platform/display/texture/asset_manager.h"

namespace lm {

Spinner::Spinner(double scale)
    : _frames(addChild(make<display::FrameAnimation>(assets().getTextures("animated-spinner"), 30))) {
    setScale(scale);
}

void Spinner::show() {
    setVisible(true);
    display::animationClock().add(_frames);
    fadeTo(1);
}

void Spinner::hide() {
    // A show() during this fade disposes it and fades back from the alpha reached.
    fadeTo(0, {this, [this] {
                   stop();
                   setVisible(false);
               }});
}

void Spinner::hideAndDestroy() {
    fadeTo(0, {this, &Spinner::destroy});
}

void Spinner::destroy() {
    stop();
    if (parent())
        dispose();
}

void Spinner::fadeTo(double alpha, Callback<> onComplete) {
    // Two fades at once would both set the alpha, so the running one is disposed first.
    disposeAndClear(_fade);
    _fade = TweenUtil::fade(this, alpha, 0.4, onComplete);
}

void Spinner::stop() {
    display::animationClock().remove(_frames);
}

} // namespace lm
