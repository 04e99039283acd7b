#pragma once

#include "drawing/toolbar/toolbar.h"
#include "foundation/util/color.h"

namespace lm {
class UISlider;
}
namespace lm::display {
class Shape;
}

namespace lm::drawing {

/// The slider panel of the brush size button: a small disc at the minimum end, a large one at the maximum end. Its
/// sliders are made when it first gets a direction; before that a value is only kept.
class ToolbarSliderComponent final : public ToolbarCalloutComponent {
public:
    /// The icons belong to the caller, which disposes them.
    ToolbarSliderComponent(Ref<display::DisplayObject> minimumIcon, Ref<display::DisplayObject> maximumIcon);

    void setDirection(const QString& direction) override;
    double value() const;
    void setValue(double value);
    int widthQuad() const override { return isHorizontal() ? 5 : 1; }
    int heightQuad() const override { return isHorizontal() ? 1 : 5; }
    void layout() override;
    /// The slider of the current direction, if it exists.
    UISlider* slider() const;

protected:
    void construct() override;
    void onDispose() override;

private:
    Ref<UISlider> makeSlider(bool horizontal);

    Ref<display::DisplayObject> _minimumIcon, _maximumIcon;
    double _value = 0;
    Ref<UISlider> _horizontal, _vertical;
};

/// The toolbar button that shows the brush size (0 to 1) as a disc in the brush colour over a grey one, and sets it
/// with its slider panel. CHANGE and END_INTERACTION follow the slider; listeners read `value`.
class ToolbarBrushSizeButton final : public ToolbarButton {
public:
    ToolbarBrushSizeButton();

    double value() const { return _value; }
    /// Held to 0..1; NaN changes nothing. Raises nothing.
    void setValue(double value);
    const Color& color() const { return _color; }
    void setColor(const Color& color);
    double maximumRadius() const;
    double radius() const { return _radius; }
    ToolbarSliderComponent& sliderComponent() const { return *_slider; }
    display::Shape& brushDisc() const { return *_brushDisc; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void drawDiscs();
    void onSlider(const EventType<>& type);

    double _value = 0.5;
    double _radius = 0;
    Color _color{0x999999};
    Ref<display::Shape> _background, _brushDisc, _minimumIcon, _maximumIcon;
    Ref<ToolbarSliderComponent> _slider;
};

} // namespace lm::drawing
