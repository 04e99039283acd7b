#pragma once

#include "controls/buttons/lm_button.h"

namespace lm {

namespace kit {
class ImageLoader;
}

/// A button that is only a picture. Icons are texture names; an unknown one shows nothing.
class IconButton : public WithTouchHandler<kit::Button> {
public:
    /// The touch size is in pixels, as given.
    explicit IconButton(const QString& iconUp, const QString& downIcon = {}, const QString& hoverIcon = {},
                        double minTouchWidth = 45, double minTouchHeight = 45, bool snapToPixels = true);

    void setDisabledIcon(const QString& icon);
    /// Also rounds every position given to the button.
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap);
    /// Tints the up, hover and down icons; the other two only their own.
    void setColor(Rgb color);
    void setColorHover(Rgb color);
    void setColorDown(Rgb color);
    double disabledAlpha() const { return _disabledAlpha; }
    void setDisabledAlpha(double alpha);

    void setX(double x) override { Button::setX(_snapToPixels ? roundHalfUp(x) : x); }
    void setY(double y) override { Button::setY(_snapToPixels ? roundHalfUp(y) : y); }
    void setIsEnabled(bool isEnabled) override;
    /// A toggle without a selected icon shows its hover icon while selected.
    void setIsToggle(bool isToggle) override;

private:
    double _disabledAlpha = DisabledIconAlpha;
    bool _snapToPixels;
};

/// A round check mark.
class ButtonOk : public kit::Button {
public:
    ButtonOk();
};

/// An icon over a small white caption, for toolbars on the stage's background.
class TransparentButton : public DimmedWhenDisabled<kit::Button> {
public:
    static constexpr auto BACK_UP = "icon-back-up", BACK_DOWN = "icon-back-down";
    static constexpr auto NEW_UP = "icon-new-up", NEW_DOWN = "icon-new-down";
    static constexpr auto DELETE_UP = "icon-deletefile-up", DELETE_DOWN = "icon-deletefile-down";
    static constexpr auto DELETE_CONFIRM_UP = "icon-deletefile-confirm-up";
    static constexpr auto DELETE_CONFIRM_DOWN = "icon-deletefile-confirm-down";
    static constexpr auto CANCEL_UP = "icon-canceleditmodus-up", CANCEL_DOWN = "icon-canceleditmodus-down";

    /// Adds a button with those two textures to `target`, validated.
    static Ref<TransparentButton> create(display::Container& target, const QString& label, const QString& upClass,
                                         const QString& downClass, const Callback<Event&>& triggerHandler = {});
};

/// A picture over a caption, for a bar of tabs.
class TopTabBarButton : public ForcedStateButton {
public:
    static constexpr double StandardWidth = 180;

    /// Adds a button to `target`, validated. Pictures and width are in design pixels. Only a button of the standard
    /// width shows the down picture under the pointer.
    static Ref<TopTabBarButton> create(display::Container& target, const QString& label, const QImage& upClass,
                                       const QImage& downClass, bool isToggle = false,
                                       const Callback<Event&>& eventListener = {}, double width = StandardWidth);
};

/// A button that stands on whole pixels; its owner skins it.
class PixelSnappedButton : public ForcedStateButton {
public:
    void setX(double x) override { Button::setX(roundHalfUp(x)); }
    void setY(double y) override { Button::setY(roundHalfUp(y)); }
};

class ExportButton : public PixelSnappedButton {};
class ShareButton : public PixelSnappedButton {};

/// A sharp icon of that texture: empty for an unknown name, null for no name.
Ref<kit::ImageLoader> makeIcon(const QString& textureName, bool snapToPixels = true);

/// A rectangle that shows nothing but takes touches.
Ref<display::DisplayObject> makeHitArea(double width, double height);

} // namespace lm
