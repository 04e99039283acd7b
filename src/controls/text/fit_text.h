#pragma once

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

} // namespace lm
