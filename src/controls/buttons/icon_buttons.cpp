/*
 * Assembles picture buttons from named textures or images by filling the kit button's icon slots,
 * one per state. The constructors set up a button alone, while the two create functions also add
 * it to a container, validate it and connect its handler. Sizes are mostly design pixels
 * multiplied by uiScale. Several states may share one icon object, so a change to that object
 * shows in each of them.
 */
#include "controls/buttons/icon_buttons.h"

#include "foundation/globals/globals.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/kit/base/image_loader.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"

namespace lm {

using display::DisplayObject;

namespace {

// An empty slot, or an icon that isn't an image loader, is left as it is.
void tint(const Ref<DisplayObject>& icon, Rgb color) {
    if (const auto loader = as<kit::ImageLoader>(icon))
        loader->setColor(color);
}

template <class T>
Ref<T> addTo(display::Container& target, Ref<T> button, const Callback<Event&>& onTriggered) {
    target.addChild(button)->validate();
    if (onTriggered)
        button->addListener(kit::Button::TRIGGERED, onTriggered);
    return button;
}

} // namespace

Ref<kit::ImageLoader> makeIcon(const QString& textureName, bool snapToPixels) {
    if (textureName.isEmpty())
        return nullptr;
    auto icon = make<kit::ImageLoader>(assets().getTexture(textureName));
    icon->setSnapToPixels(snapToPixels);
    return icon;
}

Ref<DisplayObject> makeHitArea(double width, double height) {
    auto area = make<display::Quad>(width, height);
    area->setAlpha(0);
    return area;
}

IconButton::IconButton(const QString& iconUp, const QString& downIcon, const QString& hoverIcon, double minTouchWidth,
                       double minTouchHeight, bool snapToPixels)
    : _snapToPixels(snapToPixels) {
    // The skin scales but the minimum touch size does not: at a uiScale of 2 the skin is 100
    // pixels wide, while the default touch minimum stays 45.
    editSkins().normal = makeHitArea(50 * uiScale(), 50 * uiScale());
    editIcons() = {.normal = makeIcon(iconUp, snapToPixels),
                   .hover = makeIcon(hoverIcon, snapToPixels),
                   .down = makeIcon(downIcon, snapToPixels)};
    setMinTouchSize(minTouchWidth, minTouchHeight);
}

void IconButton::setDisabledIcon(const QString& icon) {
    editIcons().disabled = makeIcon(icon, _snapToPixels);
}

// Icons change at once, but the button's own position is rounded only from the next setX or setY
// on.
void IconButton::setSnapToPixels(bool snap) {
    _snapToPixels = snap;
    for (const auto* icon : icons().all())
        if (const auto loader = as<kit::ImageLoader>(*icon))
            loader->setSnapToPixels(snap);
}

// Reaches the icons present now; one set later keeps its own colour. The disabled icon is not
// tinted, and a selected icon is tinted only if it is the hover icon shared by setIsToggle.
void IconButton::setColor(Rgb color) {
    tint(icons().normal, color);
    setColorHover(color);
    setColorDown(color);
}

void IconButton::setColorHover(Rgb color) {
    tint(icons().hover, color);
}

void IconButton::setColorDown(Rgb color) {
    tint(icons().down, color);
}

void IconButton::setDisabledAlpha(double alpha) {
    _disabledAlpha = alpha;
    if (!isEnabled())
        setAlpha(alpha);
}

void IconButton::setIsEnabled(bool isEnabled) {
    Button::setIsEnabled(isEnabled);
    // Enabling sets the alpha to 1, so it replaces any other alpha given to the button before.
    setAlpha(isEnabled ? 1 : _disabledAlpha);
}

void IconButton::setIsToggle(bool isToggle) {
    Button::setIsToggle(isToggle);
    // Shares the hover object instead of copying it, so setColorHover tints the selected look too.
    // Without a hover icon the slot stays empty, and switching the toggle off doesn't clear it.
    if (isToggle && !icons().selected)
        editIcons().selected = icons().hover;
}

ButtonOk::ButtonOk() {
    const auto up = makeIcon("ok-up");
    const auto down = makeIcon("ok-down");
    // The selected state looks pressed, but a button that is selected and disabled goes back to
    // the up picture.
    editIcons() = {.normal = up, .down = down, .selected = down, .selectedDisabled = up};
    setMinTouchSize(50 * uiScale(), 50 * uiScale());
}

Ref<TransparentButton> TransparentButton::create(display::Container& target, const QString& label,
                                                 const QString& upClass, const QString& downClass,
                                                 const Callback<Event&>& triggerHandler) {
    const double u = uiScale();
    const auto format = LumetrasFonts::format(20 * u, palette::White);
    auto button = make<TransparentButton>();
    button->setLabel(label);
    // The disabled format is the same as the normal one, so disabling doesn't change the caption's
    // colour.
    button->editLabelFormats() = {.normal = format, .disabled = format};
    button->editIcons() = {.normal = makeIcon(upClass), .down = makeIcon(downClass)};
    button->setIconPosition(kit::Side::Top);
    button->setPadding({.right = 16 * u, .bottom = 4 * u, .left = 16 * u});
    button->setGap(6 * u);
    button->setLabelOffset({-2, 0});
    button->setMinTouchSize(88 * u, 88 * u);
    // The back button may be narrower than the others, as it gets no minimum size, just the
    // minimum touch size.
    if (upClass != BACK_UP)
        button->setMinSize(87 * u, 87 * u);
    return addTo(target, button, triggerHandler);
}

Ref<TopTabBarButton> TopTabBarButton::create(display::Container& target, const QString& label, const QImage& upClass,
                                             const QImage& downClass, bool isToggle,
                                             const Callback<Event&>& eventListener, double width) {
    const auto picture = [&](const QImage& source) {
        // Both pictures are cut to the size of the up picture, or padded with transparency, so the
        // caption doesn't shift between states: with an up picture of 64 by 64, a down picture of
        // 70 by 70 loses its last 6 columns and rows. The texture scale of 1 / uiScale turns image
        // pixels into design pixels, so at a uiScale of 2 those 64 pixels cover 128.
        auto image = make<display::Image>(display::Texture::fromImage(source.copy(upClass.rect()), 1 / uiScale()));
        image->setSmoothing(false);
        return image;
    };
    const auto up = picture(upClass);
    const auto down = picture(downClass);
    auto button = make<TopTabBarButton>();
    button->setIsToggle(isToggle);
    // The width is compared exactly: 180 gives the down picture on hover, while 120 keeps the up
    // picture.
    button->editIcons() = {.normal = up, .hover = width == StandardWidth ? down : up, .down = down, .selected = down};
    button->editLabelFormats().normal = fonts().myriadProSemiBold18LightTextFormat;
    button->setIconPosition(kit::Side::Top);
    button->setSize(width * uiScale(), 84 * uiScale());
    button->setLabel(label);
    return addTo(target, button, eventListener);
}

} // namespace lm
