#pragma once

#include "platform/display/sprite.h"

namespace lm {

namespace display {
class TextField;
}

/// Shows the main camera's orbit live, in the form that scene data uses, in a small window that stays in front.
class CameraInspector final : public display::Sprite {
public:
    /// Opens the window, unless it is open.
    static void init();
    /// Null while no window is open.
    static CameraInspector* current();

    CameraInspector();

private:
    void refresh();

    Ref<display::TextField> _field;
};

} // namespace lm
