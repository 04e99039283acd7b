/*
 * Writes and reads length-prefixed byte parts; both `append` forms share one layout, so five bytes
 * of data become nine whichever is used.
 */
#include "animator/records/byte_array_helper.h"

#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

namespace lm::animator {

qsizetype ByteArrayHelper::append(QByteArray& target, const QByteArray& data) {
    codec::ByteWriter part;
    append(part, data);
    target.append(part.bytes());
    return part.bytes().size();
}

qsizetype ByteArrayHelper::append(codec::ByteWriter& target, const QByteArray& data) {
    // Checked before anything is written: a longer size would wrap in the 32-bit prefix, and a
    // reader would then take the rest of the part for the next one.
    if (!std::in_range<std::uint32_t>(data.size()))
        throw codec::FormatError("ByteArrayHelper: the part is too long");
    target.write<std::uint32_t>(static_cast<std::uint32_t>(data.size()));
    target.writeBytes(data);
    return 4 + data.size();
}

QByteArray ByteArrayHelper::retrieve(codec::ByteReader& source) {
    const auto length = source.read<std::uint32_t>();
    return source.readBytes(static_cast<qsizetype>(length));
}

QByteArray ByteArrayHelper::readFromFile(const QString& path) {
    return runtime::readFile(runtime::installationPath(path));
}

} // namespace lm::animator
