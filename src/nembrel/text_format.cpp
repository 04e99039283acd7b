/*
 * Holds label attributes that may be unset, fills them by name from text and lays the set ones
 * over a complete platform format.
 */
#include "nembrel/text_format.h"

namespace lm::nembrel {

// The margins stay behind in this object; the result takes over only the optional attributes.
display::TextFormat TextFormat::over(const display::TextFormat& base) const {
    display::TextFormat format = base;
    if (font)
        format.font = *font;
    if (size)
        format.size = *size;
    if (color)
        format.color = *color;
    if (bold)
        format.bold = *bold;
    if (italic)
        format.italic = *italic;
    if (underline)
        format.underline = *underline;
    if (align)
        format.align = display::textAlignNamed(*align);
    if (leading)
        format.leading = *leading;
    return format;
}

bool TextFormat::set(const QString& name, const QString& value) {
    // Any text but "true" sets the flag to false, which still overrides the base, unlike an unset
    // flag.
    const auto flag = [&] { return value.trimmed().toLower() == "true"; };
    // Text that is no number counts as 0. A colour then keeps its low 24 bits, so 16777216 becomes
    // 0.
    const auto number = [&] { return valueOr(parseNumber(value), 0); };
    if (name == "font")
        font = value;
    else if (name == "size")
        size = number();
    else if (name == "color")
        color = toUint32(number()) & 0xFFFFFF;
    else if (name == "bold")
        bold = flag();
    else if (name == "italic")
        italic = flag();
    else if (name == "underline")
        underline = flag();
    else if (name == "align")
        align = value;
    else if (name == "leftMargin")
        leftMargin = number();
    else if (name == "rightMargin")
        rightMargin = number();
    else if (name == "leading")
        leading = number();
    else
        return false;
    return true;
}

} // namespace lm::nembrel
