#include "controls/text/lm_input.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {

namespace {

Global<int> inputCount;

} // namespace

const PropertyTable& StyledInput::properties() const {
    static const PropertyTable table{TextInput::properties(),
                                     {property("text", &StyledInput::text, &StyledInput::setText)}};
    return table;
}

void StyledInput::setFormats(double size, Rgb color, Rgb promptColor, bool bold) {
    textEditor().setFormat(LumetrasFonts::format(size, color, bold));
    promptRenderer().setFormat(LumetrasFonts::format(size, promptColor));
}

void StyledInput::onDispose() {
    _inputHandler->dispose();
    TextInput::onDispose();
}

LMInput::LMInput(double fontSize, Rgb fontColor, bool shadowBorder, bool showKeyboardIcon)
    : _id((*inputCount)++), _shadowBorder(shadowBorder), _showKeyboardIcon(showKeyboardIcon) {
    setFormats(fontSize > 0 ? fontSize : 38 * uiScale(), fontColor, 0x8C8C8C);
    setPadding(kit::Insets::symmetric(16 * uiScale(), std::floor(size() / 2)));
    setBackgrounds(shadowBorder ? "input-shadow" : "skin-white-bordered", "skin-focused");
    for (const auto& type : {SOFT_KEYBOARD_ACTIVATE, SOFT_KEYBOARD_DEACTIVATE})
        on(type, this, [this, type] { NotificationCenter::dispatchEvent(this, Notification{type.name}); });
}

void LMInput::setPrompt(const QString& prompt) {
    promptRenderer().editFormat().size = size();
    TextInput::setPrompt(prompt);
}

void LMInput::setShowBackground(bool show) {
    _showBackground = show;
    setBackgrounds(_normalBackground, _focusedBackground);
}

void LMInput::setBackgrounds(const QString& normal, const QString& focused) {
    _normalBackground = normal;
    _focusedBackground = focused;
    const double width = 264 * uiScale();
    const auto skin = [width](const QString& name, double alpha = 1) {
        auto image = make<display::Scale9Image>(Textures::sliced(name, 12));
        image->setWidth(width);
        image->setAlpha(alpha);
        return image;
    };
    if (_showBackground)
        setSkins({skin(normal), skin(focused), skin(normal, DisabledAlpha)});
    else
        setSkins({.normal = makeHitArea(width, 1)});
}

void LMInput::initialize() {
    TextInput::initialize();
    editPadding().top = std::floor(size() / 2);
}

} // namespace lm
