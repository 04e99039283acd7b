/*
 * Helpers for building form buttons, handling presses, evening out button widths and clearing the
 * focus. They keep no state between calls: what they set up belongs to the buttons passed in or
 * returned.
 */
#include "screens/pages/page_parts.h"

#include "controls/buttons/lm_button.h"
#include "foundation/globals/globals.h"
#include "foundation/util/color.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

Ref<LMButton> makeFormButton(Rgb color, Rgb labelColor) {
    const auto skin = [](Rgb tint, double alpha = 1) {
        auto image = make<display::Scale9Image>(Textures::sliced("skin-white", 12));
        image->setSize(px(300), px(80));
        image->setColor(tint);
        image->setAlpha(alpha);
        return image;
    };
    auto button = make<LMButton>();
    // Hover and down darken the given colour by 8 and 16 percent steps, while the disabled state
    // ignores it and uses a faint grey.
    button->editSkins() = {.normal = skin(color),
                           .hover = skin(Color(color).darken(0.08).rgb()),
                           .down = skin(Color(color).darken(0.16).rgb()),
                           .disabled = skin(palette::Steel, 0.35)};
    button->editLabelFormats() = {.normal = LumetrasFonts::format(px(36), labelColor, true),
                                  .disabled = LumetrasFonts::format(px(36), palette::Steel, true)};
    button->setPadding(kit::Insets::symmetric(px(32), 0));
    button->setUseHandCursor(true);
    return button;
}

// Enter goes through trigger(), so the action hangs on one event however the button is pressed.
void onPress(kit::Button& button, const Callback<>& action) {
    button.on(kit::Button::TRIGGERED, &button, [action] { action(); });
    button.on(display::KeyboardEvent::KEY_DOWN, &button, [&button](display::KeyboardEvent& event) {
        // Ignoring repeats makes a held Enter run the action once. A key that another handler has
        // already used is left alone too.
        if (event.key != Key::Enter || event.isRepeat || event.isDefaultPrevented() || !button.hasFocus() ||
            !button.isEnabled())
            return;
        event.preventDefault();
        button.trigger();
    });
}

void equalizeWidths(std::initializer_list<kit::Button*> buttons) {
    double widest = 0;
    for (auto* button : buttons) {
        // Clears the width set by an earlier call; otherwise that would be measured again and the
        // buttons could never shrink. Natural widths of 80.2 and 121.5 make both buttons 122 wide.
        button->setWidth(Unset);
        widest = std::max(widest, kit::measure(button).width());
    }
    for (auto* button : buttons) {
        button->setWidth(std::ceil(widest));
        // Applies the width at once, since FilesHeader::draw() measures the row around these
        // buttons straight afterwards.
        button->validate();
    }
}

// The kit's focus manager and the native stage hold a focus separately, so both are cleared. There
// may be no active manager.
void clearKeyboardFocus() {
    if (auto* manager = kit::FocusManager::active())
        manager->setFocus(nullptr);
    nativeStage().setFocus(nullptr);
}

} // namespace lm
