#pragma once

#include <QByteArray>
#include <QtEndian>
#include <zlib.h>

#include <stdexcept>
#include <vector>

/// ZIP archives written record by record, for the archives that no writer makes: entries that share their bytes,
/// and entries that expand a thousandfold. The program that includes this links zlib.
namespace lm::test {

/// One entry's content as it stands in the archive.
struct ZipContent {
    QByteArray stored;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    bool deflated = true;
};

/// `prefix`, then `pattern` repeated up to `size` bytes in all, then `suffix`, deflated so that hundreds of MiB cost
/// only what they compress to: each piece ends in a flush that forgets what came before, so one piece of the pattern
/// deflates to the same bytes wherever it stands, and is deflated only once.
inline ZipContent deflatedRepeat(QByteArrayView prefix, QByteArrayView pattern, qsizetype size,
                                 QByteArrayView suffix = {}) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    ZipContent content;
    content.size = std::uint32_t(size);
    const auto crcOf = [](QByteArrayView bytes) {
        return std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    };
    const auto deflated = [&](QByteArrayView bytes, int flush) {
        content.crc = std::uint32_t(crc32_combine(content.crc, crcOf(bytes), z_off_t(bytes.size())));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = uInt(bytes.size());
        QByteArray out;
        char room[1 << 16];
        do {
            stream.next_out = reinterpret_cast<Bytef*>(room);
            stream.avail_out = sizeof room;
            deflate(&stream, flush);
            out.append(room, qsizetype(sizeof room - stream.avail_out));
        } while (stream.avail_out == 0);
        return out;
    };
    content.stored = deflated(prefix, Z_FULL_FLUSH);
    const QByteArray piece =
        QByteArray(pattern.data(), pattern.size()).repeated(qMax<qsizetype>(1, (1 << 20) / pattern.size()));
    qsizetype left = size - prefix.size() - suffix.size();
    if (left >= piece.size()) {
        const QByteArray once = deflated(piece, Z_FULL_FLUSH);
        const std::uint32_t pieceCrc = crcOf(piece);
        content.stored += once;
        for (left -= piece.size(); left >= piece.size(); left -= piece.size()) {
            content.stored += once;
            content.crc = std::uint32_t(crc32_combine(content.crc, pieceCrc, z_off_t(piece.size())));
        }
    }
    content.stored += deflated(QByteArrayView(piece).first(left), Z_FULL_FLUSH);
    content.stored += deflated(suffix, Z_FINISH);
    deflateEnd(&stream);
    return content;
}

inline ZipContent storedAsIs(const QByteArray& bytes) {
    return {bytes, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()))),
            std::uint32_t(bytes.size()), false};
}

namespace zip_records {

inline void put16(QByteArray& into, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    into.append(bytes, 2);
}

inline void put32(QByteArray& into, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    into.append(bytes, 4);
}

/// The fields that an entry's local header and its directory record share, from the version needed on.
inline void putCommon(QByteArray& into, const ZipContent& content, const QByteArray& name) {
    put16(into, 20);
    put16(into, 0);
    put16(into, content.deflated ? 8 : 0);
    put32(into, 0);
    put32(into, content.crc);
    put32(into, std::uint32_t(content.stored.size()));
    put32(into, content.size);
    put16(into, std::uint16_t(name.size()));
    put16(into, 0);
}

} // namespace zip_records

/// An entry as it stands where its data lies: the local header, its name and the stored bytes.
inline QByteArray localRecord(const QByteArray& name, const ZipContent& content) {
    QByteArray record;
    zip_records::put32(record, 0x04034b50);
    zip_records::putCommon(record, content, name);
    return record + name + content.stored;
}

/// The directory's record of an entry whose local record begins at `offset`.
inline QByteArray directoryRecord(const QByteArray& name, const ZipContent& content, std::uint32_t offset) {
    QByteArray record;
    zip_records::put32(record, 0x02014b50);
    zip_records::put16(record, 20);
    zip_records::putCommon(record, content, name);
    for (int field = 0; field < 3; ++field) // comment, disk, internal attributes
        zip_records::put16(record, 0);
    zip_records::put32(record, 0);
    zip_records::put32(record, offset);
    return record + name;
}

/// The end: `count` directory records of `size` bytes that begin at `start`.
inline QByteArray endRecord(int count, qsizetype size, qsizetype start) {
    QByteArray record;
    zip_records::put32(record, 0x06054b50);
    zip_records::put32(record, 0);
    zip_records::put16(record, std::uint16_t(count));
    zip_records::put16(record, std::uint16_t(count));
    zip_records::put32(record, std::uint32_t(size));
    zip_records::put32(record, std::uint32_t(start));
    zip_records::put16(record, 0);
    return record;
}

/// The entries one after another under their names, then a directory with one record for each of `directory`: a
/// name and the entry it points at, which several may share.
inline QByteArray zipOf(const std::vector<std::pair<QByteArray, ZipContent>>& entries,
                        const std::vector<std::pair<QByteArray, int>>& directory) {
    QByteArray archive;
    std::vector<std::uint32_t> offsets;
    for (const auto& [name, content] : entries) {
        offsets.push_back(std::uint32_t(archive.size()));
        archive += localRecord(name, content);
    }
    QByteArray records;
    for (const auto& [name, index] : directory)
        records += directoryRecord(name, entries[std::size_t(index)].second, offsets[std::size_t(index)]);
    return archive + records + endRecord(int(directory.size()), records.size(), archive.size());
}

/// Each entry under its own name in one record.
inline QByteArray zipOf(const std::vector<std::pair<QByteArray, ZipContent>>& entries) {
    std::vector<std::pair<QByteArray, int>> directory;
    for (std::size_t index = 0; index < entries.size(); ++index)
        directory.emplace_back(entries[index].first, int(index));
    return zipOf(entries, directory);
}

} // namespace lm::test
