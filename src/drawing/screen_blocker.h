#pragma once

#include "platform/display/sprite.h"

namespace lm::display {
class Quad;
}

namespace lm::drawing {

/// A full-stage black veil that takes every touch, shown by a remote controller while its peer saves. It fades in as
/// it reaches the stage and follows the stage's size until it is disposed; the overlay that shows it owns it.
class ScreenBlocker final : public display::Sprite {
protected:
    void construct() override;
    void onDispose() override;

private:
    void fit();
    Ref<display::Quad> _veil;
};

} // namespace lm::drawing
