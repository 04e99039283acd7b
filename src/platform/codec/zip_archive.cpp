/*
 * Reads ZIP archives held in memory through libzip, and packs new ones. Opening one compares the
 * sizes its entries claim with the budget, then walks the raw records to see that no two entries
 * overlap. Reads then draw on that one budget, which changes even through const methods. Packing
 * lets libzip write into a memory source and reads the result back from it. Damage and excess size
 * are reported as different exceptions.
 */
#include "platform/codec/zip_archive.h"

#include <QScopeGuard>
#include <QtEndian>
#include <zip.h>

namespace lm::codec {
namespace {

[[noreturn]] void fail(const QString& reason) {
    throw FormatError("ZIP: " + reason);
}

[[noreturn]] void failLarge(const QString& reason) {
    throw SizeError("ZIP: " + reason);
}

// The records' signatures and the places of the fields read from them.
constexpr std::uint32_t LocalSignature = 0x04034b50, DirectorySignature = 0x02014b50, EndSignature = 0x06054b50;
// The fixed part of each record; names, extra fields and comments of varying length follow it.
constexpr qsizetype LocalSize = 30, DirectoryRecordSize = 46, EndSize = 22;

/// The caller holds a reference of its own on the source, whether or not it opens.
zip_t* open(zip_source_t* source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    // Runs on the throwing path too, after the message has been copied out of `error`.
    const auto cleanUp = qScopeGuard([&] { zip_error_fini(&error); });
    zip_t* archive = zip_open_from_source(source, flags, &error);
    if (!archive)
        fail(zip_error_strerror(&error));
    // On success the archive takes over one reference, on failure none. Adding one here leaves the
    // caller's own to be freed in both cases.
    zip_source_keep(source);
    return archive;
}

// The source points into `bytes` without copying or owning them, so they must outlive every use of
// it. `_bytes` is declared before `_archive` for this reason: it is destroyed after it.
Ref<zip_source_t> sourceOver(const QByteArray& bytes) {
    return {zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, nullptr),
            zip_source_free};
}

/// Reads until the end, which is when the library compares checksums.
template <class Read>
std::optional<QByteArray> readAll(qsizetype limit, Read read) {
    QByteArray content("");
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (const zip_int64_t count = read(chunk.data(), static_cast<zip_uint64_t>(chunk.size()))) {
        // Content beyond the limit is refused, not cut off. With a limit of 100,000, a first chunk
        // of 65,536 leaves 34,464, and a chunk larger than that ends the read.
        if (count < 0 || count > limit - content.size())
            return std::nullopt;
        content.append(chunk.constData(), count);
    }
    return content;
}

} // namespace

ZipArchive::ZipArchive(QByteArray bytes, qsizetype budget) : _bytes(std::move(bytes)), _budget(budget) {
    if (_bytes.isEmpty())
        fail("there is no data");
    _archive = {open(sourceOver(_bytes).get(), ZIP_RDONLY | ZIP_CHECKCONS), zip_discard};

    const auto count = static_cast<std::size_t>(zip_get_num_entries(_archive.get(), 0));
    qsizetype claimed = 0;
    for (std::size_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(_archive.get(), index, 0, &stat) != 0 || !std::in_range<qsizetype>(stat.size))
            fail("the directory is damaged");
        const auto size = static_cast<qsizetype>(stat.size);
        // Subtracting keeps the sum from overflowing: with a budget of 100, entries of 60 and 50
        // fail at the second, as 50 > 40. Nothing is spent yet; `read` does that.
        if (size > budget - claimed)
            failLarge("the entries expand to more than the archive may hold");
        claimed += size;
        _entries.push_back({stat.name, size, QDateTime::fromSecsSinceEpoch(stat.mtime), index});
    }
    // Comes last because it compares the records with the finished `_entries`.
    checkApart();
}

void ZipArchive::checkApart() const {
    // The library reads the directory but does not say where each entry's bytes lie: its records do.
    const char* const bytes = _bytes.constData();
    const qsizetype size = _bytes.size();
    // Written as a subtraction so that a large offset and length cannot overflow; an offset past
    // the end leaves a negative rest and fails.
    const auto has = [size](qsizetype at, qsizetype length) { return at >= 0 && length <= size - at; };
    const auto u16 = [bytes](qsizetype at) { return qsizetype(qFromLittleEndian<std::uint16_t>(bytes + at)); };
    const auto u32 = [bytes](qsizetype at) { return qFromLittleEndian<std::uint32_t>(bytes + at); };

    // The end record may be followed by a comment of up to 65,535 bytes, so the search goes
    // backwards from the last place where it fits. Without a comment, an archive of 1,000 bytes
    // has it at 978.
    qsizetype end = size - EndSize;
    while (end >= 0 && end >= size - EndSize - 0xFFFF && u32(end) != EndSignature)
        --end;
    if (end < 0 || u32(end) != EndSignature)
        fail("the directory is damaged");
    // A larger form of the records is for archives beyond 4 GiB or 65,535 entries, which no reader here takes.
    if (u16(end + 10) == 0xFFFF || u32(end + 16) == 0xFFFF'FFFF)
        failLarge("the archive is larger than the program reads");
    // The library and this walk must agree on the number of entries, or the spans below would not
    // describe `_entries`.
    if (std::size_t(u16(end + 10)) != _entries.size())
        fail("the directory is damaged");

    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype record = u32(end + 16);
    for (std::size_t index = 0; index < _entries.size(); ++index) {
        if (!has(record, DirectoryRecordSize) || u32(record) != DirectorySignature)
            fail("the directory is damaged");
        const std::uint32_t compressed = u32(record + 20), local = u32(record + 42);
        if (compressed == 0xFFFF'FFFF || local == 0xFFFF'FFFF)
            failLarge("the archive is larger than the program reads");
        if (!has(local, LocalSize) || u32(local) != LocalSignature)
            fail("the directory is damaged");
        // The lengths of name and extra field come from the local header, whose extra field may
        // differ from the directory's. A header at 0 with a name of 5, no extra field and 10
        // compressed bytes has its data at 35 and spans 0 to 45.
        const qsizetype data = qsizetype(local) + LocalSize + u16(local + 26) + u16(local + 28);
        if (!has(data, compressed))
            fail("the directory is damaged");
        spans.emplace_back(local, data + compressed);
        record += DirectoryRecordSize + u16(record + 28) + u16(record + 30) + u16(record + 32);
    }
    // Once sorted by start, comparing neighbours is enough. After a span that ends at 45, one
    // starting at 45 passes and one at 44 fails.
    std::ranges::sort(spans);
    for (std::size_t index = 1; index < spans.size(); ++index)
        if (spans[index].first < spans[index - 1].second)
            fail("two entries share their bytes");
}

const ZipEntry* ZipArchive::find(const QString& name) const {
    // When names repeat, the first entry wins. The pointer leads into `_entries`.
    const auto found = std::ranges::find(_entries, name, &ZipEntry::name);
    return found == _entries.end() ? nullptr : &*found;
}

void ZipArchive::spend(qsizetype bytes) const {
    // A negative amount is refused because subtracting it would enlarge the budget.
    if (bytes < 0 || bytes > _budget)
        failLarge("the archive takes more memory than its reader allows");
    _budget -= bytes;
}

QByteArray ZipArchive::read(const ZipEntry& entry, qsizetype limit) const {
    if (entry.size > limit)
        failLarge('"' + entry.name + "\" expands beyond the limit");
    // Spent after the limit check but before reading: an entry over its limit costs nothing, a
    // damaged one costs its size. `entry` must come from this archive, since its index is what
    // libzip opens.
    spend(entry.size);
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(_archive.get(), entry.index, 0),
                                                                  zip_fclose);
    // The claimed size is also the limit, so an entry that expands further is stopped; the
    // comparison below catches one that falls short.
    const auto content = file ? readAll(entry.size, std::bind_front(zip_fread, file.get())) : std::nullopt;
    if (!content || content->size() != entry.size)
        fail('"' + entry.name + "\" is damaged");
    return *content;
}

QByteArray ZipArchive::read(const QString& name) const {
    if (const auto* entry = find(name))
        return read(*entry);
    fail("there is no entry \"" + name + '"');
}

QByteArray ZipArchive::pack(const std::vector<std::pair<QString, QByteArray>>& files) {
    // The library writes nothing for an archive without entries; that one is its end record alone.
    if (files.empty())
        return QByteArray("PK\5\6").leftJustified(22, '\0');
    qsizetype total = 0;
    for (const auto& file : files)
        if ((total += file.second.size()) > MaxExpandedSize)
            failLarge("the contents are more than an archive may hold");

    // Holding a reference here keeps the written bytes readable after the archive is closed.
    const auto target = sourceOver({});
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(open(target.get(), ZIP_TRUNCATE), zip_discard);
    for (const auto& [name, content] : files) {
        const auto source = sourceOver(content);
        if (zip_file_add(archive.get(), name.toUtf8(), source.get(), ZIP_FL_ENC_UTF_8) < 0)
            fail(zip_strerror(archive.get()));
        // The archive has taken over one reference, and `source` will free its own. The content
        // itself is read only on closing, so `files` must stay unchanged until then.
        zip_source_keep(source.get());
    }
    if (zip_close(archive.get()) != 0)
        fail(zip_strerror(archive.get()));
    // A successful close has freed the archive, and discarding it again would free it twice. After
    // a failed close it still exists, and the pointer discards it.
    std::ignore = archive.release();

    zip_source_open(target.get());
    const auto bytes = readAll(MaxExpandedSize, std::bind_front(zip_source_read, target.get()));
    if (!bytes)
        fail("the archive is too large");
    return *bytes;
}

} // namespace lm::codec
