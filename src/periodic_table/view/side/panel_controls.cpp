/*
 * Supplies the parts that the panel's tabs are built from: a vertical tab bar, a caption with a
 * rule, a button made of an icon, and a function that places controls below one another. The tab
 * bar reports taps apart from changes of selection, so its owner can also react to a tap on the
 * tab already selected.
 */
#include "periodic_table/view/side/panel_controls.h"

#include "controls/text/lm_label.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/view/measures.h"
#include "platform/display/sliced_image.h"

namespace lm::kelvorn {

Ref<display::Scale9Image> LMTabBar::createSkin(bool isActive) {
    const auto picture = isActive ? AppAssets::LeftTabSkin_ActiveClass : AppAssets::LeftTabSkin_InactiveClass;
    return make<display::Scale9Image>(display::Scale9Textures{AppAssets::getTexture(picture), {10, 10, 1, 40}},
                                      uiScale());
}

LMTabBar::LMTabBar() {
    setDirection(kit::Direction::Vertical);
    setTabStyleName("LMTABBAR_DEFAULT_CHILD_NAME_TAB");
    // The factory makes a new pair of skins for each tab, since a display object can have only one
    // parent.
    setFactories({.tab = [this] {
        auto tab = make<kit::Button>();
        tab->editSkins() = {.normal = createSkin(false), .selected = createSkin(true)};
        tab->setSize(px(TABBUTTON_SIZE), px(TABBUTTON_SIZE));
        tab->setUseHandCursor(true);
        tab->on(kit::Button::TRIGGERED, this, [this] { dispatch(TAB_TRIGGERED); });
        return tab;
    }});
}

PanelLabel::PanelLabel(const QString& text)
    : _label(addChild(make<LMLabel>(px(28), AppColors::LISTPANEL_LABEL, true))),
      _rule(addChild(make<display::Quad>(1, 1, AppColors::LISTPANEL_LABEL))) {
    setText(text);
}

QString PanelLabel::text() const {
    return _label->text();
}

void PanelLabel::setText(const QString& text) {
    _label->setText(text);
    invalidate(kit::Invalid::Data);
}

void PanelLabel::draw() {
    const QSizeF text = kit::measure(_label.get());
    setMeasuredSize(text);
    _rule->setPosition(text.width() + px(10), roundHalfUp(text.height() / 2));
    // The rule takes what the text leaves: at a scale of 1, a caption 400 wide with a text of 150
    // has its rule at 160, 240 long. A text that fills the width leaves a rule of length zero.
    _rule->setWidth(std::max(0.0, actualWidth() - _rule->x()));
}

BlankButton::BlankButton(Ref<DisplayObject> icon) {
    editIcons().normal = std::move(icon);
    setUseHandCursor(true);
    setMinTouchSize(px(88), px(88));
}

double stack(kit::Control& control, double y, double width) {
    control.setY(y);
    // The width is set before measuring because the height of a wrapped text depends on it.
    control.setWidth(width);
    return y + kit::measure(&control).height();
}

} // namespace lm::kelvorn
