#pragma once

#include <QString>

namespace lm {

/// Converts between characters and named HTML entities. Numeric references are neither written nor read.
/// "&nbsp;" stands for the ordinary space and "&frasl;" for the ordinary slash.
struct HtmlEntities {
    HtmlEntities() = delete;

    static QString encode(const QString& text);
    /// Resolves each entity once: "&amp;lt;" gives "&lt;".
    static QString decode(const QString& text);
};

} // namespace lm
