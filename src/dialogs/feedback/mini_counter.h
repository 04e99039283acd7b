#pragma once

#include "platform/core/numbers.h"
#include "platform/display/sprite.h"

namespace lm {

class LMLabel;

/// A small number for the corner of a button, shown only while it is above 0.
class MiniCounter final : public display::Sprite {
public:
    explicit MiniCounter(Rgb color = 0x990000, Rgb borderColor = 0xFFFFFF, double borderWidth = 0);

    unsigned counter() const { return _counter; }
    void setCounter(unsigned counter);
    void setVisible(bool visible) override;
    void setLabelColor(Rgb color);

    /// Kept for the owner; the number is drawn without a badge.
    Rgb color;
    Rgb borderColor;
    double borderWidth;

private:
    Ref<LMLabel> _label;
    unsigned _counter = 0;
    bool _isWanted = true;
};

} // namespace lm
