#pragma once

#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_field.h"

namespace lm {

/// Gives a field the size of its text, wrapping that where it would be wider than `maxWidth`, and leaves the size
/// fixed.
inline void fitToText(display::TextField& field, double maxWidth) {
    field.setAutoSize(display::AutoSize::Both);
    const double width = std::min(field.width(), maxWidth);
    field.setAutoSize(display::AutoSize::Vertical);
    field.setWidth(width);
    const double height = field.height();
    field.setAutoSize(display::AutoSize::None);
    field.setHeight(height);
}

/// Gives a field what `lines` lines no wider than `maxWidth` show of `text`, ending in an ellipsis where any was left
/// out, and fits it to that as `fitToText` does. Only that much is set into lines, however long the text: the caller
/// keeps the whole text where it needs it, as the field holds the part it shows.
inline void fitToLines(display::TextField& field, const QString& text, double maxWidth, int lines) {
    const display::TextRoom room{lines, display::charactersAcross(maxWidth, field.fontSize()), true};
    field.setText(display::shownPart(text, room));
    fitToText(field, maxWidth);
    // The ellipsis may not fit on the last line either: each round takes a character more.
    for (QString cut; !(cut = display::firstLines(field.layout(), lines)).isNull();) {
        field.setText(cut);
        fitToText(field, maxWidth);
    }
}

} // namespace lm
