#pragma once

#include "platform/display/sprite.h"

namespace lm {

/// The drawn pointer of the virtual mouse, centred on its origin. It takes no input.
class VirtualMouseView : public display::Sprite {
public:
    VirtualMouseView();

    void showLeftClick(bool show) { showOverlay(_leftClick, show); }
    void showRightClick(bool show) { showOverlay(_rightClick, show); }

private:
    Ref<DisplayObject> addPicture(const QString& name);
    void showOverlay(const Ref<DisplayObject>& overlay, bool show);

    Ref<DisplayObject> _leftClick;
    Ref<DisplayObject> _rightClick;
};

} // namespace lm
