/*
 * Lays a text field over a rounded plate and sizes the plate from the field. The setters store
 * their value and end in redraw(), which does nothing without a stage, so a box set up beforehand
 * needs one more change after it is added. Both fades go through fadeTo(), which keeps a single
 * tween in `_fade`.
 */
#include "controls/text/message_box.h"

#include "controls/text/fit_text.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/shape.h"

namespace lm {

MessageBox::MessageBox()
    : _padding(toInt(20 * uiScale())), _bgrCornerRadius(16 * uiScale()), _maxTextWith(1036 * uiScale()) {
    const display::TextFormat format{
        .font = "Arial", .size = 34 * uiScale(), .color = 0xFFFFFF, .align = display::TextAlign::Center};
    _background = addChild(make<display::Shape>());
    _field = addChild(make<display::TextField>(20, 20, QString(), format));
}

void MessageBox::setText(const QString& text) {
    _text = text;
    fitToLines(*_field, text, _maxTextWith, MostLines);
    redraw();
}

void MessageBox::setPadding(int padding) {
    _padding = padding;
    redraw();
}

void MessageBox::setBgrCornerRadius(double radius) {
    _bgrCornerRadius = radius;
    redraw();
}

void MessageBox::setBgrAlpha(double alpha) {
    _bgrAlpha = alpha;
    redraw();
}

void MessageBox::setMaxTextWith(double width) {
    _maxTextWith = width;
    setText(_text);
}

void MessageBox::fadeIn(double speed) {
    // A finished fade-out leaves the box invisible, so it must be shown before its opacity rises.
    setVisible(true);
    fadeTo(1, speed);
}

void MessageBox::fadeOut(double speed) {
    fadeTo(0, speed);
}

void MessageBox::redraw() {
    if (!stage())
        return;
    _field->setPosition(_padding, _padding);
    _background->clear();
    // The padding counts on both sides: a field of 200 by 40 with padding 20 gets a plate of 240
    // by 80.
    _background->fillRoundedRect({0, 0, _field->width() + 2 * _padding, _field->height() + 2 * _padding},
                                 _bgrCornerRadius, 0x000000, _bgrAlpha);
}

void MessageBox::fadeTo(double alpha, double seconds) {
    // Ends the running fade, or two tweens would pull the opacity in different directions.
    if (_fade)
        _fade->destroy();
    _fade = TweenUtil::fade(this, alpha, seconds, {this, [this] {
                                                       _fade = nullptr;
                                                       if (this->alpha() == 0)
                                                           setVisible(false);
                                                   }});
}

} // namespace lm
