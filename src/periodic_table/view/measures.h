#pragma once

#include "foundation/globals/globals.h"
#include "platform/display/text/text_format.h"

namespace lm::kelvorn {

/// The format, made just small enough for the text to fit a width. Names vary too much between languages to cut them.
display::TextFormat fitted(display::TextFormat format, const QString& text, double width);

} // namespace lm::kelvorn
