#include "platform/codec/zip_archive.h"

#include <QScopeGuard>
#include <zip.h>

namespace lm::codec {
namespace {

[[noreturn]] void fail(const QString& reason) {
    throw FormatError("ZIP: " + reason);
}

/// The caller holds a reference of its own on the source, whether or not it opens.
zip_t* open(zip_source_t* source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    const auto cleanUp = qScopeGuard([&] { zip_error_fini(&error); });
    zip_t* archive = zip_open_from_source(source, flags, &error);
    if (!archive)
        fail(zip_error_strerror(&error));
    zip_source_keep(source);
    return archive;
}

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
        if (count < 0 || count > limit - content.size())
            return std::nullopt;
        content.append(chunk.constData(), count);
    }
    return content;
}

} // namespace

ZipArchive::ZipArchive(QByteArray bytes) : _bytes(std::move(bytes)) {
    if (_bytes.isEmpty())
        fail("there is no data");
    _archive = {open(sourceOver(_bytes).get(), ZIP_RDONLY), zip_discard};

    const auto count = static_cast<std::size_t>(zip_get_num_entries(_archive.get(), 0));
    for (std::size_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(_archive.get(), index, 0, &stat) != 0 || !std::in_range<qsizetype>(stat.size))
            fail("the directory is damaged");
        _entries.push_back(
            {stat.name, static_cast<qsizetype>(stat.size), QDateTime::fromSecsSinceEpoch(stat.mtime), index});
    }
}

const ZipEntry* ZipArchive::find(const QString& name) const {
    const auto found = std::ranges::find(_entries, name, &ZipEntry::name);
    return found == _entries.end() ? nullptr : &*found;
}

QByteArray ZipArchive::read(const ZipEntry& entry, qsizetype limit) const {
    if (entry.size > limit)
        fail('"' + entry.name + "\" expands beyond the limit");
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(_archive.get(), entry.index, 0),
                                                                  zip_fclose);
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

    const auto target = sourceOver({});
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(open(target.get(), ZIP_TRUNCATE), zip_discard);
    for (const auto& [name, content] : files) {
        const auto source = sourceOver(content);
        if (zip_file_add(archive.get(), name.toUtf8(), source.get(), ZIP_FL_ENC_UTF_8) < 0)
            fail(zip_strerror(archive.get()));
        zip_source_keep(source.get());
    }
    if (zip_close(archive.get()) != 0)
        fail(zip_strerror(archive.get()));
    std::ignore = archive.release();

    zip_source_open(target.get());
    const auto bytes = readAll(MaxExpandedSize, std::bind_front(zip_source_read, target.get()));
    if (!bytes)
        fail("the archive is too large");
    return *bytes;
}

} // namespace lm::codec
