/*
 * Blinks a button's label with a repeating timer and draws a grip of dots on another button's
 * cells.
 */
#include "nembrel/util/console/level_button.h"

namespace lm::nembrel {

void LevelButton::startAnimation() {
    if (_blink.isPending())
        return;
    _blink = every(500ms, [this] {
        ++_ticks;
        // The count starts at 0 and rises first, so a new button turns black on its first tick and
        // red on its second.
        setLabelColor(_ticks % 2 == 0 ? 0xFF0000 : 0x000000);
    });
}

void LevelButton::stopAnimation() {
    // The label keeps the colour of the last tick.
    _blink.cancel();
}

void LevelButton::setLabelColor(Rgb color) {
    TextFormat format = cell(0).format();
    format.color = color;
    setTextFormatUpState(format);
}

void LevelButton::onDispose() {
    _blink.cancel();
    XButton::onDispose();
}

void ResizerButton::construct() {
    XButton::construct();
    setBackgroundColor(0xEEEEEE);
    setLineColor(0xF9F9F9);
    // Cell 0, the normal state, gets no dots.
    for (int index : {1, 2})
        for (int row : {7, 12, 17, 22})
            for (int column : {7, 12, 17, 22}) {
                Circle dot(2);
                dot.showLines(false);
                dot.setX(column);
                dot.setY(row);
                dot.draw(cell(index));
            }
}

} // namespace lm::nembrel
