#pragma once

#include "screens/sidebar/controller_bar.h"

namespace lm {

/// Buttons for the scene's camera, which a module may put at the origin of its view: zoom while held, an optional
/// reset, and the choice between orbiting and panning. Once taken off the stage they are gone for good.
class CameraControls final : public display::Sprite {
public:
    explicit CameraControls(ControllerBar::Position position = ControllerBar::BOTTOM_RIGHT,
                            Callback<> resetCamera = {});

    ControllerBar& bar() const { return *_bar; }

private:
    void showMoveMode();
    void act(const ControllerBarEvent& event);

    Ref<ControllerBar> _bar;
    Callback<> _resetCamera;
};

} // namespace lm
