/*
 * Draws a title bar from quads and a label, stretching the quads to the size kept in `_size`.
 * Changes of text, alignment or size all end in `layOut`, which places every part anew.
 */
#include "lists/panel/section.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "platform/display/quad.h"

namespace lm {

Section::Section(const QString& label, int width, const SectionLook& look) : _size(width, 60 * uiScale()) {
    _border = addChild(make<display::Quad>(1, 1, look.drawBackground ? look.borderColor : look.textColor));
    if (look.drawBackground) {
        _face = addChild(make<display::Quad>(1, 1, look.backgroundColor));
        _shadow = addChild(make<LMLabel>(32 * uiScale(), 0x666666));
        _shadow->setAlpha(0.75);
    }
    _label = addChild(make<LMLabel>(32 * uiScale(), look.textColor));
    setLabel(label);
    // The label can change its size later on, and the text has to be placed again then.
    _label->on(LMLabel::RESIZE, this, &Section::layOut);
}

QString Section::label() const {
    return _label->text();
}

void Section::setLabel(const QString& label) {
    _label->setText(label);
    if (_shadow)
        _shadow->setText(label);
    layOut();
}

void Section::setLabelAlign(display::TextAlign align) {
    _labelAlign = align;
    layOut();
}

void Section::setWidth(double width) {
    _size.setWidth(width);
    layOut();
}

void Section::setHeight(double height) {
    _size.setHeight(height);
    layOut();
}

void Section::layOut() {
    const double edge = 2 * uiScale();
    const QSizeF text = kit::measure(_label.get());
    // A width of 486 and a text of 100 leave 386, so centred text starts at 193. Text wider than
    // the bar gives a negative rest and sticks out on both sides.
    const QSizeF spare = _size - text;
    if (!_face) {
        _label->setPosition(toInt(spare.width() / 2), 0);
        return kit::place(_border.get(), {0, text.height(), _size.width(), edge});
    }
    kit::place(_border.get(), localBounds());
    // Lies over the border and is smaller by the edge on each side, which leaves a frame showing.
    kit::place(_face.get(), kit::Insets::all(edge).inside(_size));
    _label->setPosition(_labelAlign == TextAlign::Center ? toInt(spare.width() / 2) : 20 * uiScale(),
                        toInt(spare.height() / 2));
    _shadow->setPosition(_label->position() + QPointF(edge, edge));
}

} // namespace lm
