/*
 * Makes the line under a chooser's list and sets the buttons in the band below it.
 */
#include "lists/choosers/chooser_parts.h"

#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "theme/palette.h"

namespace lm::chooser {

Ref<display::Quad> makeLine() {
    return TextureManager::getColorImage(1, 2 * uiScale(), palette::Grey);
}

void placeInBand(const std::vector<Ref<SmallButton>>& buttons, const QRectF& line) {
    for (const auto& button : buttons) {
        const QSizeF size = kit::measure(button.get());
        // A button 50 high at a scale of 1 sits 30 below the line's top; a single button counts as
        // the last and goes right.
        button->setPosition(button == buttons.back() ? line.right() - size.width() : line.left(),
                            line.top() + toInt((110 * uiScale() - size.height()) / 2));
    }
}

} // namespace lm::chooser
