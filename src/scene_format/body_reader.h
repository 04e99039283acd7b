#pragma once

#include "platform/codec/stream_decompressor.h"

#include <optional>
#include <utility>

namespace lm::scene::awd {

/// Reads the body of a scene file from its first block on, inflating it as it goes when the file is compressed as a
/// whole, for a walk over its blocks by their headers alone. What the walk passes over is dropped as it comes, so a
/// walk through a large body holds one block at a time. A body that does not inflate throws `codec::FormatError`, one
/// that would inflate beyond what the scene settings allow `codec::SizeError`.
class BodyReader {
public:
    /// `file` is the whole file, header and all.
    explicit BodyReader(QByteArray file);

    /// The next `count` bytes, fewer at the end of the body, and how many of them there were; with `keep` false the
    /// bytes are only counted.
    std::pair<QByteArray, qsizetype> next(qsizetype count, bool keep);

private:
    QByteArray _file;
    std::optional<codec::StreamDecompressor> _stream;
    qsizetype _position;
};

} // namespace lm::scene::awd
