#pragma once

#include "platform/display/sprite.h"

namespace lm {

/// Tells the user, on the native stage and on the console, that the machine has no usable OpenGL. The program then
/// ends with a failure: at the first key or click, when the window is closed, or after `Patience`.
class NoGraphicsNotice final : public display::Sprite {
public:
    static constexpr Millis Patience = 20s;

    NoGraphicsNotice();

private:
    void onAddedToStage();
    void layOut();
};

} // namespace lm
