/*
 * Lays out five labels over a square background, with every place and size given in design units
 * and multiplied by the scale of the constructor. Later calls only replace the texts and the
 * background's colour.
 */
#include "periodic_table/view/info/element_box.h"

#include "controls/text/lm_label.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/model/category.h"
#include "periodic_table/model/element_data.h"
#include "periodic_table/view/measures.h"
#include "platform/display/quad.h"

namespace lm::kelvorn {

namespace {

constexpr double Padding = 30;
// The column runs from 370 to 470 of the 500 units, which leaves the usual padding at its right.
constexpr double ShellsWidth = 100;

} // namespace

InfoPanel_ElementBox::InfoPanel_ElementBox(double scale)
    : _scale(scale),
      _background(addChild(make<display::Quad>(px(SIDE, scale), px(SIDE, scale), AppColors::INFOPANEL_BG))),
      _atomic(addLabel(Padding, 85, 60)), _symbol(addLabel(Padding - 10, 305, 250)),
      _category(addLabel(Padding, 420, 35)), _mass(addLabel(Padding, 465, 35)),
      _shells(addLabel(SIDE - Padding - ShellsWidth, 70, 40)) {
    _background->setAlpha(0.9);
    _shells->setWidth(px(ShellsWidth, scale));
    _shells->setAlign(TextAlign::Right);
    // Seven shells must end above the category.
    _shells->textRenderer().editFormat().leading = -px(6, scale);
}

Ref<LMLabel> InfoPanel_ElementBox::addLabel(double x, double baseline, double size) {
    auto label = addChild(make<LMLabel>(size * _scale));
    // An empty layout in the label's own format yields the ascent, so labels of different sizes
    // can be placed by baseline. A baseline of 85 at scale 0.5 with an ascent of 24 gives y = 19.
    const double ascent = display::TextLayout({}, label->textRenderer().format()).baseline();
    label->setPosition(px(x, _scale), roundHalfUp(baseline * _scale - ascent));
    return label;
}

void InfoPanel_ElementBox::setData(const ElementData& data) {
    QStringList shells;
    for (const int electrons : data.electronShell)
        shells << QString::number(electrons);

    _atomic->setText(QString::number(data.atomic));
    _symbol->setText(data.symbol);
    // Without a category the text is emptied, so that the previous element's does not remain.
    _category->setText(data.category ? data.category->name : QString());
    _mass->setText(data.mass);
    _shells->setText(shells.join('\n'));
}

void InfoPanel_ElementBox::setColor(Rgb color) {
    _background->setColor(color);
}

} // namespace lm::kelvorn
