#pragma once

#include "platform/display/sliced_image.h"
#include "platform/kit/buttons/button.h"
#include "player/buttons/lpl_button.h"

namespace lm {
class TextureManager;
}

namespace lm::player {

/// The square button of the recorder bar: five skins of the theme's record-button textures, 90 × 90, under one icon
/// per state. A blink button (pause while recording) alternates its selected look every 500 ms.
///
/// Its icons come from its own texture cache and go with it; the skins' textures are the theme's and stay.
class RecorderButton : public kit::Button, public LPLButton {
public:
    static constexpr Millis BlinkInterval = 500ms;

    /// The on icon (`iconDown`) stands for every selected state that has no icon of its own.
    RecorderButton(const QString& iconUp, const QString& iconDown, const QString& hoverIcon,
                   const QString& selectedUpIcon = {}, const QString& selectedDownIcon = {},
                   const QString& selectedHoverIcon = {}, const QString& selectedDisabledIcon = {},
                   bool isTransparent = false);

    void setUpState() override;
    bool isEnabled() const override { return kit::Button::isEnabled(); }
    /// A disabled button shows its icons at half opacity.
    void setIsEnabled(bool isEnabled) override;
    bool touchable() const override { return kit::Button::touchable(); }
    void setTouchable(bool touchable) override { kit::Button::setTouchable(touchable); }
    bool isSelected() const override { return kit::Button::isSelected(); }
    void setIsSelected(bool isSelected) override { kit::Button::setIsSelected(isSelected); }
    void setIcons(const QString& up, const QString& hover, const QString& down, const QString& selectedUp,
                  const QString& selectedDown, const QString& selectedHover) override;
    bool hasWhiteSelectedIcons() const override { return true; }
    kit::Button& button() override { return *this; }

    void startBlink();
    void stopBlink();
    bool isBlinking() const { return _blinkOn; }
    bool isBlinkButton() const { return _isBlinkButton; }
    /// Its unselected states then show the record skin and the on icon.
    void setIsBlinkButton(bool isBlinkButton);
    void setSkinSize(double width, double height);

    struct Skins {
        Ref<display::Scale9Image> up, down, hover, selected, record;
    };
    const Skins& ownSkins() const { return _ownSkins; }
    const Ref<DisplayObject>& onIcon() const { return _onIcon; }
    const Ref<DisplayObject>& offIcon() const { return _offIcon; }

protected:
    void onTouch(display::TouchEvent& event) override;
    void onDispose() override;

private:
    Ref<DisplayObject> image(const QString& name);
    void applyBlink();

    Ref<TextureManager> _textures;
    Skins _ownSkins;
    Ref<DisplayObject> _onIcon;
    Ref<DisplayObject> _offIcon;
    Ref<DisplayObject> _selectedDisabledIcon;
    bool _blinkOn = false;
    bool _isBlinkButton = false;
    Timer _blinkStep;
};

} // namespace lm::player
