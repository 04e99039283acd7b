#pragma once

#include "platform/display/text/styled_text.h"

#include <optional>

namespace lm::display {

/// A text field's own rich-text form: XML that keeps every character's format, the links, raised and lowered script,
/// the pictures and the paragraphs, so that what is copied out of one field goes into another as it was.
///
///     <richtext version="1">
///       <p align="center"><span font="Sans" size="12" color="#000000" bold="true">Hello</span></p>
///       <p><img id="logo" src="logo.png" width="20" height="20"/></p>
///     </richtext>
///
/// Every span names its whole format; text of a paragraph outside any span is in the base format. Each paragraph of the
/// text is one `p`; a text that ends with a line break ends with an empty one.
namespace rich_text {

/// The characters from `begin` up to `end`, clamped to the text; none when `begin` is not before `end`.
QString write(const StyledText& text, int begin, int end);

/// What the attributes of a span leave out comes from `base`. None when the XML is not well-formed or is no rich
/// text.
std::optional<StyledText> read(const QString& xml, const TextFormat& base);

} // namespace rich_text
} // namespace lm::display
