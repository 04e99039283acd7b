#pragma once

#include "controls/text/lm_input.h"

namespace lm {

namespace display {
class Scale9Image;
}

/// A text input with a magnifier, and a border that starts hidden.
class SearchInput : public DimmedWhenDisabled<StyledInput> {
public:
    /// Size and colour are those of the text and of the prompt; an unset size is the theme's body size.
    explicit SearchInput(bool hasRoundedCorners = false, double size = Unset, Rgb color = 0x8C8C8C);

    bool hasRoundedCorners() const { return _hasRoundedCorners; }
    double promptSize() const { return promptRenderer().format().size; }
    void setPromptSize(double size) { promptRenderer().editFormat().size = size; }

    bool showBorder() const;
    void setShowBorder(bool show);
    /// The border's colour.
    Rgb showColor() const;
    void setShowColor(Rgb color);
    /// Changing it shows or hides the border.
    bool hasBackground() const { return _hasBackground; }
    void setHasBackground(bool hasBackground);

protected:
    void draw() override;

private:
    Ref<display::Scale9Image> _border;
    Ref<DisplayObject> _magnifier;
    bool _hasRoundedCorners;
    bool _hasBackground = true;
};

} // namespace lm
