#pragma once

#include "platform/core/errors.h"

#include <QByteArray>
#include <QtEndian>

namespace lm::codec {

/// Input that is malformed, truncated, too deep or too large. Every decoder here throws this and nothing else.
class FormatError : public Error {
public:
    using Error::Error;
};

/// Input that may well be sound but would grow beyond what its reader allows.
class SizeError : public FormatError {
public:
    using FormatError::FormatError;
};

/// How deep the decoders let values nest, and how much they let compressed data grow.
inline constexpr int MaxDepth = 256;
inline constexpr qsizetype MaxExpandedSize = 256 * 1024 * 1024;

/// Builds a byte sequence; numbers are big-endian.
class ByteWriter {
public:
    /// Name the width at the call: `write<std::uint16_t>(count)`.
    template <class T>
    requires std::is_arithmetic_v<T>
    void write(std::type_identity_t<T> value) {
        char buffer[sizeof(T)];
        qToBigEndian(value, buffer);
        _bytes.append(buffer, sizeof(T));
    }
    void writeBytes(QByteArrayView bytes) { _bytes.append(bytes); }
    /// A two-byte length, then UTF-8. Throws when the text does not fit.
    void writeText(const QString& text);

    const QByteArray& bytes() const { return _bytes; }

private:
    QByteArray _bytes;
};

/// Reads what `ByteWriter` writes. Reading past the end throws.
class ByteReader {
public:
    explicit ByteReader(QByteArray bytes) : _bytes(std::move(bytes)) {}

    template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) T read() { return qFromBigEndian<T>(take(sizeof(T))); }
    QByteArray readBytes(qsizetype count) { return {take(count), count}; }
    QByteArray readRest() { return readBytes(remaining()); }
    /// The next bytes without a copy; valid while the reader lives.
    QByteArrayView readView(qsizetype count) { return {take(count), count}; }
    QString readText();

    qsizetype position() const { return _position; }
    qsizetype remaining() const { return _bytes.size() - _position; }

private:
    const char* take(qsizetype count);

    QByteArray _bytes;
    qsizetype _position = 0;
};

} // namespace lm::codec
