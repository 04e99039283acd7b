/*
 * Registers functions that dress the kit's controls, which the style registry runs on each control
 * later. Defaults are keyed by class and mostly fill in only what is still unset, so a value
 * chosen by the control's maker survives. Initializers are keyed by class and style name, run
 * after the defaults, and mostly overwrite. The small helpers at the top make pictures and formats
 * in design pixels, scaled on use, so the UI scale and the textures must be in place before a
 * control is styled.
 */
#include "theme/kit_styles.h"

#include "foundation/globals/globals.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/slider.h"
#include "platform/kit/buttons/tab_bar.h"
#include "platform/kit/buttons/toggle_switch.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/lists/default_item_renderer.h"
#include "platform/kit/lists/picker_list.h"
#include "platform/kit/navigation/panel.h"
#include "platform/kit/text/text_input.h"
#include "theme/lumetra_theme.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {
namespace {

using display::Scale3Textures;
using kit::Button;
using kit::Insets;
using Picture = Ref<display::DisplayObject>;

// Multiplies the opacity of a normal picture to get its disabled look, where there is no separate
// texture for that state.
constexpr double DisabledAlpha = 0.4;

Insets padding(double horizontal, double vertical) {
    return Insets::symmetric(px(horizontal), px(vertical));
}

display::TextFormat text(double size, Rgb color, bool bold = false) {
    return LumetrasFonts::format(px(size), color, bold);
}

// A new image on every call, so the alpha set here does not reach other controls that show the
// same texture.
Picture icon(const QString& name, double alpha = 1) {
    auto image = make<display::Image>(Textures::named(name));
    image->setAlpha(alpha);
    return image;
}

// The width and height are design pixels and become the skin's starting size. The corner goes to
// the texture lookup as it is, without px().
Ref<display::Scale9Image> skin(const QString& name, double width = 66, double height = 66, double corner = 12) {
    auto image = make<display::Scale9Image>(Textures::sliced(name, corner));
    image->setSize(px(width), px(height));
    return image;
}

// Only one pixel square, as it carries a colour and no size: the control that takes it as a
// background has to stretch it.
Picture fill(Rgb color, double alpha = 1) {
    auto quad = make<display::Quad>(1, 1, color);
    quad->setAlpha(alpha);
    return quad;
}

/// A bar with round ends, each of them `end` design pixels long.
Ref<display::Scale3Image> capsule(const QString& name, double end, kit::Direction direction) {
    // The stretchable middle is what remains of the texture's length after both ends. With an end
    // of 28 at UI scale 0.5, each end is 14, and a texture 60 long leaves a middle of 32. The
    // texture must be longer than its two ends together, or nothing is left to stretch.
    const auto texture = Textures::named(name);
    const kit::Axis axis{direction};
    const double first = end * uiScale();
    return make<display::Scale3Image>(Scale3Textures{texture, first, axis.along(texture->size()) - 2 * first,
                                                     axis.isHorizontal() ? Scale3Textures::Direction::Horizontal
                                                                         : Scale3Textures::Direction::Vertical});
}

// True when no state at all has a value. A single one, say just a hover skin, makes the set count
// as the maker's own, and the defaults then leave the whole set alone instead of filling its gaps.
template <class T>
bool isBare(const kit::PerState<T>& values) {
    return std::ranges::none_of(values.all(), [](const T* value) { return bool(*value); });
}

void defaultSkins(Button& button, Button::Pictures skins) {
    if (isBare(button.skins()))
        button.editSkins() = std::move(skins);
}

// Padding equal to all zeros counts as unset, so a control whose maker asks for zero padding gets
// the default too.
template <class Control>
void defaultPadding(Control& control, const Insets& padding) {
    if (control.padding() == Insets{})
        control.setPadding(padding);
}

template <class Text>
void defaultFormat(Text& renderer, const display::TextFormat& format) {
    if (!renderer.hasFormat())
        renderer.setFormat(format);
}

// The gap is given in design pixels and scaled here. A gap of 0 counts as unset.
void defaultGap(Button& button, double gap) {
    if (button.gap() == 0)
        button.setGap(px(gap));
}

// Used by styleButton for plain buttons and directly as the tab style. A button that already has a
// skin returns early and so keeps its padding and gap as well.
void skinAsPushButton(Button& button) {
    if (!isBare(button.skins()))
        return;
    button.editSkins() = {.normal = skin("skin-white-bordered"),
                          .hover = skin("skin-hover"),
                          .down = skin("skin-down"),
                          .disabled = skin("skin-disabled"),
                          .selected = skin("skin-toggle-down")};
    defaultPadding(button, padding(24, 8));
    defaultGap(button, 12);
}

void styleButton(Button& button) {
    // A format set straight on the label renderer also counts as the maker's choice, so both
    // places are checked before the state formats are filled in.
    if (isBare(button.labelFormats()) && !button.labelRenderer().hasFormat())
        button.editLabelFormats() = {.normal = text(32, palette::Ink), .disabled = text(32, palette::Grey)};
    // Subclasses, named styles and buttons that came with an icon alone have a look of their own.
    const bool isIconOnly = !isBare(button.icons()) && button.label().isEmpty();
    // typeid compares the exact class, so a subclass such as Check fails the test and gets no push
    // button skin, although it did get the label formats above.
    if (typeid(button) == typeid(Button) && button.styleNames().isEmpty() && !isIconOnly)
        skinAsPushButton(button);
}

// Serves check boxes and radio buttons. Own icons or own skins switch off the whole style,
// including the alignment and the touch size, since those belong to the look with a box beside a
// label.
void styleTickBox(Button& button, const QString& off, const QString& on) {
    if (!isBare(button.icons()) || !isBare(button.skins()))
        return;
    button.editIcons() = {.normal = icon(off),
                          .disabled = icon(off, DisabledAlpha),
                          .selected = icon(on),
                          .selectedDisabled = icon(on, DisabledAlpha)};
    button.setHorizontalAlign(kit::HAlign::Left);
    button.setMinTouchSize(px(66), px(66));
    defaultGap(button, 12);
}

void styleSwitch(kit::ToggleSwitch& toggle) {
    // The normal and the disabled state each need a capsule of their own, because the alpha is set
    // on the image: a shared one would fade the normal state too.
    const auto track = [](const QString& name) {
        auto disabled = capsule(name, 28, kit::Direction::Horizontal);
        disabled->setAlpha(DisabledAlpha);
        return Button::Pictures{.normal = capsule(name, 28, kit::Direction::Horizontal), .disabled = disabled};
    };
    // The on track decides for both. If it has skins already, the off track is not touched, even
    // when it is bare; if not, the off track still keeps any skins of its own.
    if (isBare(toggle.onTrack().skins())) {
        toggle.onTrack().editSkins() = track("switch-track-on");
        defaultSkins(toggle.offTrack(), track("switch-track-off"));
    }
    defaultSkins(toggle.thumb(), {.normal = icon("switch-thumb")});
    defaultFormat(toggle.onLabel(), text(26, palette::White, true));
    defaultFormat(toggle.offLabel(), text(26, palette::White, true));
}

// One grey-scale texture name serves all track colours through tinting. The slider's direction is
// read here, so it has to be set before the slider is styled.
Button::Pictures sliderTrack(const kit::Slider& slider, Rgb color) {
    const auto track = [&](Rgb tint) {
        auto image = capsule("slider-track", 11, slider.direction());
        image->setColor(tint);
        return image;
    };
    return {.normal = track(color), .disabled = track(palette::Line)};
}

void styleSlider(kit::Slider& slider) {
    slider.setTrackThickness(px(10));
    slider.setNaturalLength(px(300));
    defaultSkins(slider.minimumTrack(), sliderTrack(slider, palette::Blue));
    // The normal and disabled pictures have the same colour here, so of the two tracks only the
    // minimum one changes colour when the slider is disabled.
    defaultSkins(slider.maximumTrack(), sliderTrack(slider, palette::Line));
    defaultSkins(
        slider.thumb(),
        {.normal = icon("slider-thumb"), .down = icon("slider-thumb-down"), .disabled = icon("slider-thumb-disabled")});
    slider.thumb().setMinTouchSize(px(66), px(66));
    // Unlike the thumb, whose touch size is always set, a track keeps a touch size it was given.
    for (Button* track : {&slider.minimumTrack(), &slider.maximumTrack()})
        if (track->minTouchSize().isNull())
            track->setMinTouchSize(px(44), px(44));
}

void styleScrollBar(kit::ScrollBar& bar) {
    const bool isVertical = bar.direction() == kit::Direction::Vertical;
    bar.setThickness(px(12));
    defaultPadding(bar, padding(4, 4));
    bar.thumb().setMinTouchSize(px(32), px(32));
    defaultSkins(bar.thumb(), {.normal = capsule(isVertical ? "scroll-thumb-vertical" : "scroll-thumb-horizontal", 8,
                                                 bar.direction())});
}

// Replaces the whole set of skins. The order against the scroll bar's default does not matter: if
// that runs later, defaultSkins finds the thumb no longer bare and leaves it.
void whitenThumb(Button& thumb, double alpha) {
    const auto image = make<display::Scale3Image>(textures().verticalScrollBarThumbSkinWhiteTextures);
    image->setAlpha(alpha);
    thumb.editSkins() = {.normal = image};
}

void styleScroller(kit::Scroller& scroller) {
    scroller.setHorizontalScrollStep(valueOr(scroller.horizontalScrollStep(), px(132)));
    scroller.setVerticalScrollStep(valueOr(scroller.verticalScrollStep(), px(132)));
}

// The idle fill has alpha 0, so whatever lies behind the list shows through until the row is
// hovered, pressed or selected.
void styleRow(kit::DefaultItemRenderer& row) {
    defaultSkins(row, {.normal = fill(palette::White, 0),
                       .hover = fill(palette::Mist),
                       .down = fill(palette::SkyPressed),
                       .selected = fill(palette::Sky)});
    defaultPadding(row, padding(32, 8));
    defaultGap(row, 16);
    defaultFormat(row.accessoryLabel(), text(28, palette::Grey));
    if (row.minHeight() == 0)
        row.setMinHeight(px(88));
}

// A header with its own background still gets the label format, but not the padding, which goes
// with the default background.
void styleHeaderRow(kit::DefaultHeaderRenderer& header) {
    defaultFormat(header.labelRenderer(), text(28, palette::Ink, true));
    if (header.backgroundSkin())
        return;
    header.setBackgroundSkin(fill(palette::Line));
    defaultPadding(header, padding(32, 12));
}

void stylePickerButton(Button& button) {
    if (isBare(button.icons())) {
        button.editIcons() = {.normal = icon("icon-picker-arrow"),
                              .disabled = icon("icon-picker-arrow", DisabledAlpha)};
        button.setIconPosition(kit::Side::Right);
        button.setHorizontalAlign(kit::HAlign::Left);
        button.setGap(Infinity);
    }
    // This has to come before skinAsPushButton, which would otherwise fill in its wider padding of
    // 24. For the same reason the infinite gap set above survives: it is not 0, so the default gap
    // of 12 is not applied.
    defaultPadding(button, padding(20, 8));
    skinAsPushButton(button);
}

// Sets everything without looking at earlier values. The non-skinned style below runs afterwards
// and takes the background, arrows and padding away again, while the stage margin stays.
void styleCallout(kit::Callout& callout) {
    callout.setBackgroundSkin(skin("skin-callout", 64, 64, 20));
    callout.setArrows({icon("callout-arrow-up"), icon("callout-arrow-right"), icon("callout-arrow-down"),
                       icon("callout-arrow-left"), 2 * uiScale()});
    callout.setPadding(padding(10, 10));
    callout.setStageMargin(px(8));
}

void skinAsField(kit::TextInput& input) {
    input.setSkins({skin("skin-white-bordered", 264), skin("skin-focused", 264), skin("skin-disabled", 264)});
}

void styleInput(kit::TextInput& input) {
    defaultFormat(input.textEditor(), text(32, palette::Ink));
    defaultFormat(input.promptRenderer(), text(32, palette::Grey));
    input.textEditor().setSelectionColor(palette::Blue);
    defaultPadding(input, padding(16, 10));
    if (!input.skins().normal)
        skinAsField(input);
}

// Changes only the colours of the two formats, so the font and size come from styleInput, which
// has run before as the class default.
void styleLoginInput(kit::TextInput& input) {
    input.setSkins({});
    input.textEditor().editFormat().color = palette::White;
    input.textEditor().setSelectionColor(palette::White);
    input.promptRenderer().editFormat().color = palette::Line;
}

void styleHeader(kit::Header& header) {
    defaultFormat(header.titleRenderer(), text(32, palette::Ink, true));
    defaultPadding(header, padding(16, 8));
    header.setGap(px(12));
    if (header.minHeight() == 0)
        header.setMinHeight(px(88));
}

void stylePanel(kit::Panel& panel) {
    if (!panel.backgroundSkin())
        panel.setBackgroundSkin(fill(palette::White));
    if (!panel.header().backgroundSkin())
        panel.header().setBackgroundSkin(fill(palette::Sky));
}

// Text inputs, subclasses included, get no ring, as their field skins already contain a focused
// one.
Picture focusRing(kit::Control& control) {
    return dynamic_cast<kit::TextInput*>(&control) ? nullptr : skin("skin-focus-ring");
}

} // namespace

void registerKitStyles() {
    kit::Styles& styles = kit::styles();
    styles.setDefaults<kit::TextRenderer>(
        [](kit::TextRenderer& renderer) { defaultFormat(renderer, text(32, palette::Ink)); });
    styles.setDefaults<Button>(&styleButton);
    styles.setDefaults<kit::Check>([](kit::Check& check) { styleTickBox(check, "check-off", "check-on"); });
    styles.setDefaults<kit::Radio>([](kit::Radio& radio) { styleTickBox(radio, "radio-off", "radio-on"); });
    styles.setDefaults<kit::ToggleSwitch>(&styleSwitch);
    styles.setDefaults<kit::Slider>(&styleSlider);
    styles.setDefaults<kit::ScrollBar>(&styleScrollBar);
    styles.setDefaults<kit::Scroller>(&styleScroller);
    styles.setDefaults<kit::DefaultItemRenderer>(&styleRow);
    styles.setDefaults<kit::DefaultHeaderRenderer>(&styleHeaderRow);
    styles.setDefaults<kit::Callout>(&styleCallout);
    styles.setDefaults<kit::TextInput>(&styleInput);
    styles.setDefaults<kit::Header>(&styleHeader);
    styles.setDefaults<kit::Panel>(&stylePanel);

    styles.setInitializer<Button>(&skinAsPushButton, kit::TabBar::TAB_STYLE);
    styles.setInitializer<Button>(&stylePickerButton, kit::PickerList::BUTTON_STYLE);
    // Only ever raises the minimum: a list that asks for more than 400 design pixels keeps its own
    // width.
    styles.setInitializer<kit::List>([](kit::List& list) { list.setMinWidth(std::max(list.minWidth(), px(400))); },
                                     kit::PickerList::LIST_STYLE);
    // Only the normal format is replaced, so the disabled one stays as styleButton left it.
    styles.setInitializer<Button>([](Button& button) { button.editLabelFormats().normal = text(36, palette::Ink); },
                                  "form");
    styles.setInitializer<kit::Callout>(
        [](kit::Callout& callout) {
            callout.setBackgroundSkin(nullptr);
            callout.setArrows({});
            callout.setPadding({});
        },
        kit::Callout::NON_SKINNED_STYLE);
    styles.setInitializer<kit::TextInput>(&skinAsField, "rounded-border");
    styles.setInitializer<kit::TextInput>(&styleLoginInput, "login");
    styles.setInitializer<kit::Check>(
        [](kit::Check& check) { check.editLabelFormats() = {.normal = text(32, palette::White)}; }, "login");
    styles.setInitializer<kit::Slider>(
        [](kit::Slider& slider) { slider.minimumTrack().editSkins() = sliderTrack(slider, palette::Amber); },
        "with-min-max-trackers");
    styles.setInitializer<Button>([](Button& thumb) { whitenThumb(thumb, 1); },
                                  ScrollbarThemeNames::SCROLLBAR_ON_DARK_BACKGROUND);
    styles.setInitializer<Button>([](Button& thumb) { whitenThumb(thumb, 0.4); },
                                  ScrollbarThemeNames::SCROLLBAR_TRANSPARENT_ON_DARK_BACKGROUND);

    // An indicator factory that was installed earlier is kept.
    if (!kit::focusPolicy().createIndicator)
        kit::focusPolicy().createIndicator = &focusRing;
}

} // namespace lm
