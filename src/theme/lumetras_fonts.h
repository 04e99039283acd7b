#pragma once

#include "platform/display/text/text_format.h"

namespace lm {

/// The theme's fonts and ready text formats: `fonts()`. A font is its registered name, for `TextFormat::font`. All of
/// them, the "bitmap" ones too, are outline fonts and sharp at any size. The formats' sizes include the UI scale.
class LumetrasFonts {
public:
    using TextFormat = display::TextFormat;

    static inline const QString myriadRegular = QStringLiteral("MyriadProRegular");
    static inline const QString myriadSemiBold = QStringLiteral("MyriadProSemiBold");
    static inline const QString arial = QStringLiteral("Arial");
    static inline const QString consolas = QStringLiteral("Consolas");
    static inline const QString fontAwesome = QStringLiteral("FontAwesome");
    /// In HTML, the regular font small and raised.
    static inline const QString superScript = QStringLiteral("SuperScript");

    static inline const QString& bmfMyriadPro = myriadRegular;
    static inline const QString& bmfMyriarRegular20 = myriadRegular;
    static inline const QString& bmfMyriarRegular32 = myriadRegular;
    static inline const QString& bmfMyriarRegular40 = myriadRegular;
    static inline const QString& bmfMyriarRegular48 = myriadRegular;
    static inline const QString& bmfMyriadProRegular48 = myriadRegular;

    /// Makes the fonts known to the display layer; for text that shows before there is a theme. Harmless to repeat.
    static void registerFonts();

    explicit LumetrasFonts(double uiScale);

    /// The regular or semibold font at a size in pixels, taken as it is.
    static TextFormat format(double size, Rgb color, bool bold = false,
                             display::TextAlign align = display::TextAlign::Left);
    /// The size in whole pixels at which to set a text that was asked for at `size`; for an unset one, the body size.
    double adjustFontSize(double size) const;
    const QString& getBitmapfontForSize(double) const { return myriadRegular; }
    static TextFormat cloneTextFormat(const TextFormat& format) { return format; }
    static TextFormat cloneBitmapFontTextFormat(const TextFormat& format) { return format; }

    TextFormat myriadPro32DarkTextFormat;
    TextFormat myriadPro36DarkTextFormat;
    TextFormat myriadPro50LightTextFormat;
    TextFormat myriad28DarkTextFormat;
    TextFormat myriadProSemiBold18LightTextFormat;
    TextFormat myriadProSemiBold18DisabledTextFormat;
    TextFormat myriadProSemiBold18SelectedTextFormat;
    TextFormat consolas34ColorA9A9A9TextFormat;
    TextFormat consolas40Color6D6E71TextFormat;
    TextFormat arial32ColorA9A9A9TextFormat;
    TextFormat monoSpaced38Color303B50TextFormat;
    TextFormat largeDarkTextFormat;
    TextFormat largeUIDarkTextFormat;
    TextFormat largeUILightTextFormat;
    TextFormat largeUIDisabledTextFormat;
    TextFormat bigLightTextFormat;
    TextFormat bmpMyriad32DarkTextFormat;

private:
    double _uiScale;
};

} // namespace lm
