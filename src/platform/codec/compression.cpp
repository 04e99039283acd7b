/*
 * Turns bytes into zlib, raw deflate or LZMA streams and back. Compression passes a list of pieces
 * through `compressAny` to `runZlib` or `compressLzma`, which set up the library's stream, leave a
 * guard to free it, and give `pump` a step that codes one chunk. Zlib and deflate data expand
 * through the same loop as a single piece, while LZMA data has a loop of its own around
 * `LzmaDecoder`. Output is held to the limit before each chunk is appended.
 */
#include "platform/codec/compression.h"

#include "platform/codec/lzma_decoder.h"

#include <QScopeGuard>
#include <lzma.h>
#define ZLIB_CONST
#include <zlib.h>

namespace lm::codec {
namespace {

enum class Direction { Compress, Expand };
enum class Progress { Continuing, Finished, Failed };
using Heard = std::function<void(double)>;

/// The setting that streams were written with before, whose dictionary of 8 MiB is the largest that one of ours names.
lzma_options_lzma ownLzmaOptions() {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    return options;
}

/// The setting that streams are written with, whose dictionary is 256 KiB: over the largest take, ten times as fast as
/// the default one, for a file some 5 % larger. The stream keeps its form, so the same reader opens both.
lzma_options_lzma writtenLzmaOptions() {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 0);
    return options;
}

/// Runs a zlib or LZMA stream, whose buffer members have the same names, over the pieces in turn, as one input.
/// `step(last)` codes what the stream holds; it finishes the stream only once it is given the last piece.
template <class Stream, class Step>
QByteArray pump(Stream& stream, std::span<const QByteArrayView> pieces, qsizetype limit, const Heard& heard,
                Step step) {
    qsizetype total = 0;
    for (const QByteArrayView piece : pieces) {
        // Every piece is checked before the first is coded, as zlib counts its input in an
        // `unsigned`; the cast to `avail_in` below relies on it.
        if (!std::in_range<unsigned>(piece.size()))
            throw SizeError("Compression: the data is too large");
        total += piece.size();
    }
    QByteArray output("");
    std::vector<std::uint8_t> chunk(64 * 1024);
    qsizetype before = 0;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const bool last = index + 1 == pieces.size();
        stream.next_in = reinterpret_cast<const std::uint8_t*>(pieces[index].data());
        stream.avail_in = static_cast<unsigned>(pieces[index].size());
        // The last piece runs until the stream reports its end, even with no input left, because
        // the coder may still hold output. Earlier ones run only until they are consumed, so an
        // empty one is passed over: zlib may answer a call that can make no progress with an
        // error.
        for (auto progress = Progress::Continuing; last ? progress != Progress::Finished : stream.avail_in > 0;) {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<unsigned>(chunk.size());
            progress = step(last);
            if (progress == Progress::Failed)
                throw FormatError("Compression: the data is damaged or incomplete");
            const auto produced = stream.next_out - chunk.data();
            // Subtracting avoids the overflow that a sum could meet when the limit is the largest
            // `qsizetype`. With a limit of 100000, a first chunk of 65536 leaves 34464, and a
            // second of 40000 throws.
            if (produced > limit - output.size())
                throw SizeError("Compression: the data expands beyond the limit");
            output.append(reinterpret_cast<const char*>(chunk.data()), produced);
            // With pieces of 100 and 300 bytes and 240 of the second still unread, the share is
            // (100 + 300 - 240) / 400 = 0.4. Input that is empty in all reports nothing, which
            // avoids a division by zero.
            if (heard && total > 0)
                heard(double(before + pieces[index].size() - stream.avail_in) / double(total));
        }
        before += pieces[index].size();
    }
    return output;
}

QByteArray runZlib(std::span<const QByteArrayView> input, Compression method, Direction direction, qsizetype limit,
                   const Heard& progress) {
    const bool expands = direction == Direction::Expand;
    // Negative window bits tell zlib to write or expect bare deflate data.
    const int windowBits = method == Compression::Zlib ? MAX_WBITS : -MAX_WBITS;
    z_stream stream{};
    if ((expands ? inflateInit2(&stream, windowBits)
                 : deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY)) != Z_OK)
        throw std::bad_alloc();
    const auto cleanUp = qScopeGuard([&] { expands ? inflateEnd(&stream) : deflateEnd(&stream); });
    return pump(stream, input, limit, progress, [&](bool last) {
        const int status = expands ? inflate(&stream, Z_NO_FLUSH) : deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        // Truncated input ends as failed too: `inflate`, with room for output but nothing left to
        // read, returns `Z_BUF_ERROR`.
        return status == Z_OK ? Progress::Continuing : status == Z_STREAM_END ? Progress::Finished : Progress::Failed;
    });
}

QByteArray compressLzma(std::span<const QByteArrayView> input, const Heard& progress) {
    const lzma_options_lzma options = writtenLzmaOptions();
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        throw std::bad_alloc();
    const auto cleanUp = qScopeGuard([&] { lzma_end(&stream); });
    return pump(stream, input, std::numeric_limits<qsizetype>::max(), progress, [&](bool last) {
        switch (lzma_code(&stream, last ? LZMA_FINISH : LZMA_RUN)) {
        case LZMA_OK: return Progress::Continuing;
        case LZMA_STREAM_END: return Progress::Finished;
        default: return Progress::Failed;
        }
    });
}

QByteArray expandLzma(QByteArrayView input, qsizetype limit) {
    LzmaDecoder decoder(input, limit);
    QByteArray output("");
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (!decoder.finished()) {
        const qsizetype made = decoder.decode(chunk.data(), qsizetype(chunk.size()));
        if (made > limit - output.size())
            throw SizeError("Compression: the data expands beyond the limit");
        output.append(reinterpret_cast<const char*>(chunk.data()), made);
    }
    return output;
}

QByteArray compressAny(std::span<const QByteArrayView> pieces, Compression method, const Heard& progress) {
    return method == Compression::Lzma
               ? compressLzma(pieces, progress)
               : runZlib(pieces, method, Direction::Compress, std::numeric_limits<qsizetype>::max(), progress);
}

} // namespace

QByteArray compress(const QByteArray& bytes, Compression method, const std::function<void(double)>& progress) {
    const QByteArrayView whole(bytes);
    return compressAny({&whole, 1}, method, progress);
}

QByteArray compressJoined(std::span<const QByteArrayView> pieces, Compression method,
                          const std::function<void(double)>& progress) {
    // `pump` finishes the stream on its last piece, so it needs at least one. For an empty list a
    // single empty piece stands in; otherwise the result would be no stream at all.
    const QByteArrayView none;
    return compressAny(pieces.empty() ? std::span(&none, 1) : pieces, method, progress);
}

QByteArray decompress(const QByteArray& bytes, Compression method, qsizetype limit) {
    if (method == Compression::Lzma)
        return expandLzma(bytes, limit);
    const QByteArrayView whole(bytes);
    return runZlib({&whole, 1}, method, Direction::Expand, limit, {});
}

std::uint32_t lzmaLargestDictionary(qsizetype limit) {
    // The largest dictionary that any standard setting of the format uses.
    constexpr qsizetype LargestStandardDictionary = 64 * 1024 * 1024;
    // Clamping first makes the limit fit 32 bits. A limit of 1 MiB gives 8 MiB, 20 MiB gives 20
    // MiB, and 1 GiB gives 64 MiB.
    return std::max<std::uint32_t>(ownLzmaOptions().dict_size,
                                   std::uint32_t(std::clamp<qsizetype>(limit, 0, LargestStandardDictionary)));
}

} // namespace lm::codec
