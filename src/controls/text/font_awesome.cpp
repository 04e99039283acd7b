/*
 * Builds the table from icon names to glyphs once, on first use, and makes text fields that show a
 * glyph in the icon font.
 */
#include "controls/text/font_awesome.h"

namespace lm {

namespace {

struct Icon {
    const char* name;
    char16_t glyph;
};

constexpr Icon icons[] = {
#include "icon_names.inc"
};

} // namespace

const QHash<QString, QString>& FontAwesome::iconNames() {
    static const auto names = [] {
        QHash<QString, QString> table;
        // A glyph is one UTF-16 unit, so the list cannot hold code points above U+FFFF. Of two
        // entries with the same name the later one counts.
        for (const auto& [name, glyph] : icons)
            table.insert(name, QChar(glyph));
        return table;
    }();
    return names;
}

Ref<display::TextField> FontAwesome::icon(const QString& id, double size, Rgb color) {
    return make<display::TextField>(iconNames().value(id),
                                    display::TextFormat{.font = "FontAwesome", .size = size, .color = color});
}

} // namespace lm
