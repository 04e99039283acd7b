/*
 * Rows for option lists, built on a shared base that stretches a line across the row on each draw
 * and hides it under the last one. The callout row reads optional icon rules from its item and
 * applies them again whenever the data or the selection changes. The picker row sets up its skins,
 * icons and text formats once, in its constructor.
 */
#include "controls/lists/option_renderers.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "platform/kit/base/image_loader.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

// The width of 10 is provisional, as `draw` replaces it with the row's actual width.
DividedItemRenderer::DividedItemRenderer(double dividerThickness, Rgb dividerColor)
    : _divider(addChild(make<display::Quad>(10 * uiScale(), dividerThickness, dividerColor))) {
    _divider->setY(86 * uiScale());
    setHeight(88 * uiScale());
}

void DividedItemRenderer::draw() {
    DefaultItemRenderer::draw();
    _divider->setWidth(actualWidth());
    _divider->setVisible(!isLast());
}

CalloutListItemRenderer::CalloutListItemRenderer() : DividedItemRenderer(1, 0xEEEEEE) {
    // `LMList` moves its keyboard focus only to rows with this set.
    setIsFocusEnabled(true);
}

void CalloutListItemRenderer::setIsSelected(bool isSelected) {
    if (isSelected == this->isSelected())
        return;
    DefaultItemRenderer::setIsSelected(isSelected);
    // `item->active` asks whether the optional holds a value, so an item with `active` set to
    // false is updated too.
    if (auto* item = rules(); item && item->active)
        item->active = this->isSelected();
    applyIconRules();
}

void CalloutListItemRenderer::commitData() {
    DefaultItemRenderer::commitData();
    applyIconRules();
}

CalloutIconRules* CalloutListItemRenderer::rules() const {
    // Gives null for an item that does not derive from `CalloutIconRules`; such a row gets the
    // default rules.
    return dynamic_cast<CalloutIconRules*>(data().get());
}

void CalloutListItemRenderer::applyIconRules() {
    const auto item = rules() ? *rules() : CalloutIconRules();
    // A selected row tries `selectedIconColor`, then `iconColor`, then white.
    const Rgb plain = item.iconColor.value_or(palette::White);
    iconLoader().setColor(isSelected() ? item.selectedIconColor.value_or(plain) : plain);
    iconLoader().setAlpha(item.active && !isSelected() ? 0 : 1);
    iconLoader().setMinWidth(item.iconMinWidth);
}

PickerListItemRenderer::PickerListItemRenderer() : DividedItemRenderer(uiScale(), 0xCCCCCC) {
    const double u = uiScale();
    const auto check = make<display::Image>(textures().pickerListItemSelectedIconTexture);
    setItemHasIcon(false);
    editSkins().normal = makeHitArea(88 * u, 88 * u);
    // The normal icon has the size of the check mark, so the label does not shift when the mark
    // appears.
    editIcons() = {.normal = makeHitArea(check->width(), check->height()), .selected = check};

    auto format = fonts().largeDarkTextFormat;
    format.bold = format.underline = false;
    editLabelFormats().normal = format;
    format.bold = format.underline = true;
    format.color = 0x000000;
    editLabelFormats().down = format;

    setHorizontalAlign(kit::HAlign::Left);
    setPadding({8 * u, 24 * u, 8 * u, 32 * u});
    setGap(12 * u);
    setMinSize(88 * u, 88 * u);
    setMinTouchSize(88 * u, 88 * u);
}

} // namespace lm
