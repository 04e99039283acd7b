/*
 * Registers the theme's fonts, then lets "Courier New" stand for the `LumetrasFonts::consolas`
 * face.
 */
#include "nembrel/fonts.h"

#include "platform/display/text/fonts.h"
#include "theme/lumetras_fonts.h"

namespace lm::nembrel {

void registerFrameworkFonts() {
    LumetrasFonts::registerFonts();
    display::registerFontAlias("Courier New", LumetrasFonts::consolas);
}

} // namespace lm::nembrel
