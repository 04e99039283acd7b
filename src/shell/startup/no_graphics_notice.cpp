/*
 * Shows a message on the native stage and ends the program with a failure code. Everything waits
 * for the stage, which the text needs for its size and the exits need for their events.
 */
#include "shell/startup/no_graphics_notice.h"

#include "foundation/util/log.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/stage.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "services/lang/term.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"

namespace lm {
namespace {

// Takes no arguments, so that the key, click, closing and timer callbacks can share it.
void exitWithFailure() {
    runtime::Application::exit(EXIT_FAILURE);
}

} // namespace

NoGraphicsNotice::NoGraphicsNotice() {
    once(ADDED_TO_STAGE, this, &NoGraphicsNotice::onAddedToStage);
}

void NoGraphicsNotice::onAddedToStage() {
    Log::error("NoGraphicsNotice", term("NO_OPENGL"), true);
    // `layOut` asks for a font format, so the fonts have to be registered first.
    LumetrasFonts::registerFonts();
    layOut();
    stage()->on(display::Stage::RESIZE, this, &NoGraphicsNotice::layOut);
    stage()->on(display::KeyboardEvent::KEY_DOWN, this, &exitWithFailure);
    stage()->on(display::MouseEvent::CLICK, this, &exitWithFailure);
    stage()->window().on(runtime::Window::CLOSING, this, &exitWithFailure);
    after(Patience, &exitWithFailure);
}

void NoGraphicsNotice::layOut() {
    constexpr double Margin = 80;
    // Each resize builds the text anew; without this the old fields would pile up. On a stage 1280
    // wide the new one is 1120 wide and starts at 80.
    removeChildren(true);
    const auto format = LumetrasFonts::format(24, palette::White, false, display::TextAlign::Center);
    const QString text = term("NO_OPENGL") + "\n\n" + term("PRESS_ANY_KEY_TO_CLOSE");
    addChild(make<display::TextField>(stage()->stageWidth() - 2 * Margin, stage()->stageHeight(), text, format))
        ->setX(Margin);
}

} // namespace lm
