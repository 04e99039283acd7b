/*
 * Draws a text button with a quad as its underline. The constructor sets label formats for six
 * states; decorate then derives the underline's colour, width and place from the current format
 * and the laid-out label, and tints the icon to match. It runs after each draw, and at once when
 * the underline or tint setting changes.
 */
#include "controls/buttons/text_button.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "foundation/util/color.h"
#include "platform/kit/base/image_loader.h"
#include "theme/lumetras_fonts.h"

namespace lm {

TextButton::TextButton(const QString& label, bool underline, Rgb labelColor, Rgb labelColorHover, Rgb labelColorDown)
    : _fontSize(32 * uiScale()), _useUnderline(underline) {
    const auto format = [this](Rgb color, double darkening = 0) {
        return LumetrasFonts::format(_fontSize, Color(color).darken(darkening).rgb());
    };
    editLabelFormats() = {.normal = format(labelColor),
                          .hover = format(labelColorHover),
                          .down = format(labelColorDown),
                          .selected = format(labelColor, 0.1),
                          .selectedHover = format(labelColorHover, 0.1),
                          .selectedDown = format(labelColorDown, 0.1)};
    editSkins().normal = makeHitArea(10 * uiScale(), 10 * uiScale());
    setLabel(label);
    setUseHandCursor(true);
    _underline = addChild(make<display::Quad>(1, 1, labelColor));
    _underline->setVisible(false);
    on(TRIGGERED, this, [this] { dispatchEvent(ButtonEvent(ButtonEvent::CLICK)); });
}

void TextButton::setUseUnderline(bool use) {
    _useUnderline = use;
    decorate();
}

void TextButton::setTintIcon(bool tints) {
    _tintIcon = tints;
    decorate();
}

void TextButton::initialize() {
    Button::initialize();
    auto& formats = editLabelFormats();
    // setFontSize only stores the number, so the six formats, made in the constructor at 32 design
    // pixels, take the chosen size here.
    for (auto* format : {&formats.normal, &formats.hover, &formats.down, &formats.selected, &formats.selectedHover,
                         &formats.selectedDown})
        (*format)->size = _fontSize;
}

void TextButton::draw() {
    // The base goes first, because decorate reads the label's measured width and position.
    Button::draw();
    decorate();
}

void TextButton::decorate() {
    // While disabled, the underline keeps the last colour it had and is only faded, below.
    if (currentState() != kit::ButtonState::Disabled)
        _underline->setColor(labelFormats().pick(currentState(), false)->color);

    const auto& text = labelRenderer();
    _underline->setVisible(_useUnderline && !label().isEmpty() && text.width() > 0);
    _underline->setWidth(std::trunc(text.width()));
    _underline->setPosition(text.x() + 4 * uiScale(), roundHalfUp(text.y() + text.baseline() + 6 * uiScale()));
    _underline->setAlpha(isEnabled() ? 1 : DisabledAlpha);

    if (!_tintIcon)
        return;
    // Reads the colour back from the underline, so the underline has to be coloured first.
    if (const auto loader = as<kit::ImageLoader>(icons().normal))
        loader->setColor(_underline->color());
    else if (const auto image = as<display::Image>(icons().normal))
        image->setColor(_underline->color());
}

} // namespace lm
