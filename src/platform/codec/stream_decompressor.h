#pragma once

#include "platform/codec/compression.h"

namespace lm::codec {

/// Decompresses a zlib or LZMA stream a piece at a time, so that a reader can work through a large stream
/// without holding all of it. The output as a whole may not grow beyond the limit.
class StreamDecompressor {
public:
    StreamDecompressor(QByteArray input, Compression method, qsizetype limit = MaxExpandedSize);
    ~StreamDecompressor();
    StreamDecompressor(const StreamDecompressor&) = delete;
    StreamDecompressor& operator=(const StreamDecompressor&) = delete;

    /// Appends up to `count` bytes to `into` and answers how many; fewer only at the end of the stream. Throws
    /// `FormatError` for a damaged stream and for output beyond the limit, and `SizeError` for an LZMA stream whose
    /// dictionary the limit does not allow (see `lzmaDecoderMemoryLimit`). Memory grows with the output, not with
    /// the count asked for.
    qsizetype read(QByteArray& into, qsizetype count);
    /// True once the stream has ended; bytes after its end are ignored.
    bool finished() const { return _finished; }
    /// How much of the input has been used, from 0 to 1.
    double progress() const;

private:
    struct State;
    std::unique_ptr<State> _state;
    bool _finished = false;
};

} // namespace lm::codec
