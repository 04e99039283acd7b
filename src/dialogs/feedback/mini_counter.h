#pragma once

#include "platform/core/numbers.h"
#include "platform/display/sprite.h"

namespace lm {

class LMLabel;

namespace display {
class Shape;
}

/// A small number for the corner of a button, shown only while it is above 0. It stands on a white badge centred on
/// its own origin, as wide as the number, outlined in the number's colour: put the origin on the corner of the icon,
/// and the badge covers the icon's frame there, so that every count reads whole.
class MiniCounter final : public display::Sprite {
public:
    explicit MiniCounter(Rgb color = 0x990000, Rgb borderColor = 0xFFFFFF, double borderWidth = 0);

    unsigned counter() const { return _counter; }
    void setCounter(unsigned counter);
    void setVisible(bool visible) override;
    void setLabelColor(Rgb color);
    /// The badge behind the number, in the counter's space.
    QRectF badgeBounds() const { return _badgeBounds; }

    /// Kept for the owner; the badge is drawn in white, outlined in the number's colour.
    Rgb color;
    Rgb borderColor;
    double borderWidth;

private:
    void drawBadge();

    Ref<display::Shape> _badge;
    Ref<LMLabel> _label;
    QRectF _badgeBounds;
    unsigned _counter = 0;
    bool _isWanted = true;
};

} // namespace lm
