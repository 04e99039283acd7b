#pragma once

#include "drawing/toolbar/toolbar.h"
#include "foundation/util/color.h"

#include <QImage>

namespace lm {
class UISlider;
}
namespace lm::kit {
class Callout;
}
namespace lm::display {
class Shape;
}

namespace lm::drawing {

/// A grid of colour swatches that grow under the pointer. CHOSEN carries the swatch's 0xRRGGBB. A class-wide palette
/// callout serves views that want one colour.
class ColorChooser final : public display::Sprite {
public:
    static constexpr EventType<Rgb> CHOSEN{"onChosenColor"};
    using Rows = std::vector<std::vector<Rgb>>;
    static const Rows& defaultColors();

    /// Zero or negative values stand for the defaults: swatches of 80, gaps of 8, margins of 14 and 8 (design pixels).
    explicit ColorChooser(Rows colors = defaultColors(), double size = 0, double gap = -1, double marginX = -1,
                          double marginY = -1);

    /// Opens the palette callout at the target unless one is open; it closes after one pick.
    static void open(display::DisplayObject& target, Callback<Rgb> onPick, bool vertical = false, bool modal = true);
    static bool isOpen();

    Callback<Rgb> callbackOnChoseColor;
    QSizeF naturalSize() const;
    /// The swatches in the order they were built: columns outer, rows inner.
    const std::vector<Ref<kit::Button>>& swatches() const { return _swatches; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void build();

    Rows _colors;
    double _size, _gap, _marginX, _marginY;
    Ref<display::Quad> _background;
    std::vector<Ref<kit::Button>> _swatches;
};

/// The colour panel: a wheel with a preview disc in its centre, a palette of 24 colours, an opacity slider, and on
/// request a thickness slider. The keyboard reaches each of them: the arrows move over the wheel, and the reader says
/// each swatch by its colour's name. In the toolbar it works on its button's colour and announces a finished pick with
/// "ON_PICKED_COLOR"; opened free-standing for a shape it hands each change to the shape instead.
///
/// A colour whose alpha is below 0 has no opacity control: the opacity row goes. The picker works on the very `Color`
/// object that it is given.
class ToolbarColorPickerComponent final : public ToolbarCalloutComponent {
public:
    using PickHandler = Callback<display::DisplayObject*, Color, double>;
    /// Every change of colour, opacity or thickness made in the picker.
    static constexpr EventType<Color> CHANGE_COLOR{"change"};

    ToolbarColorPickerComponent();

    /// Opens the free-standing picker at the target, unless one is open. A thickness of 0 or more (pixels) adds the
    /// thickness slider; the handler then gets it back in pixels, otherwise −1. Each change goes to `onPick` and the
    /// picked colour is written into `color`; `onClose` comes when the callout closes.
    static void open(display::DisplayObject& target, Color& color, double lineThickness, Object* owner,
                     PickHandler onPick, Callback<> onClose, bool modal = false);
    static bool isCalloutOpen();
    /// Closes the free-standing picker, if one is open.
    static void closeCallout();
    static ToolbarColorPickerComponent* calloutPicker();

    /// The picture of the wheel at design scale, one pixel a design pixel, with straight alpha: its corners, which
    /// show nothing, still hold the colour that the wheel's edge would have there.
    static const QImage& wheelPixels();

    Color& color() { return *_color; }
    void setColor(Color& color);
    double pickerAlpha() const { return _pickerAlpha; }
    double lineThickness() const { return _lineThickness; }
    void setLineThickness(double fraction);
    void setIncludeBorderSlider(bool include) { _includeBorderSlider = include; }
    bool hasAlpha() const { return _hasAlpha; }
    int widthQuad() const override { return 7; }
    int heightQuad() const override;
    void layout() override;

    display::DisplayObject& wheel() const;
    display::Shape& previewDisc() const { return *_preview; }
    ColorChooser& palette() const { return *_palette; }
    UISlider* alphaSlider() const { return _alphaSlider.get(); }
    UISlider* thicknessSlider() const { return _thicknessSlider.get(); }
    /// The colour shown in the preview disc.
    Rgb previewColor() const { return _previewColor; }

protected:
    void construct() override;
    void onDispose() override;

private:
    friend class ToolbarColorPickerButton;

    void onFirstShowing();
    void onWheelTouch(display::TouchEvent& event);
    void onPalettePick(Rgb color);
    void onDialPick(Rgb color);
    void onAlphaSlider(bool isEnd);
    void showPreview(Rgb color);
    void finishPick();
    void changed();

    Color _ownColor{0x999999};
    Color* _color = &_ownColor;
    double _pickerAlpha = 1;
    bool _hasAlpha = true;
    double _lineThickness = 1;
    bool _includeBorderSlider = false;
    bool _isInCallout = false;
    bool _hasShown = false;
    bool _isAlphaRowShown = false;
    Rgb _previewColor = 0x999999;
    /// Holds the wheel, and takes the keyboard's focus for it.
    Ref<kit::Control> _dial;
    Ref<display::Image> _wheel;
    Ref<display::Shape> _preview;
    Ref<display::Image> _alphaMin;
    Ref<display::Quad> _alphaMax;
    Ref<UISlider> _alphaSlider;
    Ref<display::Image> _thicknessMin, _thicknessMax;
    Ref<UISlider> _thicknessSlider;
    Ref<ColorChooser> _palette;
    Ref<display::Quad> _divider;
};

/// The toolbar's colour button: an icon with a swatch of the current colour, and its own picker as its callout.
/// CHANGE follows every change in the picker; END_INTERACTION comes when a pick is announced.
class ToolbarColorPickerButton final : public ToolbarButton {
public:
    ToolbarColorPickerButton();

    const Color& color() const { return _color; }
    /// Keeps the colour and gives the picker a copy.
    void setColor(const Color& color);
    ToolbarColorPickerComponent& picker() const { return *_picker; }
    display::Quad& swatch() const { return *_swatch; }

protected:
    void construct() override;
    void onDispose() override;

private:
    Color _color{0x999999};
    Color _pickerColor{0x999999};
    Ref<display::Quad> _swatch;
    Ref<ToolbarColorPickerComponent> _picker;
};

} // namespace lm::drawing
