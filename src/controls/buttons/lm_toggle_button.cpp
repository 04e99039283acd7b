/*
 * Keeps toggle buttons in named groups through one shared map, from which a selection finds the
 * other members to deselect. The map holds weak references, so it keeps no button alive; joining,
 * leaving and disposal all go through setButtonGroup, which drops a group once it is empty. Skins
 * are made in construct, after the constructor has set the icons.
 */
#include "controls/buttons/lm_toggle_button.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/layout/layout_group.h"
#include "theme/textures.h"

namespace lm {

LMToggleButton::LMToggleButton(const QString& defaultIcon, const QString& hoverIcon, const QString& selectedIcon,
                               bool isTransparent)
    : _textureManager(make<TextureManager>()), _isTransparent(isTransparent) {
    editIcons() = {.normal = makeIcon(defaultIcon), .hover = makeIcon(hoverIcon), .selected = makeIcon(selectedIcon)};
    on(display::TouchEvent::TOUCH, this, &LMToggleButton::raiseOnHover);
}

void LMToggleButton::construct() {
    Button::construct();
    defineSkins();
}

void LMToggleButton::defineSkins() {
    const auto skin = [](const display::Scale9Textures& textures) {
        auto image = make<display::Scale9Image>(textures);
        image->setSize(100 * uiScale(), 100 * uiScale());
        return image;
    };
    const auto touched = skin(textures().toggleButtonHover);
    editSkins() = {.normal = skin(_isTransparent ? textures().toggleButtonTransparentUp : textures().toggleButtonUp),
                   .hover = touched,
                   .down = touched,
                   .selected = skin(textures().toggleButtonDown)};
}

void LMToggleButton::setButtonGroup(const QString& name) {
    if (name == _buttonGroup)
        return;
    // An ungrouped button finds nothing here, since the empty name is never used as a key. Expired
    // members are swept out along with this one.
    if (const auto group = BUTTONS_GROUPS->find(_buttonGroup); group != BUTTONS_GROUPS->end()) {
        std::erase_if(group->second, [this](const auto& member) { return !member || member == this; });
        if (group->second.empty())
            BUTTONS_GROUPS->erase(group);
    }
    _buttonGroup = name;
    if (!name.isEmpty())
        (*BUTTONS_GROUPS)[name].emplace_back(this);
}

void LMToggleButton::setIsRadio(bool isRadio) {
    _isRadio = isRadio;
    // Turning radio off leaves the button a toggle.
    if (isRadio)
        setIsToggle(true);
}

void LMToggleButton::setIsSelected(bool isSelected) {
    // A selected radio ignores even setIsSelected(false), so its group has to deselect it another
    // way, below.
    if (_isRadio && this->isSelected())
        return;
    Button::setIsSelected(isSelected);
    const auto group = BUTTONS_GROUPS->find(_buttonGroup);
    if (!isSelected || group == BUTTONS_GROUPS->end())
        return;
    // Works on a copy, because a listener to a member's change may join or leave the group and so
    // alter the vector.
    for (const auto& member : std::vector(group->second)) {
        const auto other = member.lock();
        if (!other || other.get() == this)
            continue;
        // The base's method is called directly, since the override would stop at the radio guard.
        if (other->isSelected())
            other->Button::setIsSelected(false);
        else
            other->dispatch(CHANGE);
    }
}

void LMToggleButton::setIsEnabled(bool isEnabled) {
    Button::setIsEnabled(isEnabled);
    for (const auto& icon : {icons().normal, icons().selected})
        if (icon)
            icon->setAlpha(isEnabled ? 0.999 : DisabledIconAlpha);
}

void LMToggleButton::raiseOnHover(const display::TouchEvent& event) {
    if (!isEnabled() || !parent() || !event.touchOn(this, display::TouchPhase::Hover))
        return;
    // Moving a child of a layout group could change its place in the layout, so there the order
    // stays.
    if (!dynamic_cast<kit::LayoutGroup*>(parent()))
        parent()->setChildIndex(ref(this), parent()->numChildren());
    setCurrentState(kit::ButtonState::Hover);
}

void LMToggleButton::onDispose() {
    setButtonGroup({});
    _textureManager->dispose();
    Button::onDispose();
}

} // namespace lm
