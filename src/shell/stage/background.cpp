/*
 * Shows a picture scaled and centred so that it fills the stage with some overhang, at
 * construction and again after each stage resize.
 */
#include "shell/stage/background.h"

#include "foundation/globals/globals.h"
#include "platform/display/native_stage.h"

namespace lm {

Background::Background(const Ref<display::Texture>& texture) : Image(texture) {
    nativeStage().on(display::Stage::RESIZE, this, &Background::cover);
    cover();
}

void Background::cover() {
    const double overhang = 50 * uiScale();
    const double boxWidth = toInt(nativeStage().stageWidth() + overhang);
    const double boxHeight = toInt(nativeStage().stageHeight() + overhang);
    // The larger ratio leaves no gap; the other direction spills over.
    setScale(std::max(boxWidth / texture()->width(), boxHeight / texture()->height()));
    setPosition(toInt(boxWidth - width()) >> 1, toInt(boxHeight - height()) >> 1);
}

} // namespace lm
