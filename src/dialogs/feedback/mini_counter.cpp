/*
 * Draws a count on a badge that is fitted again whenever the number or its colour changes, and
 * shows it only while the caller's last wish, kept in `_isWanted`, and a count above 0 agree.
 */
#include "dialogs/feedback/mini_counter.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "platform/display/shape.h"

namespace lm {

MiniCounter::MiniCounter(Rgb color, Rgb borderColor, double borderWidth)
    : color(color), borderColor(borderColor), borderWidth(borderWidth), _badge(addChild(make<display::Shape>())),
      _label(addChild(make<LMLabel>(std::max(12.0, 18 * uiScale()), 0x777777, true))) {
    setTouchable(false);
    setCounter(0);
}

void MiniCounter::setCounter(unsigned counter) {
    _counter = counter;
    _label->setText(QString::number(counter));
    drawBadge();
    setVisible(_isWanted);
}

void MiniCounter::setVisible(bool visible) {
    _isWanted = visible;
    Sprite::setVisible(visible && _counter > 0);
}

void MiniCounter::setLabelColor(Rgb color) {
    _label->setColor(color);
    drawBadge();
}

void MiniCounter::drawBadge() {
    const double u = uiScale();
    _label->validate();
    const QSizeF text(_label->width(), _label->height());
    const double height = text.height() + 2 * u;
    // At a scale of 1, a text of 10 by 20 gives a height of 22 and a width of max(22, 20) = 22, a
    // circle; a text 30 wide gives a width of 40.
    const double width = std::max(height, text.width() + 10 * u);
    _badgeBounds = QRectF(-width / 2, -height / 2, width, height);
    const double line = std::max(1.0, 1.5 * u);
    _badge->clear();
    _badge->fillRoundedRect(_badgeBounds, height / 2, 0xFFFFFF);
    QPainterPath outline;
    // A stroke straddles its path, so the path is inset by half the line to keep the outline
    // within the badge.
    outline.addRoundedRect(_badgeBounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), height / 2 - line / 2,
                           height / 2 - line / 2);
    _badge->stroke(outline, line, _label->color());
    _label->setPosition(std::round(-text.width() / 2), std::round(-text.height() / 2));
}

} // namespace lm
