#include "services/io/text_file_handler.h"

#include "platform/runtime/files.h"
#include "services/io/binary_file_handler.h"
#include "services/io/file_promises.h"

namespace lm {

std::optional<QString> TextFileHandler::readContent(const QString& file) {
    const auto bytes = BinaryFileHandler::readContent(file);
    return bytes ? std::optional(runtime::decodeText(*bytes)) : std::nullopt;
}

Ref<Promise<QString>> TextFileHandler::readContentAsync(const QString& file) {
    return file_promises::read<QString>(file, &runtime::decodeText);
}

void TextFileHandler::writeContent(const QString& file, const QString& text) {
    BinaryFileHandler::writeContent(file, text.toUtf8());
}

Ref<Promise<>> TextFileHandler::writeContentAsync(const QString& file, const QString& text) {
    return BinaryFileHandler::writeContentAsync(file, text.toUtf8());
}

Ref<Promise<>> TextFileHandler::appensContentAsync(const QString& file, const QString& text) {
    return file_promises::write([&] { runtime::appendFile(file, text.toUtf8()); });
}

} // namespace lm
