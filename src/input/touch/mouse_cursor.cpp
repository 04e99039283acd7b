/*
 * Draws the two hand cursors at the main window's pixel density and registers each under its name.
 */
#include "input/touch/mouse_cursor.h"

#include "platform/display/texture/texture.h"
#include "platform/runtime/window/window.h"

namespace lm {

void MouseCursor::init() {
    constexpr QPoint FingerTip{16, 0};
    const double density = runtime::mainWindow().pixelRatio();
    for (const auto& [name, file] : {std::pair{FINGER_ARROWS, ":/cursors/hand_finger_drag_arrows.svg"},
                                     std::pair{FINGER_ARROWS_DRAGGING, ":/cursors/hand_finger_drag_arrows2.svg"}}) {
        QImage picture = display::Texture::fromFile(file)->toImage(density);
        // With this ratio set, Qt treats a picture 64 pixels wide at density 2 as 32 units wide.
        picture.setDevicePixelRatio(density);
        runtime::cursors::add(name, picture, FingerTip);
    }
}

} // namespace lm
