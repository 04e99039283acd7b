#pragma once

#include "platform/core/numbers.h"

#include <QString>

namespace lm::display {

enum class TextAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Center, Bottom };

/// "left", "center", "right" or "justify"; anything else is left.
TextAlign textAlignNamed(const QString& name);

/// How text looks. A plain value: change a copy and assign it.
struct TextFormat {
    /// A name registered with `fonts.h` (an outline or a bitmap font), or a family installed on the system.
    QString font = {};
    /// The em size in pixels.
    double size = 12;
    Rgb color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    /// Pixels added between lines.
    double leading = 0;
    /// Pixels added after each character.
    double letterSpacing = 0;
    bool kerning = true;

    bool operator==(const TextFormat&) const = default;
};

} // namespace lm::display
