#pragma once

#include "platform/codec/byte_stream.h"

#include <functional>
#include <span>

namespace lm::codec {

enum class Compression {
    Zlib,
    Deflate, ///< Raw, without header or checksum.
    Lzma     ///< The "alone" container: 5 bytes of properties, 8 of length, then the stream.
};

/// `progress`, when given, hears the share of the input consumed so far, now and then.
QByteArray compress(const QByteArray& bytes, Compression method,
                    const std::function<void(double fraction)>& progress = {});
/// The stream that `compress` makes of the pieces joined, byte for byte, without joining them: a large record can be
/// compressed from where its parts lie.
QByteArray compressJoined(std::span<const QByteArrayView> pieces, Compression method,
                          const std::function<void(double fraction)>& progress = {});
/// Throws `FormatError` for a damaged or truncated stream, and `SizeError` for one that expands beyond the limit or
/// names a larger LZMA dictionary than `lzmaLargestDictionary` allows. Bytes after the stream's end are ignored.
QByteArray decompress(const QByteArray& bytes, Compression method, qsizetype limit = MaxExpandedSize);

/// The largest dictionary that an LZMA stream may name for output limited to `limit`: as large as the output, up to
/// the 64 MiB of the format's largest standard setting, but never less than the 8 MiB that streams of the program's
/// older setting name (`compress` now names 256 KiB), so that the program's own data, old or new, opens under any
/// limit. A stream that names more is refused with `SizeError`. The decoder does not take what the stream names at
/// once: its dictionary grows with its output (see `LzmaDecoder`).
std::uint32_t lzmaLargestDictionary(qsizetype limit);

} // namespace lm::codec
