#pragma once

#include "controls/buttons/lm_button.h"
#include "platform/core/global.h"

#include <map>

namespace lm {

class TextureManager;

/// A toggle button that can belong to a named group, in which selecting one member deselects the others.
class LMToggleButton : public kit::Button {
public:
    /// The members of each group that has any.
    static inline Global<std::map<QString, std::vector<Weak<LMToggleButton>>>> BUTTONS_GROUPS;

    /// The icons are texture names.
    explicit LMToggleButton(const QString& defaultIcon = {}, const QString& hoverIcon = {},
                            const QString& selectedIcon = {}, bool isTransparent = false);

    /// Empty for none.
    const QString& buttonGroup() const { return _buttonGroup; }
    void setButtonGroup(const QString& name);
    /// A radio button is a toggle that, once selected, only its group can deselect.
    bool isRadio() const { return _isRadio; }
    void setIsRadio(bool isRadio);
    void setUpState() { setCurrentState(kit::ButtonState::Up); }

    /// On a selection, every other member of the group raises CHANGE, whether or not it was selected.
    void setIsSelected(bool isSelected) override;
    void setIsEnabled(bool isEnabled) override;

protected:
    /// Runs once, as the last step of construction.
    virtual void defineSkins();
    bool isTransparent() const { return _isTransparent; }
    TextureManager& textureManager() const { return *_textureManager; }
    /// Brings a hovered button in front of its siblings. It listens to TOUCH, from which a subclass may remove it.
    void raiseOnHover(const display::TouchEvent& event);

    void construct() override;
    void onDispose() override;

private:
    Ref<TextureManager> _textureManager;
    QString _buttonGroup;
    bool _isRadio = false;
    bool _isTransparent;
};

} // namespace lm
