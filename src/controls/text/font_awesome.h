#pragma once

#include "platform/display/text/text_field.h"

#include <QHash>

namespace lm {

/// Icons in any size and colour, as glyphs of the icon font.
struct FontAwesome {
    FontAwesome() = delete;

    /// From a name of Font Awesome 4.5, such as "fa-user", to its glyph.
    static const QHash<QString, QString>& iconNames();

    /// A field that is as large as its glyph; empty for an unknown name. The size is in pixels.
    static Ref<display::TextField> icon(const QString& id, double size, Rgb color);
};

} // namespace lm
