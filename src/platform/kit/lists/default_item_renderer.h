#pragma once

#include "platform/display/texture/texture.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/lists/list_row.h"

namespace lm::kit {

class ImageLoader;

/// The standard row: a button with the item's label and icon, as its list describes them (`List::setDescriber`), and an
/// accessory text. A tap or Space selects it.
class DefaultItemRenderer : public Button, public ListRow {
public:
    DefaultItemRenderer();

    bool isSelected() const override { return Button::isSelected(); }
    void setIsSelected(bool isSelected) override { Button::setIsSelected(isSelected); }
    void trigger() override;

    /// Shows the icons that items give as textures.
    ImageLoader& iconLoader() const { return *_iconLoader; }
    /// When false, items bring no icons and those of `editIcons()` stay.
    void setItemHasIcon(bool hasIcon) { update(_itemHasIcon, hasIcon, Invalid::Data); }
    /// At the left or (by default) the right end of the row; hidden while it is empty.
    TextRenderer& accessoryLabel() const { return *_accessory; }
    void setAccessoryPosition(Side side) { update(_accessoryPosition, side, Invalid::Style); }
    void setAccessoryGap(double gap) { update(_accessoryGap, gap, Invalid::Style); }

protected:
    /// Takes label, icon and accessory from the item, before the button draws.
    virtual void commitData();
    void draw() override;
    Insets reservedRoom() override;
    double reservedHeight() override;
    void onDispose() override;

private:
    Ref<ImageLoader> _iconLoader;
    Ref<TextRenderer> _accessory;
    Side _accessoryPosition = Side::Right;
    double _accessoryGap = 0;
    bool _itemHasIcon = true;
};

/// The standard header of a grouped list: the item's label on a background. Without a text it measures its padding.
class DefaultHeaderRenderer : public ItemRenderer {
public:
    DefaultHeaderRenderer();

    TextRenderer& labelRenderer() const { return *_label; }
    const Ref<DisplayObject>& backgroundSkin() const { return _background; }
    void setBackgroundSkin(Ref<DisplayObject> skin);
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    Insets& editPadding() { return edit(_padding, Invalid::Style); }

protected:
    virtual void commitData();
    void draw() override;

private:
    Ref<TextRenderer> _label;
    Ref<DisplayObject> _background;
    Insets _padding;
};

} // namespace lm::kit
