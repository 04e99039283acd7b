#include "platform/codec/byte_stream.h"

namespace lm::codec {

void ByteWriter::writeText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (!std::in_range<std::uint16_t>(utf8.size()))
        throw FormatError("ByteWriter: the text is longer than 65535 bytes");
    write<std::uint16_t>(static_cast<std::uint16_t>(utf8.size()));
    writeBytes(utf8);
}

QString ByteReader::readText() {
    const qsizetype length = read<std::uint16_t>();
    return QString::fromUtf8(take(length), length);
}

const char* ByteReader::take(qsizetype count) {
    if (count < 0 || count > remaining())
        throw FormatError("ByteReader: the data ends too early");
    return _bytes.constData() + std::exchange(_position, _position + count);
}

} // namespace lm::codec
