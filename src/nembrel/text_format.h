#pragma once

#include "platform/display/text/text_format.h"

#include <optional>

namespace lm::nembrel {

/// A label format whose attributes may be unset, so that the field's own defaults apply, with margins.
struct TextFormat {
    std::optional<QString> font;
    std::optional<double> size;
    std::optional<Rgb> color;
    std::optional<bool> bold, italic, underline;
    /// "left", "center", "right" or "justify".
    std::optional<QString> align;
    double leftMargin = 0, rightMargin = 0;
    std::optional<double> leading;

    /// The attributes that are set, over a base.
    display::TextFormat over(const display::TextFormat& base = {}) const;
    /// Sets the attribute of that name from a text; false for a name that is no attribute.
    bool set(const QString& name, const QString& value);
    bool operator==(const TextFormat&) const = default;
};

} // namespace lm::nembrel
