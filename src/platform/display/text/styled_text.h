#pragma once

#include "platform/display/text/text_format.h"

#include <optional>
#include <vector>

namespace lm::display {

/// A picture that stands in a line of text as one character, taking its width and height there. The text field shows
/// it as a display object that the program may find by its id.
struct InlineImage {
    QString id = {};
    /// A file of the program's own; nothing is fetched from elsewhere.
    QString src = {};
    double width = 0;
    double height = 0;

    bool operator==(const InlineImage&) const = default;
};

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
        /// For the one character that holds a picture's place.
        std::optional<InlineImage> image = {};
    };

    QString text = {};
    /// In order; together they cover the text.
    std::vector<Run> runs = {};
    /// The format of an empty text.
    TextFormat base = {};

    /// One run. Every character keeps its index; '\r' breaks a line as '\n' does, and "\r\n" breaks it once.
    static StyledText plain(const QString& text, const TextFormat& format);

    /// One character that holds a picture's place in a line set in `around`: a no-break space, to which a layout gives
    /// the picture's width and height above the baseline.
    static StyledText picture(const InlineImage& image, const TextFormat& around);

    /// Reads `a`, `b`, `strong`, `i`, `em`, `u`, `sup`, `sub`, `font` (face, color, size in pixels or as +n or -n),
    /// `span`, `p`, `div`, `h1` to `h6` (align), `li`, `br` and `img` (id, src, width, height; see `picture`), the
    /// `class` and `style` attributes, and entities. Other tags are dropped, and nothing is ever loaded: a picture
    /// without its size takes that of a file of the program's own that `src` names, read from the file's header. White
    /// space counts as written unless `condenseWhite`.
    ///
    /// The style sheet is CSS with tag and class selectors and the properties color, font-family, font-size,
    /// font-weight, font-style, text-align, text-decoration, letter-spacing and leading.
    ///
    /// With `most` of 0 or more, it stops reading the source where the text holds more than `most` characters, at a
    /// place between markup, entities and characters: the text it gives begins as the whole one does, with the same
    /// formats, and a box that shows no more than `most` characters shows the same. A source may be of any length;
    /// this reads only what such a box needs of it, the markup before that included.
    static StyledText fromHtml(const QString& html, const TextFormat& format, const QString& styleSheet = {},
                               bool condenseWhite = false, qsizetype most = -1);

    /// HTML that `fromHtml` reads back into the same text and formats, against the same base format: a span per run
    /// with the properties that differ from the base, inside `a`, `sup` and `sub` where the run needs them.
    QString toHtml() const;

    /// The format of the character at an index, or of the last one past the end.
    const TextFormat& formatAt(int index) const;
};

/// The file that a picture's `src` names when it is the program's own (an existing file, by a path, a file URL, or a
/// path within the program's installation folder), or an empty text.
QString localImageFile(const QString& src);

} // namespace lm::display
