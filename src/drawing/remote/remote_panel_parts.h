#pragma once

#include "platform/display/sprite.h"

namespace lm::display {
class Quad;
class Shape;
} // namespace lm::display

/// What both remote-connection panels are made of.
namespace lm::remote {

inline constexpr Rgb HeadingColor = 0x666666;
inline constexpr Rgb ErrorColor = 0x990000;
inline constexpr Rgb PictureColor = 0x999999;
inline constexpr double FadeSeconds = 0.4;

/// A white cover of the whole stage at opacity 0.9, which takes every touch beneath it.
Ref<display::Quad> makeBackdrop();
/// A white box with a thin grey outline, in pixels.
Ref<display::Sprite> makeBox(QSizeF size);
/// Puts the box at the centre of the stage, on whole pixels.
void centreOnStage(display::DisplayObject& box);

} // namespace lm::remote
