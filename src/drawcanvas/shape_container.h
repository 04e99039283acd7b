#pragma once

#include "platform/display/sprite.h"

namespace lm::drawcanvas {

/// The holder of one shape of the drawing overlay. The canvas root gives every such child its viewport scale and
/// offsets; it needs nothing else of it, so the overlay's own class derives from this one.
class ShapeContainer : public display::Sprite {};

} // namespace lm::drawcanvas
