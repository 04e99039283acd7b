#pragma once

#include "platform/core/errors.h"

#include <QByteArray>
#include <QtEndian>

#include <functional>
#include <vector>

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

/// Bytes laid out in order, whose large arrays are held where they go rather than copied in: whoever joins them pays
/// for the copy, on whatever thread. The arrays are implicitly shared and nobody writes to them in place, so a holder
/// on another thread sees them as they were when they were held.
struct SplicedBytes {
    /// Everything but the held arrays.
    QByteArray plain;
    /// Each array goes in at its place in `plain`, in order; two may share a place.
    std::vector<std::pair<qsizetype, QByteArray>> pieces;

    qsizetype size() const;
    /// The bytes in one piece; without held arrays, `plain` itself.
    QByteArray joined() const;
    /// The same bytes in order, where they lie: valid while this lives.
    std::vector<QByteArrayView> views() const;
};

/// Builds a byte sequence; numbers are big-endian.
class ByteWriter {
public:
    /// The smallest array that `holdsLargeArrays` holds rather than copies: small enough for a take's timelines, some
    /// tens of kilobytes each, whose copies into one growing array cost more than all the rest of its record.
    static constexpr qsizetype HeldArray = 4 * 1024;

    /// Name the width at the call: `write<std::uint16_t>(count)`.
    template <class T>
    requires std::is_arithmetic_v<T>
    void write(std::type_identity_t<T> value) {
        char buffer[sizeof(T)];
        qToBigEndian(value, buffer);
        _bytes.append(buffer, sizeof(T));
    }
    void writeBytes(QByteArrayView bytes) { _bytes.append(bytes); }
    /// The same, but a writer that `holdsLargeArrays` keeps a large array, not a copy of it.
    void writeArray(const QByteArray& bytes);
    /// What another writer made, its held arrays held here too when this writer holds them.
    void writeSpliced(const SplicedBytes& bytes);
    /// A two-byte length, then UTF-8. Throws when the text does not fit.
    void writeText(const QString& text);

    /// Only for a writer that holds no arrays: throws otherwise.
    const QByteArray& bytes() const;
    /// What was written, its held arrays apart.
    SplicedBytes spliced() const { return {_bytes, _pieces}; }
    /// How many bytes were written, held arrays included.
    qsizetype size() const { return _bytes.size() + _held; }

    /// Set before writing: large arrays are then held (see `SplicedBytes`) and the bytes are taken with `spliced`.
    bool holdsLargeArrays = false;

private:
    QByteArray _bytes;
    std::vector<std::pair<qsizetype, QByteArray>> _pieces;
    qsizetype _held = 0;
};

/// Reads what `ByteWriter` writes. Reading past the end throws.
///
/// It reads either bytes held in memory or a stream that it pulls from a piece at a time (a `StreamDecompressor`,
/// say), holding only what it has pulled and not yet read, so that reading a large stream costs what is made of it
/// and a stream that is not what it claims fails at its first bytes, before the rest of it is ever produced.
class ByteReader {
public:
    /// Appends up to `count` more bytes to `into` and answers how many; 0 only at the end of the stream.
    using Source = std::function<qsizetype(QByteArray& into, qsizetype count)>;

    explicit ByteReader(QByteArray bytes) : _bytes(std::move(bytes)) {}
    explicit ByteReader(Source source) : _source(std::move(source)) {}

    template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) T read() { return qFromBigEndian<T>(take(sizeof(T))); }
    /// Over a stream the bytes arrive as they are produced: a count that the stream does not hold costs only what it
    /// does hold before it throws.
    QByteArray readBytes(qsizetype count);
    /// In memory only: a stream has no known rest.
    QByteArray readRest() { return readBytes(remaining()); }
    /// The next bytes without a copy; valid while the reader lives, or over a stream until the next read.
    QByteArrayView readView(qsizetype count) { return {take(count), count}; }
    QString readText();

    /// How many bytes have been read since the start.
    qsizetype position() const { return _consumed + _position; }
    /// What is left in memory; over a stream, what is left of the piece pulled so far (see `atEnd`).
    qsizetype remaining() const { return _bytes.size() - _position; }
    /// Whether it reads a stream, whose bytes are let go once read.
    bool isStream() const { return bool(_source); }
    /// A copy of bytes read before, from their position; in memory only.
    QByteArray copyAt(qsizetype at, qsizetype count) const;
    /// Whether nothing at all is left; over a stream this pulls the next piece.
    bool atEnd();
    /// Passes over `count` bytes; over a stream they are pulled and let go a piece at a time.
    void skip(qsizetype count);
    /// A source of the next `count` bytes, taken from this reader a piece at a time, for a reader of a part that lies
    /// inside this one. This reader must outlive it and is not read otherwise meanwhile; it throws `FormatError` when
    /// the bytes end before `count`.
    Source portion(qsizetype count);
    /// Reads on through what is left, holding a piece at a time. Throws `SizeError` when more than `most` bytes were
    /// left: what follows a record of ours is at most a little padding, never a stream that goes on and on.
    void skipRest(qsizetype most);

private:
    const char* take(qsizetype count);
    /// Pulls until `count` bytes are held from the current position, or the stream ends.
    void pull(qsizetype count);

    QByteArray _bytes;
    qsizetype _position = 0;
    Source _source;
    /// Bytes of the stream that were read and let go.
    qsizetype _consumed = 0;
};

} // namespace lm::codec
