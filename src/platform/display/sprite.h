#pragma once

#include "platform/display/container.h"

namespace lm::display {

/// The plain container, and the base of most views.
class Sprite : public Container {};

} // namespace lm::display
