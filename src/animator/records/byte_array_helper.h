#pragma once

#include "platform/codec/byte_stream.h"

namespace lm::animator {

/// The length-prefixed parts of a lesson payload: a 32-bit big-endian length, then the bytes.
struct ByteArrayHelper {
    static constexpr int MAX_SHORT = 32767;
    static constexpr int MAX_USHORT = 65535;

    /// Appends the part to the end of `target`; answers the bytes added, 4 + its length.
    static qsizetype append(QByteArray& target, const QByteArray& data);
    static qsizetype append(codec::ByteWriter& target, const QByteArray& data);
    /// Reads one part. A length beyond what remains throws `FormatError` before anything is allocated.
    static QByteArray retrieve(codec::ByteReader& source);
    /// Byte for byte: two frames that differ anywhere differ.
    static bool compare(const QByteArray& a, const QByteArray& b) { return a == b; }
    /// A file of the program's installation, resolved against its folder. Throws when it cannot be read.
    static QByteArray readFromFile(const QString& path);
};

} // namespace lm::animator
