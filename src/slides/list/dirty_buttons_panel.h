#pragma once

#include "platform/display/sprite.h"

namespace lm {
class IconButton;
namespace display {
class Quad;
}
} // namespace lm

namespace lm::slides {

/// The veil over the picture of the selected slide while it has changes that were not captured, with a reset button
/// and an apply button. The buttons only post "SLIDES_RESET_USER_REQUEST" and "SLIDES_UPDATE_USER_REQUEST", which the
/// slides panel answers. A touch on the veil goes no further, so it neither selects the slide beneath nor scrolls.
class DirtyButtonsPanel final : public display::Sprite {
public:
    static constexpr Rgb ResetColor = 0xA24343, ApplyColor = 0x419A41;

    DirtyButtonsPanel();

    /// Whole numbers; a fraction is cut.
    double width() const override { return _width; }
    void setWidth(double width) override;
    double height() const override { return _height; }
    void setHeight(double height) override;
    void layout();

    const Ref<IconButton>& resetButton() const { return _reset; }
    const Ref<IconButton>& applyButton() const { return _apply; }

private:
    void build();
    void onDispose() override;

    Ref<display::Quad> _background;
    Ref<IconButton> _reset;
    Ref<IconButton> _apply;
    int _width = 100;
    int _height = 100;
};

} // namespace lm::slides
