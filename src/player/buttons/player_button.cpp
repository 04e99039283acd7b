/*
 * Builds an icon button whose pictures all come from its own TextureManager. setIcons fills one
 * slot per state by texture name, and the tint and scale helpers then work on whatever pictures
 * those slots hold, so they must be called again after a new set. On disposal the slots are
 * emptied before the manager frees the pictures.
 */
#include "player/buttons/player_button.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/kit/base/image_loader.h"

namespace lm::player {

PlayerButton::PlayerButton(bool isToggle, const QString& up, const QString& down, const QString& hover,
                           const QString& selectedUp, const QString& selectedDown, const QString& selectedHover)
    : _textures(make<TextureManager>()) {
    // Must come before setIcons, which ignores the selected names unless the button is a toggle.
    setIsToggle(isToggle);
    // Cut to whole pixels: a scale of 1.25 gives 62.5, so the side is 62.
    const double side = std::trunc(50 * uiScale());
    editSkins().normal = makeHitArea(side, side);
    setIcons(up, hover, down, selectedUp, selectedDown, selectedHover);
    setMinTouchSize(45, 45);
}

void PlayerButton::setUpState() {
    setCurrentState(kit::ButtonState::Up);
}

void PlayerButton::setIsEnabled(bool isEnabled) {
    LMButton::setIsEnabled(isEnabled);
    setAlpha(isEnabled ? 1 : 0.5);
}

void PlayerButton::setIcons(const QString& up, const QString& hover, const QString& down, const QString& selectedUp,
                            const QString& selectedDown, const QString& selectedHover) {
    // The replaced pictures stay with the texture manager until the button goes; they may still be on show.
    auto& icons = editIcons();
    icons.normal = icon(up);
    // The up picture lives in the normal slot, where setColorDefault and setScaleDefaultIcon reach
    // it, so the separate up slot stays empty.
    icons.up = nullptr;
    icons.hover = icon(hover);
    icons.down = icon(down);
    // An empty selected name keeps the selected icon already there, whereas an empty up, hover or
    // down name clears its slot, since icon returns null for it.
    if (isToggle()) {
        if (!selectedUp.isEmpty())
            icons.selected = icon(selectedUp);
        if (!selectedDown.isEmpty())
            icons.selectedDown = icon(selectedDown);
        if (!selectedHover.isEmpty())
            icons.selectedHover = icon(selectedHover);
    }
}

void PlayerButton::setColor(Rgb color) {
    setColorDefault(color);
    setColorHover(color);
    setColorDown(color);
}

void PlayerButton::setScaleDefaultIcon(double scale) {
    resize(icons().normal, scale);
    resize(icons().hover, scale);
    resize(icons().down, scale);
}

void PlayerButton::setIncludeInLayout(bool include) {
    LMButton::setIncludeInLayout(include);
    setVisible(include);
}

void PlayerButton::onDispose() {
    // The kit would dispose the icons on show; the texture manager owns all of them, also the replaced ones.
    releaseIcons();
    _textures->dispose();
    LMButton::onDispose();
}

// An icon that is not an ImageLoader keeps its colour, so callers need not check what a slot
// holds.
void PlayerButton::tint(const Ref<display::DisplayObject>& icon, Rgb color) {
    if (const auto loader = as<kit::ImageLoader>(icon))
        loader->setColor(color);
}

void PlayerButton::resize(const Ref<display::DisplayObject>& icon, double scale) {
    if (icon)
        icon->setScale(scale);
}

Ref<display::DisplayObject> PlayerButton::icon(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    return _textures->getImageLoaderByTextureName(name);
}

} // namespace lm::player
