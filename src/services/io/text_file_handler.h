#pragma once

#include "foundation/react/promise.h"

#include <optional>

namespace lm {

/// Whole UTF-8 text files, by their full paths. `BinaryFileHandler` describes the outcomes and their timing.
struct TextFileHandler {
    TextFileHandler() = delete;

    static std::optional<QString> readContent(const QString& file);
    static Ref<Promise<QString>> readContentAsync(const QString& file);
    static void writeContent(const QString& file, const QString& text);
    static Ref<Promise<>> writeContentAsync(const QString& file, const QString& text);
    static Ref<Promise<>> appensContentAsync(const QString& file, const QString& text);
};

} // namespace lm
