#pragma once

#include "platform/display/text/text_format.h"

#include <vector>

namespace lm::display {

/// Text without markup, and the formats of its stretches. Paragraphs are separated by '\n'.
struct StyledText {
    enum class Script { Normal, Super, Sub };

    struct Run {
        int start = 0;
        int length = 0;
        TextFormat format = {};
        Script script = Script::Normal;
        /// The address, when the run is part of a link.
        QString href = {};
    };

    QString text = {};
    /// In order; together they cover the text.
    std::vector<Run> runs = {};
    /// The format of an empty text.
    TextFormat base = {};

    /// One run. Every character keeps its index; '\r' breaks a line as '\n' does, and "\r\n" breaks it once.
    static StyledText plain(const QString& text, const TextFormat& format);

    /// Reads `a`, `b`, `strong`, `i`, `em`, `u`, `sup`, `sub`, `font` (face, color, size in pixels or as +n or -n),
    /// `span`, `p`, `div`, `h1` to `h6` (align), `li` and `br`, the `class` and `style` attributes, and entities. Other
    /// tags are dropped, and nothing is ever loaded. White space counts as written unless `condenseWhite`.
    ///
    /// The style sheet is CSS with tag and class selectors and the properties color, font-family, font-size,
    /// font-weight, font-style, text-align, text-decoration, letter-spacing and leading.
    static StyledText fromHtml(const QString& html, const TextFormat& format, const QString& styleSheet = {},
                               bool condenseWhite = false);

    /// HTML that `fromHtml` reads back into the same text and formats, against the same base format: a span per run
    /// with the properties that differ from the base, inside `a`, `sup` and `sub` where the run needs them.
    QString toHtml() const;

    /// The format of the character at an index, or of the last one past the end.
    const TextFormat& formatAt(int index) const;
};

} // namespace lm::display
