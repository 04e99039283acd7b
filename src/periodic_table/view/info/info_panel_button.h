#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::display {
class Scale9Image;
}

namespace lm::kelvorn {

/// A plate with cut corners, in the element's colour.
class InfoPanelButton : public kit::Button {
public:
    explicit InfoPanelButton(bool useBorders = false);

    void setColor(Rgb color);
    /// Leaves only the icon, if there is one. The whole area still takes touches.
    void removeSkin() { editSkins() = {}; }

protected:
    void draw() override;

private:
    Ref<display::Scale9Image> _fill;
    Ref<display::Scale9Image> _border;
};

} // namespace lm::kelvorn
