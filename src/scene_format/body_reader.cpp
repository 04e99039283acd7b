/*
 * Hands out the body of a scene file piece by piece, either cut straight from the file or drawn
 * from a decompressor, with `_position` used only in the first case.
 */
#include "scene_format/body_reader.h"

#include "scene_format/file_format.h"
#include "scene_format/settings.h"

namespace lm::scene::awd {

BodyReader::BodyReader(QByteArray file) : _file(std::move(file)), _position(HEADER_SIZE) {
    // Byte 7 follows the magic (3), the version (2) and the flags (2). Files compressed block by
    // block have no code here and are read as they are.
    const auto compression = _file.size() < HEADER_SIZE ? UNCOMPRESSED : std::uint8_t(_file[7]);
    if (compression == DEFLATE || compression == LZMA)
        _stream.emplace(_file.mid(HEADER_SIZE),
                        compression == LZMA ? codec::Compression::Lzma : codec::Compression::Zlib,
                        qsizetype(sceneFormatSettings->maxSceneMemory));
}

std::pair<QByteArray, qsizetype> BodyReader::next(qsizetype count, bool keep) {
    QByteArray bytes;
    qsizetype taken = 0;
    if (!_stream) {
        taken = std::clamp<qsizetype>(count, 0, _file.size() - _position);
        if (keep)
            bytes = _file.mid(_position, taken);
        _position += taken;
    }
    while (_stream && taken < count) {
        // Reading at most 1 MiB at a time bounds what a skipped block occupies.
        const qsizetype read = _stream->read(bytes, std::min<qsizetype>(count - taken, 1 << 20));
        if (read == 0)
            break;
        taken += read;
        if (!keep)
            bytes.clear();
    }
    return {bytes, taken};
}

} // namespace lm::scene::awd
