#include "controls/widgets/fa_spinner.h"

#include "controls/text/font_awesome.h"
#include "foundation/globals/globals.h"

namespace lm {

FaSpinner::FaSpinner() {
    const auto glyph = addChild(FontAwesome::icon("fa-circle-o-notch", 80 * uiScale(), 0x999999));
    glyph->setSnapToPixels(false);
    // The ring fills the font's em square, whose middle lies 5/14 of the size above the baseline.
    const auto& line = glyph->layout().lines().front();
    glyph->setPivotX(line.bounds.center().x());
    glyph->setPivotY(glyph->layout().baseline() - roundHalfUp(glyph->fontSize()) * 5 / 14);
    _glyph = glyph;
    setVisible(false);
}

void FaSpinner::show() {
    setVisible(true);
    on(ENTER_FRAME, this, &FaSpinner::turn);
}

void FaSpinner::hide() {
    setVisible(false);
    off(ENTER_FRAME, this, &FaSpinner::turn);
}

void FaSpinner::turn() {
    _glyph->setRotation(_glyph->rotation() + 0.2);
}

} // namespace lm
