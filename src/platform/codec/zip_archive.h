#pragma once

#include "platform/codec/byte_stream.h"

#include <vector>

struct zip;

namespace lm::codec {

struct ZipEntry {
    /// As the archive gives it. It is outside input: check it before it becomes a path.
    QString name;
    qsizetype size = 0;
    QDateTime modified;
    std::size_t index = 0;

    bool isDirectory() const { return name.endsWith('/'); }
};

/// A ZIP archive in memory, for reading. Every failure throws `FormatError`.
class ZipArchive {
public:
    explicit ZipArchive(QByteArray bytes);

    /// In the archive's order.
    const std::vector<ZipEntry>& entries() const { return _entries; }
    const ZipEntry* find(const QString& name) const;

    /// The entry's content, checked against its checksum.
    QByteArray read(const ZipEntry& entry, qsizetype limit = MaxExpandedSize) const;
    QByteArray read(const QString& name) const;

    /// Packs names and contents into an archive. A name that ends in "/" is a folder.
    static QByteArray pack(const std::vector<std::pair<QString, QByteArray>>& files);

private:
    QByteArray _bytes;
    Ref<zip> _archive;
    std::vector<ZipEntry> _entries;
};

} // namespace lm::codec
