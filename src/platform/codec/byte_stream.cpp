/*
 * Builds byte sequences that can keep large arrays beside the plain bytes, and reads bytes back
 * from memory or a stream. A writer notes each held array with the length of its plain bytes at
 * that moment; joining and viewing walk these places in order. A reader keeps a window of bytes,
 * which `take` hands out and `pull` refills from the source. What leaves the window is added to
 * `_consumed`, so positions keep counting from the start of the stream.
 */
#include "platform/codec/byte_stream.h"

namespace lm::codec {
namespace {

/// How much a reader over a stream asks for at a time.
constexpr qsizetype Piece = 64 * 1024;
/// A slice at least this large and at least half of what holds it shares its memory instead of being copied: a
/// record that is mostly one byte array (a module's state) would otherwise be held twice while it is read.
constexpr qsizetype SharedSlice = 1024 * 1024;

QByteArray sliceOf(const QByteArray& whole, qsizetype at, qsizetype count) {
    auto& source = const_cast<QByteArray&>(whole).data_ptr();
    // Of a 3 MiB whole, a 1 MiB slice is copied, being less than half, and a 2 MiB one is shared.
    // Without a header `d` there is no reference count to share, so the bytes are copied.
    if (count < SharedSlice || count < whole.size() / 2 || !source.d)
        return {whole.constData() + at, count};
    // The data pointer built next takes over a reference without adding one, so the count must be
    // raised first.
    source.d->ref();
    return QByteArray(QByteArray::DataPointer(source.d, source.ptr + at, count));
}

} // namespace

qsizetype SplicedBytes::size() const {
    qsizetype size = plain.size();
    for (const auto& piece : pieces)
        size += piece.second.size();
    return size;
}

QByteArray SplicedBytes::joined() const {
    if (pieces.empty())
        return plain;
    QByteArray whole(size(), Qt::Uninitialized);
    char* target = whole.data();
    qsizetype from = 0;
    // With plain "abcd" and the pieces (1, "X") and (1, "YZ") this gives "aXYZbcd": the second
    // piece finds no plain bytes left to copy before it.
    for (const auto& [at, piece] : pieces) {
        target = std::copy(plain.constData() + from, plain.constData() + at, target);
        target = std::copy(piece.constData(), piece.constData() + piece.size(), target);
        from = at;
    }
    std::copy(plain.constData() + from, plain.constData() + plain.size(), target);
    return whole;
}

std::vector<QByteArrayView> SplicedBytes::views() const {
    std::vector<QByteArrayView> views;
    qsizetype from = 0;
    for (const auto& [at, piece] : pieces) {
        // Empty when two pieces share a place, so n pieces always give 2n + 1 views.
        views.emplace_back(plain.constData() + from, at - from);
        views.emplace_back(piece);
        from = at;
    }
    views.emplace_back(plain.constData() + from, plain.size() - from);
    return views;
}

void ByteWriter::writeArray(const QByteArray& bytes) {
    if (!holdsLargeArrays || bytes.size() < HeldArray)
        return writeBytes(bytes);
    // The place counts plain bytes only; `_held` carries the rest for `size`.
    _pieces.emplace_back(_bytes.size(), bytes);
    _held += bytes.size();
}

void ByteWriter::writeSpliced(const SplicedBytes& bytes) {
    qsizetype from = 0;
    for (const auto& [at, piece] : bytes.pieces) {
        writeBytes(QByteArrayView(bytes.plain).sliced(from, at - from));
        writeArray(piece);
        from = at;
    }
    writeBytes(QByteArrayView(bytes.plain).sliced(from));
}

const QByteArray& ByteWriter::bytes() const {
    if (!_pieces.empty())
        throw Error("ByteWriter: the bytes hold arrays apart, and are taken whole only when joined");
    return _bytes;
}

void ByteWriter::writeText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Checked before the length is written, so a text that is refused leaves nothing behind.
    if (!std::in_range<std::uint16_t>(utf8.size()))
        throw FormatError("ByteWriter: the text is longer than 65535 bytes");
    write<std::uint16_t>(static_cast<std::uint16_t>(utf8.size()));
    writeBytes(utf8);
}

QString ByteReader::readText() {
    const qsizetype length = read<std::uint16_t>();
    return QString::fromUtf8(take(length), length);
}

QByteArray ByteReader::readBytes(qsizetype count) {
    if (count < 0)
        throw FormatError("ByteReader: the data ends too early");
    if (!_source || count <= remaining()) {
        const char* start = take(count);
        return sliceOf(_bytes, start - _bytes.constData(), count);
    }
    // Straight from the stream into the result, which grows only as the bytes really come.
    QByteArray bytes = _bytes.sliced(_position);
    const qsizetype held = bytes.size();
    // The whole window counts as consumed here, its unread tail having moved into the result. With
    // 30 bytes held of 100 wanted, the last step adds the other 70.
    _consumed += _bytes.size();
    _bytes.clear();
    _position = 0;
    while (bytes.size() < count)
        if (_source(bytes, std::min(count - bytes.size(), 16 * Piece)) == 0)
            throw FormatError("ByteReader: the data ends too early");
    _consumed += count - held;
    return bytes;
}

QByteArray ByteReader::copyAt(qsizetype at, qsizetype count) const {
    // Subtracting `count` from the size, rather than adding it to `at`, cannot overflow.
    if (_source || at < 0 || count < 0 || at > _bytes.size() - count)
        throw FormatError("ByteReader: nothing was read there");
    return {_bytes.constData() + at, count};
}

bool ByteReader::atEnd() {
    if (remaining() == 0 && _source)
        pull(1);
    return remaining() == 0;
}

void ByteReader::skip(qsizetype count) {
    if (count < 0)
        throw FormatError("ByteReader: the data ends too early");
    while (count > remaining() && _source) {
        count -= remaining();
        // Marks the window as read, so that `pull` drops it before fetching more.
        _position = _bytes.size();
        pull(std::min(count, Piece));
        if (remaining() == 0)
            throw FormatError("ByteReader: the data ends too early");
    }
    take(count);
}

ByteReader::Source ByteReader::portion(qsizetype count) {
    return [this, left = count](QByteArray& into, qsizetype most) mutable {
        // May answer with less than was asked, so callers loop; once `left` is 0 it answers 0,
        // which ends the part.
        const qsizetype size = std::min({left, most, Piece});
        into.append(readView(size));
        left -= size;
        return size;
    };
}

void ByteReader::skipRest(qsizetype most) {
    qsizetype left = remaining();
    _consumed += _bytes.size();
    _bytes.clear();
    _position = 0;
    // Stops at the first piece that goes past `most`, so an endless stream is not followed
    // further.
    while (_source && left <= most) {
        const qsizetype got = _source(_bytes, Piece);
        if (got == 0)
            break;
        left += got;
        _consumed += got;
        _bytes.clear();
    }
    if (left > most)
        throw SizeError("ByteReader: the data goes on far beyond its end");
}

void ByteReader::pull(qsizetype count) {
    // Dropping the read bytes moves the others, which ends the life of earlier views.
    if (_position > 0) {
        _consumed += _position;
        _bytes.remove(0, _position);
        _position = 0;
    }
    // A stream that ends early is no error here: `take` throws for it, while `atEnd` reports it.
    while (_bytes.size() < count)
        if (_source(_bytes, std::max(count - _bytes.size(), Piece)) == 0)
            return;
}

const char* ByteReader::take(qsizetype count) {
    if (count > remaining() && count >= 0 && _source)
        pull(count);
    if (count < 0 || count > remaining())
        throw FormatError("ByteReader: the data ends too early");
    return _bytes.constData() + std::exchange(_position, _position + count);
}

} // namespace lm::codec
