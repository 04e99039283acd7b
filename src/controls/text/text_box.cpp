/*
 * Collects changes and applies them in one pass. The setters go through changed(), which marks the
 * box dirty; validate() then fits the text, and draws the plate around the result. On the stage
 * its VALIDATE event triggers this, elsewhere a direct call does.
 */
#include "controls/text/text_box.h"

#include "controls/text/fit_text.h"
#include "foundation/globals/globals.h"
#include "platform/display/stage.h"
#include "theme/lumetras_fonts.h"

namespace lm {

TextBox::TextBox() : _fontSize(34 * uiScale()) {
    setTouchable(false);
    setPadding(toInt(20 * uiScale()));
    setBackgroundCornerRadius(16 * uiScale());
    _background = addChild(make<display::Shape>());
    _field = addChild(make<display::TextField>(
        20, 20, QString(), display::TextFormat{.font = fonts().myriadRegular, .align = display::TextAlign::Center}));

    on(ADDED_TO_STAGE, this, [this] { stage()->on(display::Stage::VALIDATE, this, &TextBox::validate); });
    on(REMOVED_FROM_STAGE, this, [this] { stage()->off(display::Stage::VALIDATE, this, &TextBox::validate); });
}

void TextBox::setPadding(int padding) {
    changed(_padding) = {padding, padding, padding, padding};
}

void TextBox::validate() {
    // Clears the mark before the work, so an unchanged box costs almost nothing at each event.
    if (!std::exchange(_isDirty, false))
        return;
    _field->setFontSize(_fontSize);
    _field->setColor(_fontColor);
    fitToLines(*_field, _text, 1036 * uiScale(), MostLines);
    _field->setWidth(_field->width() + 20 * uiScale());

    _background->clear();
    // The old plate is already cleared here, so a text that turns blank loses it.
    if (_text.trimmed().isEmpty())
        return;
    const QSizeF size = QSizeF(_field->width(), _field->height()).grownBy(_padding);
    // Rounded up to whole pixels, so the plate is never smaller than field and padding: 210.4
    // becomes 211.
    _background->fillRoundedRect({0, 0, std::ceil(size.width()), std::ceil(size.height())}, _radii, _backgroundColor,
                                 _backgroundAlpha);
    _field->setPosition(_padding.left(), _padding.top());
}

} // namespace lm
