#pragma once

#include "platform/codec/byte_stream.h"

namespace lm::codec {

enum class Compression {
    Zlib,
    Deflate, ///< Raw, without header or checksum.
    Lzma     ///< The "alone" container: 5 bytes of properties, 8 of length, then the stream.
};

QByteArray compress(const QByteArray& bytes, Compression method);
/// Throws `FormatError` for a damaged or truncated stream, and for one that expands beyond the limit. Bytes after the
/// stream's end are ignored.
QByteArray decompress(const QByteArray& bytes, Compression method, qsizetype limit = MaxExpandedSize);

} // namespace lm::codec
