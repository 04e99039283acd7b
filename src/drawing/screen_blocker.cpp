/*
 * Darkens the stage with a black quad that is sized on arrival there and again at each resize.
 */
#include "drawing/screen_blocker.h"

#include "foundation/tween/tween_util.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"

namespace lm::drawing {

void ScreenBlocker::construct() {
    Sprite::construct();
    _veil = addChild(make<display::Quad>(10, 10, 0x000000));
    // The quad's opacity multiplies with the sprite's, which fades from 0 to 1, so the veil ends
    // at 0.8 and the stage stays faintly visible.
    _veil->setAlpha(0.8);
    setAlpha(0);
    once(ADDED_TO_STAGE, this, [this] {
        fit();
        stage()->on(display::Stage::RESIZE, this, &ScreenBlocker::fit);
        TweenUtil::fade(this, 1, 0.15);
    });
}

void ScreenBlocker::fit() {
    if (auto* root = stage())
        _veil->setSize(root->stageSize().width(), root->stageSize().height());
}

void ScreenBlocker::onDispose() {
    if (auto* root = stage())
        root->off(display::Stage::RESIZE, this);
    Sprite::onDispose();
}

} // namespace lm::drawing
