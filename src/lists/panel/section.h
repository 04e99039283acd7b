#pragma once

#include "platform/display/sprite.h"
#include "platform/display/text/text_format.h"

namespace lm {

class LMLabel;

namespace display {
class Quad;
}

struct SectionLook {
    /// Without a background the label stands over a thin line.
    bool drawBackground = true;
    Rgb textColor = 0xFFFFFF;
    Rgb backgroundColor = 0x8CACC6;
    Rgb borderColor = 0x50585E;
};

/// A title bar, 60 design pixels high until it is given another height.
class Section final : public display::Sprite {
public:
    Section(const QString& label, int width, const SectionLook& look = {});

    QString label() const;
    void setLabel(const QString& label);
    /// Anything but the centre is the left.
    display::TextAlign labelAlign() const { return _labelAlign; }
    void setLabelAlign(display::TextAlign align);

    void setWidth(double width) override;
    void setHeight(double height) override;
    double bottom() const { return y() + _size.height(); }
    QRectF localBounds() const override { return {{}, _size}; }

private:
    void layOut();

    QSizeF _size;
    display::TextAlign _labelAlign = display::TextAlign::Center;
    /// The line, where there is no background; face and shadow are null then.
    Ref<display::Quad> _border;
    Ref<display::Quad> _face;
    Ref<LMLabel> _shadow;
    Ref<LMLabel> _label;
};

} // namespace lm
