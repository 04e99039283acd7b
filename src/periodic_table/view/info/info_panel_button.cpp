/*
 * Builds a button from one or two nine-slice plates: the filled one serves as the normal skin and
 * takes the colour, while the optional half-transparent border is a separate child, so draw() has
 * to fit it to the button's bounds itself.
 */
#include "periodic_table/view/info/info_panel_button.h"

#include "foundation/globals/globals.h"
#include "periodic_table/assets/app_assets.h"
#include "platform/display/sliced_image.h"

namespace lm::kelvorn {

namespace {

Ref<display::Scale9Image> plate(AppAssets::Picture picture) {
    return make<display::Scale9Image>(display::Scale9Textures{AppAssets::getTexture(picture), {10, 10, 30, 30}},
                                      uiScale());
}

} // namespace

InfoPanelButton::InfoPanelButton(bool useBorders) : _fill(plate(AppAssets::CorneredFilledSkin)) {
    editSkins().normal = _fill;
    setUseHandCursor(true);
    if (useBorders) {
        _border = addChild(plate(AppAssets::CorneredBorderSkin));
        _border->setAlpha(0.5);
    }
}

void InfoPanelButton::setColor(Rgb color) {
    _fill->setColor(color);
}

void InfoPanelButton::draw() {
    Button::draw();
    kit::place(_border.get(), localBounds());
}

} // namespace lm::kelvorn
