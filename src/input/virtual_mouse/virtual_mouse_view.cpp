/*
 * Draws the pointer from three pictures that share one centre: the pointer itself and an overlay
 * for each button, hidden until a click is shown.
 */
#include "input/virtual_mouse/virtual_mouse_view.h"

#include "platform/display/image.h"

namespace lm {

VirtualMouseView::VirtualMouseView() {
    // Otherwise the drawn pointer could itself take the input meant for what lies below.
    setTouchable(false);
    addPicture("virtual-pointer");
    _leftClick = addPicture("virtual-pointer-left");
    _rightClick = addPicture("virtual-pointer-right");
    _leftClick->setVisible(false);
    _rightClick->setVisible(false);
}

Ref<display::DisplayObject> VirtualMouseView::addPicture(const QString& name) {
    auto picture = addChild(make<display::Image>(display::Texture::fromFile(":/cursors/" + name + ".svg")));
    picture->alignPivot();
    return picture;
}

void VirtualMouseView::showOverlay(const Ref<DisplayObject>& overlay, bool show) {
    overlay->setVisible(show);
    setChildIndex(overlay, numChildren());
}

} // namespace lm
