/*
 * Draws a button as a skin with an icon on top, and changes its look by writing both into the base
 * button's per-state tables. The constructor makes the skins once; setIcons, setIsBlinkButton and
 * applyBlink then point states at them, so one skin object can serve several states and the last
 * call to write a state wins. Blinking uses the same tables: a timer flips one flag and applyBlink
 * rewrites the selected states, so it shows while the button is selected. The icons come from the
 * button's own cache, which has to outlive them.
 */
#include "player/panels/recorder/recorder_button.h"

#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "theme/textures.h"

namespace lm::player {

using display::Scale9Image;

RecorderButton::RecorderButton(const QString& iconUp, const QString& iconDown, const QString& hoverIcon,
                               const QString& selectedUpIcon, const QString& selectedDownIcon,
                               const QString& selectedHoverIcon, const QString& selectedDisabledIcon,
                               bool isTransparent)
    : _textures(make<TextureManager>()) {
    const auto& theme = textures();
    const auto skin = [](const display::Scale9Textures& textures) {
        const auto image = make<Scale9Image>(textures);
        image->setSize(90 * uiScale(), 90 * uiScale());
        return image;
    };
    _ownSkins = {.up = skin(isTransparent ? theme.recordButtonTransparentUp : theme.recordButtonUp),
                 .down = skin(theme.recordButtonHover),
                 .hover = skin(theme.recordButtonHover),
                 .selected = skin(theme.recordButtonDown),
                 .record = skin(theme.recordButtonRecord)};
    auto& skins = editSkins();
    skins.normal = _ownSkins.up;
    skins.down = _ownSkins.down;
    skins.hover = _ownSkins.hover;
    // setIcons copies from _ownSkins into the selected states, so the skins have to be made before
    // it runs.
    setIcons(iconUp, hoverIcon, iconDown, selectedUpIcon, selectedDownIcon, selectedHoverIcon);
    if (!selectedDisabledIcon.isEmpty())
        editIcons().selectedDisabled = _selectedDisabledIcon = image(selectedDisabledIcon);
}

Ref<display::DisplayObject> RecorderButton::image(const QString& name) {
    return name.isEmpty() ? nullptr : _textures->getImage(name);
}

// The hover image also serves the pressed state, and `down` becomes the on icon. Without a
// `selectedUp` name the selected states share the selected skin and the on icon; with one, they
// take the ordinary down and hover skins, and a selected-up skin that is already set stays. Later
// names override: with "a" given just for `selectedDown`, the selected up, down and hover states
// all show "a".
void RecorderButton::setIcons(const QString& up, const QString& hover, const QString& down, const QString& selectedUp,
                              const QString& selectedDown, const QString& selectedHover) {
    auto& icons = editIcons();
    auto& skins = editSkins();
    icons.normal = image(up);
    icons.hover = icons.down = image(hover);
    _onIcon = image(down);
    if (selectedUp.isEmpty()) {
        skins.selectedUp = skins.selectedHover = skins.selectedDown = _ownSkins.selected;
        icons.selectedUp = icons.selectedHover = icons.selectedDown = _onIcon;
    } else {
        icons.selectedUp = image(selectedUp);
        skins.selectedDown = _ownSkins.down;
        skins.selectedHover = _ownSkins.hover;
        if (!skins.selectedUp)
            skins.selectedUp = _ownSkins.up;
    }
    if (!selectedDown.isEmpty()) {
        icons.selectedDown = image(selectedDown);
        if (selectedUp.isEmpty())
            icons.selectedUp = icons.selectedDown;
        if (selectedHover.isEmpty())
            icons.selectedHover = icons.selectedDown;
    }
    // The same image becomes the off icon, which applyBlink shows in the dark half of the blink.
    if (!selectedHover.isEmpty())
        icons.selectedHover = _offIcon = image(selectedHover);
    // The images just put in have not had the opacity of the current enabled state applied, so it
    // is applied again.
    setIsEnabled(isEnabled());
}

void RecorderButton::setUpState() {
    // Cancelled before the state is set, so that the state chosen below is the one that stays.
    cancelPress();
    setCurrentState(isEnabled() ? kit::ButtonState::Up : kit::ButtonState::Disabled);
}

void RecorderButton::setIsEnabled(bool isEnabled) {
    kit::Button::setIsEnabled(isEnabled);
    const double alpha = isEnabled ? 1 : 0.5;
    // The opacity is set outright, not multiplied, so repeated calls do not fade an icon further.
    // An icon is null when its name was empty.
    for (const auto& icon : {icons().normal, icons().down, icons().hover, _selectedDisabledIcon})
        if (icon)
            icon->setAlpha(alpha);
}

void RecorderButton::onTouch(display::TouchEvent& event) {
    kit::Button::onTouch(event);
    const auto touch = event.touchOn(this);
    if (!touch || touch->phase != display::TouchPhase::Hover || !isEnabled())
        return;
    // The bar's groups overlap their neighbours by 2 pixels: a hovered button is drawn over them.
    if (const auto parent = this->parent())
        parent->setChildIndex(ref(this), parent->numChildren() - 1);
    setCurrentState(kit::ButtonState::Hover);
}

// Flips the phase and arms a timer that calls this method again: on at once, off after 500 ms, on
// again after 1000 ms. The old timer is cancelled first, so a second call from outside cannot
// leave two running.
void RecorderButton::startBlink() {
    _blinkOn = !_blinkOn;
    applyBlink();
    _blinkStep.cancel();
    _blinkStep = after(BlinkInterval, &RecorderButton::startBlink);
}

void RecorderButton::stopBlink() {
    _blinkStep.cancel();
    _blinkOn = false;
    applyBlink();
}

// The on phase shows the record skin with the on icon, the off phase the up skin with the off
// icon. Without an off icon the on icon stays and just the skin alternates. The three selected
// states get the same look, so hovering or pressing does not hide the blink.
void RecorderButton::applyBlink() {
    auto& skins = editSkins();
    auto& icons = editIcons();
    skins.selectedUp = skins.selectedDown = skins.selectedHover = _blinkOn ? _ownSkins.record : _ownSkins.up;
    const auto& icon = _blinkOn || !_offIcon ? _onIcon : _offIcon;
    icons.selectedUp = icons.selectedDown = icons.selectedHover = icon;
}

void RecorderButton::setIsBlinkButton(bool isBlinkButton) {
    _isBlinkButton = isBlinkButton;
    auto& skins = editSkins();
    auto& icons = editIcons();
    skins.normal = skins.hover = skins.down = _ownSkins.record;
    icons.normal = icons.hover = icons.down = _onIcon;
}

void RecorderButton::setSkinSize(double width, double height) {
    // The conversions give the braced list a single element type, which looping over it requires.
    for (const auto& skin : {skins().normal, Ref<DisplayObject>(_ownSkins.down), Ref<DisplayObject>(_ownSkins.hover),
                             Ref<DisplayObject>(_ownSkins.selected), Ref<DisplayObject>(_ownSkins.record)})
        if (skin)
            skin->setSize(width, height);
    invalidate(kit::Invalid::Style);
}

void RecorderButton::onDispose() {
    // The timer has to stop first, or it would call startBlink on a disposed button. The texture
    // cache goes last, after the images drawn from it.
    stopBlink();
    kit::Button::onDispose();
    for (const auto& skin : {_ownSkins.up, _ownSkins.down, _ownSkins.hover, _ownSkins.selected, _ownSkins.record})
        skin->dispose();
    _textures->dispose();
}

} // namespace lm::player
