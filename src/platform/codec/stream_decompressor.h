#pragma once

#include "platform/codec/compression.h"

#include <memory>
#include <vector>

namespace lm::codec {

/// Decompresses a zlib or LZMA stream a piece at a time, so that a reader can work through a large stream
/// without holding all of it. The output as a whole may not grow beyond the limit.
///
/// Its input is bytes in memory or, for zlib and deflate, the output of another decompressor, for data compressed
/// twice: then neither layer is ever held whole.
class StreamDecompressor {
public:
    StreamDecompressor(QByteArray input, Compression method, qsizetype limit = MaxExpandedSize);
    /// Reads its input from `input`, which must outlive it. Zlib and deflate only: an LZMA decoder may read its input
    /// again from the start as its dictionary grows, so LZMA is refused with `std::invalid_argument`.
    StreamDecompressor(StreamDecompressor& input, Compression method, qsizetype limit = MaxExpandedSize);
    ~StreamDecompressor();
    StreamDecompressor(const StreamDecompressor&) = delete;
    StreamDecompressor& operator=(const StreamDecompressor&) = delete;

    /// Appends up to `count` bytes to `into` and answers how many; fewer only at the end of the stream. Throws
    /// `FormatError` for a damaged stream, and `SizeError` for output beyond the limit and for an LZMA stream whose
    /// dictionary the limit does not allow (see `lzmaLargestDictionary`). Memory grows with the output, not with
    /// the count asked for.
    qsizetype read(QByteArray& into, qsizetype count);
    /// True once the stream has ended; bytes after its end are ignored.
    bool finished() const { return _finished; }
    /// A source for a `ByteReader` that reads this stream.
    ByteReader::Source source();
    /// How much of the input has been used, from 0 to 1.
    double progress() const;

private:
    void start(Compression method, qsizetype limit);
    /// Moves the next piece of a chained input in once the last one is used up.
    void refill();

    struct State;
    std::unique_ptr<State> _state;
    bool _finished = false;
};

/// One layer of compression that bytes went through, and how far it may expand.
struct Layer {
    Compression method;
    qsizetype limit = MaxExpandedSize;
};

/// The decompressors that `input` expands through, one for each of `layers` (outermost first), each reading the one
/// before: the last gives what they all expand to, a piece at a time.
std::vector<std::unique_ptr<StreamDecompressor>> expandingThrough(const QByteArray& input,
                                                                  const std::vector<Layer>& layers);

/// A part of what compressed bytes expand to, left in them and expanded again whenever it is read, so that a large
/// part costs its compressed bytes (implicitly shared) while it waits, and a piece at a time while it is read.
struct ExpandedPart {
    /// The compressed bytes, and the layers that they expand through, outermost first.
    QByteArray input;
    std::vector<Layer> layers;
    /// Where the part begins in what the innermost layer gives, and how many bytes it has.
    qsizetype at = 0;
    qsizetype length = 0;

    /// A source of the part's bytes, which expands the layers again from the start and passes over what lies before
    /// the part, a piece at a time, before it is returned (`ByteReader::skip`, `ByteReader::portion`). Making it and
    /// reading it throw as the layers do (`StreamDecompressor::read`), and `FormatError` when they end before the part
    /// does.
    ByteReader::Source source() const;
    /// The part in one piece.
    QByteArray bytes() const;
};

} // namespace lm::codec
