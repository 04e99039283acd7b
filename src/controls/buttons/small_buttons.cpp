/*
 * Builds text buttons from tinted textures, flat quads and theme formats, at sizes scaled by
 * uiScale(). SmallButton keeps its colours, default width and form, and restyle rebuilds the skins
 * and label formats from them when the width or form changes. The red, yellow and green classes
 * supply only colours, and for yellow a height. SmallColoredButton shares the helpers but is
 * skinned once, while BlueButton is styled in construct and TinyButton in its constructor.
 */
#include "controls/buttons/small_buttons.h"

#include "foundation/globals/globals.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

namespace {

constexpr double StandardWidth = 354;
constexpr double DesktopHeight = 66;
constexpr double MobileHeight = 100;
constexpr double LabelSize = 28;
constexpr Rgb DisabledLabel = 0x6D7F94;

Ref<display::Image> roundedSkin(const QString& state, Rgb color, double width = 0) {
    auto skin = make<display::Scale3Image>(
        display::Scale3Textures{Textures::named("small-white-button-" + state), 20 * uiScale(), 20 * uiScale()});
    skin->setColor(color);
    // The width never falls below the texture's own, so the default of 0 gives the natural width.
    skin->setWidth(std::max(width, skin->width()));
    return skin;
}

/// The bottom leaves room for the rounded skin's lip.
kit::Insets paddingFor(bool isMobile) {
    return {.right = 20 * uiScale(), .bottom = isMobile ? 0 : 12 * uiScale(), .left = 20 * uiScale()};
}

display::TextFormat labelFormat(Rgb color) {
    return LumetrasFonts::format(fonts().adjustFontSize(LabelSize * uiScale()), color, true);
}

void raiseClicks(kit::Button& button) {
    button.on(kit::Button::TRIGGERED, &button, [&button] { button.dispatchEvent(ButtonEvent(ButtonEvent::CLICK)); });
}

} // namespace

SmallButton::SmallButton(const QString& label, double width, const Colors& colors)
    : _colors(colors), _defaultWidth(valueOr(width, StandardWidth * uiScale())) {
    setLabel(label);
    setPadding(paddingFor(false));
    restyle();
    raiseClicks(*this);
}

void SmallButton::setDefaultWidth(double width) {
    _defaultWidth = width;
    restyle();
}

void SmallButton::setIsEnabled(bool isEnabled) {
    LMButton::setIsEnabled(isEnabled);
    // Only the mobile form dims as a whole; the desktop one has its own skin and label colour for
    // the disabled state.
    setAlpha(_isMobile && !isEnabled ? DisabledAlpha : 1);
}

void SmallButton::convert(bool toMobile) {
    // The exchange stores the new form and yields the old one, so a repeated call changes nothing.
    if (std::exchange(_isMobile, toMobile) == toMobile)
        return;
    // Swaps the height only if it is exactly the old form's: at a scale of 1, 66 becomes 100,
    // while a height of 80 set by the owner stays.
    if (explicitHeight() == (toMobile ? DesktopHeight : MobileHeight) * uiScale())
        setHeight((toMobile ? MobileHeight : DesktopHeight) * uiScale());
    setPadding(paddingFor(toMobile));
    restyle();
    // Applies the alpha again, since whether a disabled button dims depends on the form.
    setIsEnabled(isEnabled());
}

void SmallButton::restyle() {
    const double width = valueOr(_defaultWidth, 0);
    const auto skin = [&](Rgb color) -> Ref<DisplayObject> {
        if (_isMobile)
            return make<display::Quad>(width, MobileHeight * uiScale(), color);
        return roundedSkin("hover", color, width);
    };
    // Assigning the whole set also clears the disabled skin that the desktop form left, so a
    // mobile button does not keep it.
    editSkins() = {.normal = skin(_colors.up), .hover = skin(_colors.hover), .down = skin(_colors.down)};
    editLabelFormats() = {.normal = labelFormat(_colors.label), .disabled = labelFormat(_colors.label)};
    if (!_isMobile) {
        editSkins().disabled = skin(palette::Line);
        editLabelFormats().disabled = labelFormat(DisabledLabel);
    }
}

// The colours follow the order of Colors: up, down, hover, label. Here 0x8B0D15 is the pressed
// shade and 0xC34D4D the hover one.
SmallRedButton::SmallRedButton(const QString& label, double width)
    : SmallButton(label, width, {0xB72323, 0x8B0D15, 0xC34D4D, palette::White}) {}

SmallYellowButton::SmallYellowButton(const QString& label, double width)
    : SmallButton(label, width, {0xFFC200, 0xFFB400, 0xFDCB11, palette::Ink}) {
    // This explicit height is one that convert recognises, so it turns into the mobile height with
    // the form.
    setHeight(DesktopHeight * uiScale());
}

SmallGreenButton::SmallGreenButton(const QString& label, double width)
    : SmallButton(label, width, {0x35BD35, 0x207E1B, 0x6BB46B, palette::Ink}) {}

SmallColoredButton::SmallColoredButton(const QString& label, Rgb color, Rgb labelColor, double width)
    : _labelColor(labelColor) {
    setLabel(label);
    setDefaultWidth(valueOr(width, StandardWidth * uiScale()));
    setPadding(paddingFor(false));
    // No width is passed, so the skins start at their textures' own; setDefaultWidth has already
    // fixed the button's.
    editSkins() = {.normal = roundedSkin("up", color),
                   .hover = roundedSkin("hover", color),
                   .down = roundedSkin("down", color),
                   .disabled = roundedSkin("disabled", color)};
    editLabelFormats() = {.normal = labelFormat(labelColor), .disabled = labelFormat(labelColor)};
    raiseClicks(*this);
}

void SmallColoredButton::setDefaultWidth(double width) {
    _defaultWidth = width;
    setWidth(width);
}

void BlueButton::construct() {
    Button::construct();
    // Styled here rather than in a constructor, so that a subclass's applyStyle is the one that
    // runs.
    applyStyle();
}

void BlueButton::applyStyle() {
    const double u = uiScale();
    const auto skin = [u](const display::Scale9Textures& textures) {
        auto image = make<display::Scale9Image>(textures);
        image->setSize(238 * u, 56 * u);
        return image;
    };
    const auto blue = skin(textures().blueSkinTexture);
    const auto white = skin(textures().whiteSkinTexture);
    editSkins() = {.normal = blue, .down = white, .selected = white, .selectedDisabled = blue};

    // Takes the format by value, so the theme's shared one keeps its size.
    const auto resized = [u](display::TextFormat format) {
        format.size = 30 * u;
        return format;
    };
    const auto dark = resized(fonts().largeUIDarkTextFormat);
    const auto disabled = resized(fonts().largeUIDisabledTextFormat);
    editLabelFormats() = {.normal = resized(fonts().largeUILightTextFormat),
                          .down = dark,
                          .disabled = disabled,
                          .selected = dark,
                          .selectedDisabled = disabled};
    setPadding(kit::Insets::symmetric(16 * u, 0));
    setMinTouchSize(88 * u, 88 * u);
}

TinyButton::TinyButton(const QString& color) {
    const double u = uiScale();
    const auto skin = [&](const QString& state) {
        return make<display::Scale9Image>(display::Scale9Textures{
            Textures::named(QString("tiny-%1-button-%2").arg(color, state)), {14 * u, 9 * u, 6 * u, 6 * u}});
    };
    // Hover and pressed share this one image.
    const auto hover = skin("hover");
    editSkins() = {.normal = skin("up"), .hover = hover, .down = hover};
    setPadding({.bottom = 10 * u, .left = 4 * u});
    editLabelFormats().normal = fonts().myriad28DarkTextFormat;
    editLabelFormats().normal->size = 24 * u;
}

} // namespace lm
