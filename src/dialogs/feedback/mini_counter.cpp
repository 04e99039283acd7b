#include "dialogs/feedback/mini_counter.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"

namespace lm {

MiniCounter::MiniCounter(Rgb color, Rgb borderColor, double borderWidth)
    : color(color), borderColor(borderColor), borderWidth(borderWidth),
      _label(addChild(make<LMLabel>(20 * uiScale(), 0x777777, true, display::TextAlign::Center))) {
    _label->setSize(40 * uiScale(), 24 * uiScale());
    _label->setPosition(8 * uiScale(), 10 * uiScale());
    setCounter(0);
}

void MiniCounter::setCounter(unsigned counter) {
    _counter = counter;
    _label->setText(QString::number(counter));
    setVisible(_isWanted);
}

void MiniCounter::setVisible(bool visible) {
    _isWanted = visible;
    Sprite::setVisible(visible && _counter > 0);
}

void MiniCounter::setLabelColor(Rgb color) {
    _label->setColor(color);
}

} // namespace lm
