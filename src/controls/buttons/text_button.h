#pragma once

#include "controls/buttons/button_event.h"
#include "controls/buttons/lm_button.h"

namespace lm {

namespace display {
class Quad;
}

/// A button that looks like a link; it raises `ButtonEvent::CLICK`. Its selected colours start a tenth darker than the
/// normal ones.
class TextButton : public WithTouchHandler<kit::Button> {
public:
    explicit TextButton(const QString& label = {}, bool underline = true, Rgb labelColor = 0x6D6E71,
                        Rgb labelColorHover = 0x303B50, Rgb labelColorDown = 0x6D6E71);

    Rgb labelColor() const { return labelFormats().normal->color; }
    void setLabelColor(Rgb color) { editLabelFormats().normal->color = color; }
    Rgb labelColorHover() const { return labelFormats().hover->color; }
    void setLabelColorHover(Rgb color) { editLabelFormats().hover->color = color; }
    Rgb labelColorDown() const { return labelFormats().down->color; }
    void setLabelColorDown(Rgb color) { editLabelFormats().down->color = color; }
    Rgb labelSelectedColor() const { return labelFormats().selected->color; }
    void setLabelSelectedColor(Rgb color) { editLabelFormats().selected->color = color; }
    Rgb labelSelectedColorHover() const { return labelFormats().selectedHover->color; }
    void setLabelSelectedColorHover(Rgb color) { editLabelFormats().selectedHover->color = color; }
    Rgb labelSelectedColorDown() const { return labelFormats().selectedDown->color; }
    void setLabelSelectedColorDown(Rgb color) { editLabelFormats().selectedDown->color = color; }

    /// In pixels; set it before the button reaches the stage.
    double fontSize() const { return _fontSize; }
    void setFontSize(double size) { _fontSize = size; }
    bool useUnderline() const { return _useUnderline; }
    void setUseUnderline(bool use);
    /// Whether the icon takes the colour of the underline.
    bool tintIcon() const { return _tintIcon; }
    void setTintIcon(bool tints);

protected:
    void initialize() override;
    void draw() override;

private:
    void decorate();

    Ref<display::Quad> _underline;
    double _fontSize;
    bool _useUnderline;
    bool _tintIcon = true;
};

} // namespace lm
