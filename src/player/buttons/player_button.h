#pragma once

#include "controls/buttons/lm_button.h"
#include "player/buttons/lpl_button.h"

namespace lm {
class TextureManager;
}

namespace lm::player {

/// The icon button of the player bar: an invisible 50 × 50 skin under one icon per state. Its icons are tinted and
/// scaled one by one; a new set of icons starts untinted and unscaled. It owns its pictures and frees them on disposal.
///
/// The constructor takes its icons as up, down, hover; `setIcons` as up, hover, down.
class PlayerButton : public LMButton, public LPLButton {
public:
    PlayerButton(bool isToggle, const QString& up, const QString& down, const QString& hover,
                 const QString& selectedUp = {}, const QString& selectedDown = {}, const QString& selectedHover = {});

    void setUpState() override;
    bool isEnabled() const override { return LMButton::isEnabled(); }
    /// A disabled button is also half transparent.
    void setIsEnabled(bool isEnabled) override;
    bool touchable() const override { return LMButton::touchable(); }
    void setTouchable(bool touchable) override { LMButton::setTouchable(touchable); }
    bool isSelected() const override { return LMButton::isSelected(); }
    void setIsSelected(bool isSelected) override { LMButton::setIsSelected(isSelected); }
    void setIcons(const QString& up, const QString& hover, const QString& down, const QString& selectedUp,
                  const QString& selectedDown, const QString& selectedHover) override;
    kit::Button& button() override { return *this; }

    /// Up, hover and down at once.
    void setColor(Rgb color);
    void setColorDefault(Rgb color) { tint(icons().normal, color); }
    void setColorHover(Rgb color) { tint(icons().hover, color); }
    void setColorDown(Rgb color) { tint(icons().down, color); }
    void setSelectedColor(Rgb color) { tint(icons().selected, color); }
    void setSelectedColorHover(Rgb color) { tint(icons().selectedHover, color); }
    void setSelectedColorDown(Rgb color) { tint(icons().selectedDown, color); }
    /// Up, hover and down at once.
    void setScaleDefaultIcon(double scale);
    void setScaleHoverIcon(double scale) { resize(icons().hover, scale); }
    void setScaleDownIcon(double scale) { resize(icons().down, scale); }
    void setScaleSelectedIcon(double scale) { resize(icons().selected, scale); }
    void setScaleSelectedHoverIcon(double scale) { resize(icons().selectedHover, scale); }
    void setScaleSelectedDownIcon(double scale) { resize(icons().selectedDown, scale); }
    /// Leaving the layout also hides it.
    void setIncludeInLayout(bool include) override;

protected:
    void onDispose() override;

private:
    static void tint(const Ref<display::DisplayObject>& icon, Rgb color);
    static void resize(const Ref<display::DisplayObject>& icon, double scale);
    Ref<display::DisplayObject> icon(const QString& name);

    Ref<TextureManager> _textures;
};

} // namespace lm::player
