/*
 * Lays a background under the legal documents; being added first it stays behind them, and each
 * resize stretches it over the stage.
 */
#include "screens/legal/tou_screen.h"

#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "screens/legal/tou.h"

namespace lm {

void TOUScreen::init() {
    _background = addChild(make<display::Quad>(1, 1));
    addChild(make<TOU>());
    onStageResize();
}

void TOUScreen::onStageResize() {
    _background->setSize(stage()->stageWidth(), stage()->stageHeight());
}

} // namespace lm
