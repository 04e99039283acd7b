#pragma once

#include "controls/buttons/small_buttons.h"

namespace lm::display {
class Quad;
}

/// What all choosers are made of. Lengths are design pixels.
namespace lm::chooser {

inline constexpr QSizeF TileSize(510, 268);
inline constexpr int TileGap = 60;
/// Between the panel's edge and the list.
inline constexpr double Inset = 20;

/// The line under the list.
Ref<display::Quad> makeLine();

template <std::derived_from<SmallButton> Button>
Ref<SmallButton> makeButton(const QString& label, const Callback<>& action) {
    const auto button = make<Button>(label.toUpper());
    button->addListener(kit::Button::TRIGGERED, action);
    return button;
}

/// Puts the buttons into the band below the line: the last at the line's right end, one before it at its left end.
void placeInBand(const std::vector<Ref<SmallButton>>& buttons, const QRectF& line);

} // namespace lm::chooser
