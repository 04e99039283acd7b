#pragma once

#include "platform/codec/byte_stream.h"

#include <lzma.h>

#include <vector>

namespace lm::codec {

/// Decodes an LZMA stream in the "alone" container, held whole in memory, for `decompress` and `StreamDecompressor`.
///
/// The header names the dictionary that the stream was written with, which the library would take before a byte comes
/// out. No match reaches further back than the output so far, though, so the decoder starts with a small dictionary
/// (256 KiB, what our own streams name, or less when the header states a shorter output) and, each time its output
/// fills the one it has while the stream may need more, decodes again from the input's start with one four times as
/// large and passes over what it has already given. It never holds a dictionary larger than the first or than four
/// times its output, and what it decodes again comes to less than four thirds of its output.
///
/// The caller keeps the input alive and counts the output against its own limit.
class LzmaDecoder {
public:
    /// A stream that names a larger dictionary than `lzmaLargestDictionary(limit)` is refused at the first `decode`.
    LzmaDecoder(QByteArrayView input, qsizetype limit);
    ~LzmaDecoder();
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;

    /// Writes up to `room` bytes at `out` and answers how many; none only once the stream has ended (or for no room).
    /// Throws `FormatError` for a damaged or truncated stream, `SizeError` for one whose dictionary is refused.
    qsizetype decode(std::uint8_t* out, qsizetype room);
    /// True once the stream has ended; bytes after its end are ignored.
    bool finished() const { return _ended; }
    /// How much of the input has been used, from 0 to 1; it does not go back when the decoder starts again.
    double progress() const;

private:
    /// Makes a fresh library decoder whose copy of the header names `dictionary`.
    void start(std::uint32_t dictionary);
    /// One call of the library into at most `room` bytes at `out`; answers what it made.
    qsizetype step(std::uint8_t* out, qsizetype room);
    /// True while the stream may need a larger dictionary than this pass has.
    bool mayGrow() const;

    static constexpr qsizetype HeaderSize = 13;

    QByteArrayView _input;
    std::uint64_t _memoryLimit;
    /// The largest dictionary that the stream may need: what the header names, or the output it states if less.
    std::uint32_t _ceiling = 0;
    std::uint32_t _dictionary = 0;
    std::uint8_t _header[HeaderSize] = {};
    bool _started = false;
    bool _inHeader = false;
    bool _ended = false;
    lzma_stream _stream = LZMA_STREAM_INIT;
    /// What this pass has made, and what the caller has been given over all passes.
    std::uint64_t _made = 0;
    std::uint64_t _given = 0;
    std::uint64_t _furthestIn = 0;
    /// Where a pass that starts again puts the output that the caller has had already.
    std::vector<std::uint8_t> _passedOver;
};

} // namespace lm::codec
