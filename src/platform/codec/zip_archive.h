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
///
/// What its entries expand to counts against one budget for the whole archive, which its reader sets from what it
/// needs: an archive whose entries claim more is refused when it opens, and every read of an entry, a second one of
/// the same entry too, spends its size. Entries may not share their bytes, so no small archive hands out one large
/// entry under many names.
class ZipArchive {
public:
    /// Throws `SizeError` when the entries together claim more than `budget`.
    explicit ZipArchive(QByteArray bytes, qsizetype budget = MaxExpandedSize);

    /// In the archive's order.
    const std::vector<ZipEntry>& entries() const { return _entries; }
    const ZipEntry* find(const QString& name) const;

    /// The entry's content, checked against its checksum. Throws `SizeError` when it is larger than `limit` or than
    /// what is left of the budget.
    QByteArray read(const ZipEntry& entry, qsizetype limit = MaxExpandedSize) const;
    QByteArray read(const QString& name) const;
    /// What is left of the budget.
    qsizetype budget() const { return _budget; }
    /// Spends `bytes` of the budget on what the reader makes of the entries, such as the values of a text that it
    /// parses; throws `SizeError`, spending nothing, when not that much is left.
    void spend(qsizetype bytes) const;

    /// Packs names and contents into an archive. A name that ends in "/" is a folder. Throws `SizeError` when the
    /// contents together are more than a reader takes by default.
    static QByteArray pack(const std::vector<std::pair<QString, QByteArray>>& files);

private:
    /// Throws unless every entry's bytes, from its local header to the end of its data, lie apart from all others'.
    void checkApart() const;

    QByteArray _bytes;
    Ref<zip> _archive;
    std::vector<ZipEntry> _entries;
    mutable qsizetype _budget;
};

} // namespace lm::codec
