/*
 * Registers the font files with the display layer and builds the theme's ready text formats. The
 * constructor registers first, so the formats never name a font that has not been through
 * registration. Sizes in the ready formats are multiplied by the UI scale, while format takes
 * pixels that the caller has already scaled.
 */
#include "theme/lumetras_fonts.h"

#include "platform/core/global.h"
#include "platform/display/text/fonts.h"
#include "platform/runtime/files.h"
#include "theme/palette.h"

namespace lm {
namespace {

constexpr double BodySize = 32;

Global<bool> areRegistered;

} // namespace

void LumetrasFonts::registerFonts() {
    // The flag is set before any file is read, so later calls return at once and each font is
    // loaded a single time.
    if (std::exchange(*areRegistered, true))
        return;
    // Text formats refer to the name on the left, which need not resemble the file on the right. A
    // font file can be exchanged here without touching any format.
    const std::pair<QString, const char*> files[] = {
        {myriadRegular, "OpenSans-Regular"},  {myriadSemiBold, "OpenSans-Semibold"},
        {"MyriadProBold", "OpenSans-Bold"},   {"MyriadProItalic", "OpenSans-Italic"},
        {arial, "LiberationSans-Regular"},    {"ArialBold", "LiberationSans-Bold"},
        {consolas, "LiberationMono-Regular"}, {fontAwesome, "fontawesome-webfont"},
    };
    for (const auto& [name, file] : files)
        display::registerFont(name, runtime::readFile(QString(":/fonts/%1.ttf").arg(file)));
    // The alias, the superscript font and the default font refer to names registered by the loop,
    // so they follow it.
    display::registerFontAlias("Helvetica", arial);
    display::registerSuperscriptFont(superScript, myriadRegular);
    display::setDefaultFont(myriadRegular);
}

display::TextFormat LumetrasFonts::format(double size, Rgb color, bool bold, display::TextAlign align) {
    return {.font = bold ? myriadSemiBold : myriadRegular, .size = size, .color = color, .align = align};
}

LumetrasFonts::LumetrasFonts(double uiScale) : _uiScale(uiScale) {
    registerFonts();
    // The product is not rounded: size 50 at scale 0.5625 becomes 28.125.
    const auto at = [uiScale](const QString& font, double size, Rgb color) {
        return TextFormat{.font = font, .size = size * uiScale, .color = color};
    };
    myriadPro32DarkTextFormat = at(myriadRegular, 32, palette::Ink);
    myriadPro36DarkTextFormat = at(myriadRegular, 36, palette::Ink);
    myriadPro50LightTextFormat = at(myriadRegular, 50, palette::White);
    myriad28DarkTextFormat = at(myriadRegular, 28, palette::Ink);
    myriadProSemiBold18LightTextFormat = at(myriadSemiBold, 18, palette::White);
    myriadProSemiBold18DisabledTextFormat = at(myriadSemiBold, 18, palette::Grey);
    myriadProSemiBold18SelectedTextFormat = at(myriadSemiBold, 18, palette::Amber);
    consolas34ColorA9A9A9TextFormat = at(consolas, 34, 0xA9A9A9);
    consolas40Color6D6E71TextFormat = at(consolas, 40, 0x6D6E71);
    arial32ColorA9A9A9TextFormat = at(arial, 32, 0xA9A9A9);
    monoSpaced38Color303B50TextFormat = at(consolas, 38, 0x303B50);
    largeDarkTextFormat = at(myriadRegular, 32, palette::Ink);
    largeUIDarkTextFormat = at(myriadSemiBold, 32, palette::Ink);
    largeUILightTextFormat = at(myriadSemiBold, 32, palette::White);
    largeUIDisabledTextFormat = at(myriadSemiBold, 32, palette::Line);
    bigLightTextFormat = at(myriadRegular, 40, palette::White);
    bmpMyriad32DarkTextFormat = myriadPro32DarkTextFormat;
}

// A size of 0 or less counts as unset: at UI scale 0.5 it gives 16. A size of 20.5 gives 21, and
// 0.3 would round to 0 but is raised to 1. A size passed in is not multiplied by the UI scale.
double LumetrasFonts::adjustFontSize(double size) const {
    return std::max(1.0, roundHalfUp(size > 0 ? size : BodySize * _uiScale));
}

} // namespace lm
