/*
 * Lets the user pick a colour from swatches or a hue and saturation wheel, and hands it to a
 * toolbar button or a callout's handler. Wheel, arrow keys and palette write into the `Color` lent
 * to the picker, refresh the panel through setColor() and end in changed(), which raises
 * CHANGE_COLOR; the opacity and thickness sliders end there too. In the toolbar a finished colour
 * pick also goes out as ON_PICKED_COLOR, which the button turns into END_INTERACTION. Each kind of
 * callout keeps its state in one static record, so a second open() does nothing while the first is
 * up.
 */
#include "drawing/toolbar/color_picker.h"

#include "controls/widgets/ui_slider.h"
#include "drawing/shapes/shape_object.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "platform/kit/popups/callout.h"
#include "services/lang/term.h"

#include <numbers>

namespace lm::drawing {

using display::TouchEvent;
using display::TouchPhase;

namespace {

/// The side of the wheel picture in design pixels, and of its texture at the interface scale.
constexpr int WheelSide = 340;

// Six rows of four, each inner list being one horizontal row of the grid. swatchName() reads
// PickerPaletteNames at the same row and column without a bounds check, so a colour added here
// needs a name at the same place there.
const ColorChooser::Rows PickerPalette = {
    {0xFFFF33, 0xFFCC33, 0xFF9933, 0xFF6633}, {0x82EF00, 0x2AB500, 0x198900, 0x046800},
    {0x00F494, 0x00C78D, 0x009B83, 0x006C60}, {0x00CAF6, 0x008ABF, 0x005D98, 0x003569},
    {0xB000F5, 0xB100C8, 0x9B0099, 0x6F0068}, {0xFB004F, 0xD90020, 0xC1000D, 0x900000},
};

/// What the reader calls each colour of the palettes, in the same order.
const std::vector<std::vector<const char*>> PickerPaletteNames = {
    {"SWATCH_YELLOW", "SWATCH_AMBER", "SWATCH_ORANGE", "SWATCH_RED_ORANGE"},
    {"SWATCH_LIME", "SWATCH_GREEN", "SWATCH_DARK_GREEN", "SWATCH_FOREST_GREEN"},
    {"SWATCH_MINT", "SWATCH_EMERALD", "SWATCH_TEAL", "SWATCH_DARK_TEAL"},
    {"SWATCH_SKY_BLUE", "SWATCH_BLUE", "SWATCH_DARK_BLUE", "SWATCH_NAVY"},
    {"SWATCH_VIOLET", "SWATCH_PURPLE", "SWATCH_PLUM", "SWATCH_AUBERGINE"},
    {"SWATCH_RASPBERRY", "SWATCH_RED", "SWATCH_DARK_RED", "SWATCH_MAROON"},
};

/// The colour's name for the reader, when it is one of the picker's.
QString swatchName(Rgb color) {
    // The match is exact: 0xFF9933 sits at row 0, column 2 and gives the term for SWATCH_ORANGE,
    // while 0xFF9A00 from the default palette matches nothing and gives an empty string.
    for (std::size_t row = 0; row < PickerPalette.size(); ++row)
        for (std::size_t column = 0; column < PickerPalette[row].size(); ++column)
            if (PickerPalette[row][column] == color)
                return term(PickerPaletteNames[row][column]);
    return {};
}

/// The wheel by keyboard: the arrows turn the hue and move towards the rim or the centre, and each step picks the
/// colour it reaches. It holds the wheel's picture, so that a touch on the wheel is a touch on it.
class WheelDial final : public kit::Control {
public:
    // A full turn of the hue takes 24 presses, and the way from the centre to the rim takes 8.
    static constexpr double HueStep = 1.0 / 24, SaturationStep = 0.125;
    Callback<Rgb> picked;

    WheelDial() { setIsFocusEnabled(true); }

    // Moves the dial to a colour that was set elsewhere, so that the next arrow key starts from
    // there. ToolbarColorPickerComponent::setColor() calls it for the dial's own picks as well.
    void follow(Rgb color) {
        const QColor shown = QColor::fromRgb(color);
        // Qt reports a hue of -1 for white, greys and black. Keeping the old hue then means that
        // stepping into the white centre and out again returns to the same colour family.
        if (shown.hsvHueF() >= 0)
            _hue = shown.hsvHueF();
        _saturation = shown.hsvSaturationF();
    }

protected:
    void onKeyDown(display::KeyboardEvent& event) override {
        struct Step {
            Key key;
            double hue, saturation;
        };
        static constexpr Step Steps[] = {
            {Key::Right, HueStep, 0},
            {Key::Left, -HueStep, 0},
            {Key::Up, 0, SaturationStep},
            {Key::Down, 0, -SaturationStep},
        };
        const auto* step = std::ranges::find(Steps, event.key, &Step::key);
        // Other keys, and events already handled elsewhere, pass through untouched.
        if (step == std::end(Steps) || event.isDefaultPrevented())
            return;
        event.preventDefault();
        // The added 1 keeps the operand of fmod from going negative: Left from hue 0 gives -1/24 +
        // 1 = 23/24, and Right from 23/24 gives 2, which wraps to 0.
        _hue = std::fmod(_hue + step->hue + 1, 1);
        // Saturation stops at the ends instead of wrapping, so Up at the rim picks the rim colour
        // again.
        _saturation = std::clamp(_saturation + step->saturation, 0.0, 1.0);
        // Brightness is fixed at full, as on the wheel, so a step from a dark palette colour lands
        // on a bright one. The mask drops the alpha byte that QColor::rgb() sets.
        picked(QColor::fromHsvF(static_cast<float>(_hue), static_cast<float>(_saturation), 1.0F).rgb() & 0xFFFFFF);
    }

private:
    double _hue = 0;
    double _saturation = 1;
};

/// A swatch: a white square with the colour inset by one pixel.
class ColorButton final : public kit::Button {
public:
    ColorButton(Rgb color, double length, QPointF home) : color(color), length(length), home(home) {}
    Rgb color;
    double length;
    // The resting position. The hover tween moves x and y, so the current position can't serve as
    // the place to return to.
    QPointF home;

protected:
    void construct() override {
        Button::construct();
        editSkins() = {.normal = make<display::Quad>(length, length, 0xFFFFFF)};
        auto swatch = make<display::Quad>(length - 2, length - 2, color);
        swatch->setTouchable(false);
        setSpeech(swatchName(color));
        editIcons() = {.normal = swatch};
        setPosition(home);
        on(TouchEvent::TOUCH, this, &ColorButton::onHover);
    }

private:
    // Grows the swatch under a hovering or pressing pointer and brings it back on any other phase,
    // or when the touch is no longer on it.
    void onHover(TouchEvent& event) {
        const auto* touch = event.touchOn(this);
        const bool grows = touch && (touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Began);
        if (grows) {
            // Later children are drawn on top, so the swatch moves to the end of the list;
            // otherwise its neighbours would cover the grown edges.
            if (parent())
                parent()->setChildIndex(ref(this), parent()->numChildren() - 1);
            // Scaling by 1.3 adds 0.3 of the length, and shifting by half of that keeps the centre
            // still: a swatch of 50 becomes 65 and moves 7.5 left and up.
            const double d = 0.15 * length;
            TweenUtil::tween(this, {{"scaleX", 1.3}, {"scaleY", 1.3}, {"x", home.x() - d}, {"y", home.y() - d}});
        } else {
            TweenUtil::tween(this, {{"scaleX", 1}, {"scaleY", 1}, {"x", home.x()}, {"y", home.y()}});
        }
    }
};

// State of the one palette callout. The callout is held weakly, so this record doesn't keep it
// alive, and an empty `callout` means that none is open.
struct PaletteCallout {
    Weak<kit::Callout> callout;
    Callback<Rgb> onPick;
};

PaletteCallout& paletteCallout() {
    static PaletteCallout state;
    return state;
}

// State of the one free-standing picker, read by its listeners while it is open and reset as a
// whole when the callout closes. Callout, target and picker are weak; the two callbacks are owned
// here until the reset.
struct PickerCallout {
    Weak<kit::Callout> callout;
    Weak<display::DisplayObject> target;
    Weak<ToolbarColorPickerComponent> picker;
    ToolbarColorPickerComponent::PickHandler onPick;
    Callback<> onClose;
    bool withThickness = false;
};

PickerCallout& pickerCallout() {
    static PickerCallout state;
    return state;
}

// Announces a finished pick to listeners of the notification centre. The callers skip it for a
// picker in a callout, whose changes go to its handler instead.
void postPicked(const Color& color) {
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_PICKED_COLOR, color);
}

} // namespace

// --- palette ---

const ColorChooser::Rows& ColorChooser::defaultColors() {
    static const Rows colors = {
        {0x000000, 0x006900, 0x009F00, 0x00CE00},
        {0x0000FF, 0x0060FF, 0x0096FF, 0x00CBFF},
        {0x9A1FFF, 0x9960FF, 0x9896FF, 0x97CBFF},
        {0xFF0000, 0xFF6600, 0xFF9A00, 0xFFCD00},
    };
    return colors;
}

// A gap of 0 counts as given, and the picker relies on that for swatches that touch. The defaults
// are multiplied by the interface scale here, whereas sizes passed in must already be scaled.
// Flooring keeps the grid on whole pixels.
ColorChooser::ColorChooser(Rows colors, double size, double gap, double marginX, double marginY)
    : _colors(std::move(colors)) {
    const double s = uiScale();
    _size = std::floor(size > 0 ? size : 80 * s);
    _gap = std::floor(gap >= 0 ? gap : 8 * s);
    _marginX = std::floor(marginX > -1 ? marginX : 14 * s);
    _marginY = std::floor(marginY > -1 ? marginY : 8 * s);
}

// Each cell is a swatch plus a gap, and the last gap is taken off again. The picker's palette at
// scale 1, with swatches of 50, no gap and margins of 14 and 8, measures 4 * 50 + 28 = 228 by 6 *
// 50 + 16 = 316. It needs no built swatches, so layout() can call it before the palette is on the
// stage. The first row alone sets the column count.
QSizeF ColorChooser::naturalSize() const {
    const double rows = static_cast<double>(_colors.size());
    const double columns = _colors.empty() ? 0 : static_cast<double>(_colors.front().size());
    return {columns * (_size + _gap) + 2 * _marginX - _gap, rows * (_size + _gap) + 2 * _marginY - _gap};
}

void ColorChooser::construct() {
    Sprite::construct();
    const QSizeF size = naturalSize();
    _background = make<display::Quad>(size.width(), size.height(), 0xFFFFFF);
    // The swatches wait for the stage; until then `_swatches` is empty.
    if (stage())
        build();
    else
        once(ADDED_TO_STAGE, this, &ColorChooser::build);
}

void ColorChooser::build() {
    addChildAt(_background, 0);
    const std::size_t columns = _colors.empty() ? 0 : _colors.front().size();
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < _colors.size(); ++r) {
            const QPointF home(std::round(static_cast<double>(c) * (_size + _gap) + _marginX),
                               std::round(static_cast<double>(r) * (_size + _gap) + _marginY));
            // A row shorter than the first is filled up with white swatches, and colours beyond
            // the first row's length are left out.
            const Rgb color = c < _colors[r].size() ? _colors[r][c] : 0xFFFFFF;
            auto swatch = addChild(make<ColorButton>(color, _size, home));
            swatch->validate();
            swatch->on(kit::Button::TRIGGERED, this, [this, color] {
                // The callback may close the callout that holds this chooser, as the one from
                // open() does. This reference keeps the chooser alive until CHOSEN has been
                // dispatched.
                const auto self = ref(this);
                callbackOnChoseColor(color);
                dispatch(CHOSEN, color);
            });
            _swatches.push_back(swatch);
        }
}

// Shows a default palette in a callout and reports one pick. While a palette is open the call
// returns early and `onPick` is dropped.
void ColorChooser::open(display::DisplayObject& target, Callback<Rgb> onPick, bool vertical, bool modal) {
    auto& state = paletteCallout();
    if (state.callout)
        return;
    auto chooser = make<ColorChooser>();
    state.onPick = std::move(onPick);
    chooser->callbackOnChoseColor = [](Rgb color) {
        auto& state = paletteCallout();
        // Works on a copy, because the handler may close the callout, which resets the record and
        // would destroy the callback while it runs. The callout is looked up afterwards for the
        // same reason: it may be gone by then.
        const auto handler = state.onPick;
        handler(color);
        if (const auto callout = state.callout.lock())
            callout->close();
    };
    const kit::Callout::Sides sides =
        vertical ? kit::Callout::Sides{kit::Side::Bottom, kit::Side::Top} : kit::Callout::AnySide;
    const auto callout = kit::Callout::show(chooser, target, sides, modal);
    state.callout = callout;
    // Clearing the whole record releases the callback with whatever it captured, and lets the next
    // open() through.
    callout->on(kit::Callout::CLOSE, Owner::none(), [] { paletteCallout() = {}; });
}

bool ColorChooser::isOpen() {
    return static_cast<bool>(paletteCallout().callout);
}

void ColorChooser::onDispose() {
    // The list is emptied before the loop, so swatches() no longer offers these buttons while they
    // are being detached.
    for (const auto& swatch : std::exchange(_swatches, {}))
        swatch->off(kit::Button::TRIGGERED, this);
    callbackOnChoseColor = nullptr;
    Sprite::onDispose();
}

// --- picker ---

const QImage& ToolbarColorPickerComponent::wheelPixels() {
    // Hue runs round the centre, clockwise from red at the right; the colour pales towards white at the centre. Past
    // the rim the hue goes on at full strength, so a pick on the clear corners still finds a colour.
    static const QImage pixels = [] {
        // Straight alpha matters here: a premultiplied format would lose the colour of the pixels
        // whose alpha is 0.
        QImage image(WheelSide, WheelSide, QImage::Format_ARGB32);
        const double radius = WheelSide / 2.0;
        for (int y = 0; y < WheelSide; ++y)
            for (int x = 0; x < WheelSide; ++x) {
                // Measures from the pixel's middle. With a radius of 170, pixel (170, 339) gives
                // dx 0.5 and dy 169.5: a hue of nearly 0.25 and a saturation of 0.997. As y grows
                // downwards, a rising angle runs clockwise.
                const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
                const double r = std::hypot(dx, dy);
                double hue = std::atan2(dy, dx) / (2 * std::numbers::pi);
                // atan2 gives -0.5 to 0.5 of a turn, so the upper half is moved up by one:
                // straight up is -0.25 and becomes 0.75.
                if (hue < 0)
                    hue += 1;
                // The corner pixel (0, 0) lies about 239.7 from the centre; its saturation is held
                // to 1 and its alpha is 0.
                const double saturation = std::min(1.0, r / radius);
                QColor color = QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(saturation), 1.0F);
                const int alpha = r <= radius ? 255 : 0;
                image.setPixel(x, y, qRgba(color.red(), color.green(), color.blue(), alpha));
            }
        return image;
    }();
    return pixels;
}

ToolbarColorPickerComponent::ToolbarColorPickerComponent() = default;

// Builds the parts that don't depend on options. The palette goes on display, and the sliders are
// made, in onFirstShowing(), because open() sets the thickness option and the colour after
// construction.
void ToolbarColorPickerComponent::construct() {
    ToolbarCalloutComponent::construct();
    const double s = uiScale();
    const auto dial = make<WheelDial>();
    dial->setSpeech(term("DRAWING_COLOR_WHEEL"));
    dial->picked = {this, &ToolbarColorPickerComponent::onDialPick};
    _dial = addChild(dial);
    _wheel = _dial->addChild(textures().getImage("color-wheel"));
    _wheel->setSize(WheelSide * s, WheelSide * s);
    _dial->setSize(WheelSide * s, WheelSide * s);
    _wheel->on(TouchEvent::TOUCH, this, &ToolbarColorPickerComponent::onWheelTouch);
    _preview = addChild(make<display::Shape>());
    // The disc takes touches itself, so onWheelTouch()'s hit test doesn't find the wheel beneath
    // it and a press on the disc picks nothing.
    _preview->setTouchable(true);
    _alphaMin = textures().getImage("alpha-grid");
    _alphaMax = make<display::Quad>(48 * s, 48 * s, _color->rgb());
    _palette = make<ColorChooser>(PickerPalette, 50 * s, 0);
    _palette->on(ColorChooser::CHOSEN, this, &ToolbarColorPickerComponent::onPalettePick);
    _divider = addChild(make<display::Quad>(2 * s, 340 * s, 0xE5E5E5));
    showPreview(_color->rgb());
    once(ADDED_TO_STAGE, this, &ToolbarColorPickerComponent::onFirstShowing);
}

display::DisplayObject& ToolbarColorPickerComponent::wheel() const {
    return *_wheel;
}

// Five rows with opacity, four without, and one more for thickness: a colour with alpha plus a
// thickness slider needs six.
int ToolbarColorPickerComponent::heightQuad() const {
    return 5 + (_includeBorderSlider ? 1 : 0) - (_hasAlpha ? 0 : 1);
}

// Paints the disc at the current opacity and remembers the colour shown, leaving the picked colour
// alone. Hovering can therefore show a candidate and later go back to `*_color`.
void ToolbarColorPickerComponent::showPreview(Rgb color) {
    const double s = uiScale();
    _previewColor = color;
    _preview->clear();
    _preview->fillCircle({0, 0}, 60 * s, color, _pickerAlpha);
}

// Runs once, at the first time on the stage; later showings reuse the same sliders. Each slider
// gets its range and value before its listeners, so setting it up can't be taken for a change by
// the user.
void ToolbarColorPickerComponent::onFirstShowing() {
    _hasShown = true;
    addChild(_palette);
    _hasAlpha = _color->alpha >= 0;
    const double s = uiScale();
    if (_hasAlpha) {
        _alphaSlider = make<UISlider>(true);
        _alphaSlider->setMinimum(0);
        _alphaSlider->setMaximum(1);
        _alphaSlider->setValue(_color->alpha);
        _alphaSlider->setSpeech(term("DRAWING_OPACITY"));
        _alphaSlider->on(kit::Control::CHANGE, this, [this] { onAlphaSlider(false); });
        _alphaSlider->on(kit::Control::END_INTERACTION, this, [this] { onAlphaSlider(true); });
        addChild(_alphaMin);
        addChild(_alphaMax);
        addChild(_alphaSlider);
        _isAlphaRowShown = true;
    }
    if (_includeBorderSlider) {
        _thicknessMin = textures().getImage("dot-44", _color->rgb());
        _thicknessMin->setSize(14 * s, 14 * s);
        _thicknessMax = textures().getImage("dot-44", _color->rgb());
        _thicknessMax->setSize(36 * s, 36 * s);
        _thicknessSlider = make<UISlider>(true);
        _thicknessSlider->setMinimum(0);
        _thicknessSlider->setMaximum(1);
        _thicknessSlider->setValue(_lineThickness);
        _thicknessSlider->setSpeech(term("DRAWING_THICKNESS"));
        // Thickness shares the colour's event: listeners of CHANGE_COLOR read the new fraction
        // from lineThickness(). No ON_PICKED_COLOR follows, even at the end of the drag.
        const auto onThickness = [this] {
            _lineThickness = _thicknessSlider->value();
            changed();
        };
        _thicknessSlider->on(kit::Control::CHANGE, this, onThickness);
        _thicknessSlider->on(kit::Control::END_INTERACTION, this, onThickness);
        addChild(_thicknessMin);
        addChild(_thicknessMax);
        addChild(_thicknessSlider);
    }
    layout();
}

// Places everything from the wheel outwards: the preview on its centre, the palette against the
// right edge, then the opacity row below, and the thickness row last because it takes its measures
// from the opacity row when that is shown.
void ToolbarColorPickerComponent::layout() {
    ToolbarCalloutComponent::layout();
    const double s = uiScale();
    const double fw = frameWidth();
    _dial->setPosition(50 * s, 50 * s);
    const QRectF wheel = _dial->bounds();
    _preview->setPosition(wheel.center());
    const QSizeF palette = _palette->naturalSize();
    _palette->setPosition(fw - palette.width() - 40 * s, wheel.y());
    const double right = std::floor(wheel.right());
    // Halfway between wheel and palette, then 10 further right. At scale 1 in a frame 700 wide,
    // the wheel ends at 390 and the palette starts at 700 - 228 - 40 = 432, so the divider stands
    // at 390 + 21 + 10 = 421.
    _divider->setPosition(right + std::floor((_palette->x() - right) / 2) + 10 * s, wheel.y());
    if (_alphaSlider && _isAlphaRowShown) {
        _alphaMin->setPosition(wheel.x(), wheel.bottom() + _alphaMin->height());
        _alphaMax->setPosition(fw - wheel.x() - _alphaMax->width(), _alphaMin->y());
        // Validated first, because the next lines use the slider's height to centre it on the
        // icon.
        _alphaSlider->validate();
        _alphaSlider->setPosition(_alphaMin->x() + _alphaMin->width() + 10 * s,
                                  _alphaMin->y() + std::floor((_alphaMin->height() - _alphaSlider->height()) / 2));
        _alphaSlider->setWidth(_alphaMax->x() - 10 * s - _alphaSlider->x());
    }
    if (_thicknessSlider) {
        _thicknessSlider->validate();
        const auto centre = [](display::DisplayObject& dot, QPointF at) {
            dot.setPosition(at.x() - dot.width() / 2, at.y() - dot.height() / 2);
        };
        // With an opacity row above, the thickness slider copies its left edge and width, and the
        // dots are centred under the opacity icons. Without one, the row hangs from the wheel's
        // bottom edge and the slider is fitted between its own dots.
        if (_alphaSlider && _isAlphaRowShown) {
            _thicknessSlider->setPosition(_alphaSlider->x(),
                                          _alphaSlider->y() + _alphaSlider->height() + _alphaMin->height());
            _thicknessSlider->setWidth(_alphaSlider->width());
            const double cy = _thicknessSlider->y() + _thicknessSlider->height() / 2;
            centre(*_thicknessMin, {_alphaMin->x() + _alphaMin->width() / 2, cy});
            centre(*_thicknessMax, {_alphaMax->x() + _alphaMax->width() / 2, cy});
        } else {
            const double row = wheel.bottom() + 1.5 * _thicknessSlider->height();
            centre(*_thicknessMin, {wheel.x(), row});
            _thicknessMax->setPosition(fw - wheel.x() - _thicknessMax->width(), row - _thicknessMax->height() / 2);
            _thicknessSlider->setPosition(_thicknessMin->x() + _thicknessMin->width() + 10 * s,
                                          row - std::floor(_thicknessSlider->height() / 2));
            _thicknessSlider->setWidth(_thicknessMax->x() - 30 * s - _thicknessSlider->x());
        }
    }
}

// Makes `color` the object that the picker works on and brings every part into line with it. The
// picker keeps a pointer, so the object must outlive the picker or its replacement by another
// setColor(). The pick handlers pass the current object back in just to refresh. Raises no
// CHANGE_COLOR itself.
void ToolbarColorPickerComponent::setColor(Color& color) {
    _hasAlpha = color.alpha >= 0;
    _color = &color;
    _alphaMax->setColor(color.rgb());
    if (_alphaSlider && _hasAlpha && _alphaSlider->value() != color.alpha)
        _alphaSlider->setValue(color.alpha);
    showPreview(color.rgb());
    // construct() puts a WheelDial into `_dial`, which is what makes this cast valid.
    static_cast<WheelDial&>(*_dial).follow(color.rgb());
    if (_thicknessMin) {
        _thicknessMin->setColor(color.rgb());
        _thicknessMax->setColor(color.rgb());
    }
    // The opacity parts leave the display but stay referenced by their fields, so a later colour
    // with an alpha of 0 or more gets the same slider back. Both branches lay out again, because
    // the thickness row depends on this one.
    if (!_hasAlpha && _isAlphaRowShown) {
        for (display::DisplayObject* part :
             std::initializer_list<display::DisplayObject*>{_alphaSlider.get(), _alphaMin.get(), _alphaMax.get()})
            part->removeFromParent();
        _isAlphaRowShown = false;
        layout();
    } else if (_hasAlpha && _alphaSlider && !_isAlphaRowShown) {
        addChild(_alphaMin);
        addChild(_alphaMax);
        addChild(_alphaSlider);
        _isAlphaRowShown = true;
        layout();
    }
}

// Takes a fraction of ShapeObject::MAX_LINE_THICKNESS, not pixels. Set before the first showing,
// it becomes the slider's starting value.
void ToolbarColorPickerComponent::setLineThickness(double fraction) {
    _lineThickness = fraction;
    if (_thicknessSlider)
        _thicknessSlider->setValue(fraction);
}

// Hovering or pressing previews the colour under the pointer; moving or releasing picks it. When
// the pointer is off the wheel, the preview goes back to the picked colour.
void ToolbarColorPickerComponent::onWheelTouch(TouchEvent& event) {
    const auto* touch = event.touchOn(_wheel.get());
    if (!touch) {
        showPreview(_color->rgb());
        return;
    }
    const double s = uiScale();
    // wheelPixels() has one pixel for each design pixel, so the interface scale is divided out: at
    // scale 2, a local position of (340, 340) reads the centre pixel (170, 170).
    const QPointF local = touch->locationIn(_wheel.get()) / s;
    const int px = toInt(std::round(local.x())), py = toInt(std::round(local.y()));
    const QImage& pixels = wheelPixels();
    const QRgb pixel = pixels.rect().contains(px, py) ? pixels.pixel(px, py) : 0;
    Color candidate(static_cast<Rgb>(pixel & 0xFFFFFF));
    // An alpha of -1 marks a colour without opacity and has to survive the pick, or setColor()
    // would treat the colour as one that has it.
    candidate.alpha = _hasAlpha ? _pickerAlpha : -1;
    auto* hit = stage() ? stage()->hitTest(touch->position) : nullptr;
    // The hit test turns down a position that is off the wheel or covered by something else. With
    // the opacity at 0 the wheel picks nothing either.
    if (hit != _wheel.get() || candidate.alpha == 0) {
        showPreview(_color->rgb());
        return;
    }
    if (touch->phase == TouchPhase::Moved || touch->phase == TouchPhase::Ended) {
        // A listener may close the callout or drop the picker; this reference keeps it alive until
        // changed() returns. The other handlers that pick a colour do the same.
        const auto self = ref(this);
        _color->setRgb(candidate.rgb());
        _color->alpha = candidate.alpha;
        setColor(*_color);
        // The announcement comes before CHANGE_COLOR here and in the palette and dial handlers,
        // but after it in onAlphaSlider(). A listener of ON_PICKED_COLOR must not count on having
        // seen the change already.
        if (touch->phase == TouchPhase::Ended && !_isInCallout)
            postPicked(*_color);
        changed();
    } else {
        showPreview(candidate.rgb());
    }
}

// Replaces red, green and blue and leaves the colour's alpha as it was. A click is a complete
// pick, so in the toolbar it is announced at once.
void ToolbarColorPickerComponent::onPalettePick(Rgb rgb) {
    const auto self = ref(this);
    _color->setRgb(rgb);
    setColor(*_color);
    showPreview(_color->rgb());
    if (!_isInCallout)
        postPicked(*_color);
    changed();
}

// Each arrow step counts as a finished pick and is announced in the toolbar. setColor() feeds the
// colour back to the dial through follow().
void ToolbarColorPickerComponent::onDialPick(Rgb rgb) {
    const auto self = ref(this);
    _color->setRgb(rgb);
    _color->alpha = _hasAlpha ? _pickerAlpha : -1;
    setColor(*_color);
    if (!_isInCallout)
        postPicked(*_color);
    changed();
}

void ToolbarColorPickerComponent::onAlphaSlider(bool isEnd) {
    // Without this check, a colour marked by -1 would be given a real opacity.
    if (!_hasAlpha || !_alphaSlider)
        return;
    const auto self = ref(this);
    _pickerAlpha = _alphaSlider->value();
    // Repaints the disc in the colour it already shows, now at the new opacity.
    showPreview(_previewColor);
    _color->alpha = _pickerAlpha;
    changed();
    if (isEnd && !_isInCallout)
        postPicked(*_color);
}

void ToolbarColorPickerComponent::changed() {
    dispatch(CHANGE_COLOR, *_color);
}

void ToolbarColorPickerComponent::open(display::DisplayObject& target, Color& color, double lineThickness,
                                       Object* owner, PickHandler onPick, Callback<> onClose, bool modal) {
    auto& state = pickerCallout();
    if (state.callout)
        return;
    auto picker = make<ToolbarColorPickerComponent>();
    picker->frame().setAlpha(0);
    picker->setColor(color);
    // The slider runs from 0 to 1, so pixels are turned into a fraction here and back again in the
    // CHANGE_COLOR listener: a slider at 0.5 reports half of MAX_LINE_THICKNESS. A negative
    // thickness adds no slider, and the handler then receives -1. These fields are set before
    // show(), as onFirstShowing() reads them.
    picker->_lineThickness = lineThickness / ShapeObject::MAX_LINE_THICKNESS;
    picker->_includeBorderSlider = lineThickness >= 0;
    picker->_isInCallout = true;
    state = {{}, &target, picker, std::move(onPick), std::move(onClose), lineThickness >= 0};
    picker->on(CHANGE_COLOR, picker.get(), [](const Color& picked) {
        auto& state = pickerCallout();
        const auto picker = state.picker.lock();
        // With no handler to receive the pick, the first change closes the callout.
        if (!state.onPick) {
            closeCallout();
            return;
        }
        const double thickness =
            state.withThickness && picker ? picker->lineThickness() * ShapeObject::MAX_LINE_THICKNESS : -1;
        // Copied for the same reason as in the palette: a handler that closes the callout resets
        // the record during its own call.
        const auto handler = state.onPick;
        handler(state.target.get(), picked, thickness);
    });
    picker->layout();
    const auto callout = kit::Callout::show(picker, target, kit::Callout::AnySide, modal);
    state.callout = callout;
    callout->on(kit::Callout::CLOSE, Owner::none(), [] {
        // The callback is taken out and the record cleared before it runs, so `onClose` finds
        // isCalloutOpen() false and may open another picker straight away.
        const auto onClose = pickerCallout().onClose;
        pickerCallout() = {};
        onClose();
    });
    (void)owner;
}

bool ToolbarColorPickerComponent::isCalloutOpen() {
    return static_cast<bool>(pickerCallout().callout);
}

void ToolbarColorPickerComponent::closeCallout() {
    if (const auto callout = pickerCallout().callout.lock())
        callout->close();
}

// Null when no free-standing picker exists, so callers must check.
ToolbarColorPickerComponent* ToolbarColorPickerComponent::calloutPicker() {
    return pickerCallout().picker.get();
}

// The palette and the sliders are disposed by hand because they may not be children at this point:
// the palette joins at the first showing, and the opacity slider is taken off for colours without
// alpha.
void ToolbarColorPickerComponent::onDispose() {
    _wheel->off(TouchEvent::TOUCH, this);
    for (auto* slider : {_alphaSlider.get(), _thicknessSlider.get()})
        if (slider)
            slider->dispose();
    _palette->dispose();
    _preview->dispose();
    ToolbarCalloutComponent::onDispose();
}

// --- the toolbar's colour button ---

ToolbarColorPickerButton::ToolbarColorPickerButton() : ToolbarButton(QStringLiteral("drawing-color")) {}

void ToolbarColorPickerButton::construct() {
    ToolbarButton::construct();
    const double s = uiScale();
    setIconOffset({-10 * s, -6 * s});
    _swatch = addChild(make<display::Quad>(34 * s, 34 * s, _color.rgb()));
    _swatch->setPosition(42 * s, 40 * s);
    _swatch->setTouchable(false);
    _picker = make<ToolbarColorPickerComponent>();
    // The picker writes into the object it is given, so it gets this member rather than `_color`.
    // The button's own colour then changes when its listeners run, not behind its back.
    _pickerColor = _color;
    _picker->setColor(_pickerColor);
    setToggleComponent(_picker);
    // Updates the colour while the user drags; the swatch keeps its old colour until the pick is
    // announced.
    _picker->on(ToolbarColorPickerComponent::CHANGE_COLOR, this, [this](const Color& picked) {
        _color = picked;
        dispatch(CHANGE);
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_PICKED_COLOR, this, [this](NotificationEvent& event) {
        // Read from the picker because a wheel, palette or dial pick is announced before its
        // CHANGE_COLOR. Without this line, listeners of END_INTERACTION would still find the
        // previous colour in color().
        _color = _picker->color();
        if (const auto* picked = event.data<Color>())
            _swatch->setColor(picked->rgb());
        dispatch(END_INTERACTION);
    });
}

// Works before construct() too: the colour is kept, and construct() uses it for the swatch and the
// picker.
void ToolbarColorPickerButton::setColor(const Color& color) {
    _color = color;
    if (_swatch)
        _swatch->setColor(color.rgb());
    _pickerColor = color;
    if (_picker)
        _picker->setColor(_pickerColor);
}

void ToolbarColorPickerButton::onDispose() {
    // The notification centre isn't owned by the button, so the listener, which uses `_picker` and
    // `_swatch`, is removed before the picker is disposed.
    NotificationCenter::removeEventListener(NotificationCenter::ON_PICKED_COLOR, this);
    if (_picker) {
        _picker->off(ToolbarColorPickerComponent::CHANGE_COLOR, this);
        _picker->removeFromParent();
        disposeAndClear(_picker);
    }
    ToolbarButton::onDispose();
}

} // namespace lm::drawing
