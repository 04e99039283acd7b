#include "platform/codec/compression.h"
#include "platform/codec/stream_decompressor.h"
#include "support/heap_peak.h"

#include <lzma.h>
#include <random>

namespace lm::codec {
namespace {

using test::heapCounted;
using test::heapPeakOf;

constexpr qsizetype KiB = 1024, MiB = 1024 * KiB;

/// `bytes` as the format's default setting writes them, but with a window of `dictionary` bytes.
QByteArray compressedWithWindow(const QByteArray& bytes, std::uint32_t dictionary) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    options.dict_size = dictionary;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        throw std::bad_alloc();
    QByteArray packed(bytes.size() + bytes.size() / 2 + 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    stream.avail_in = std::size_t(bytes.size());
    stream.next_out = reinterpret_cast<std::uint8_t*>(packed.data());
    stream.avail_out = std::size_t(packed.size());
    const lzma_ret status = lzma_code(&stream, LZMA_FINISH);
    packed.truncate(qsizetype(stream.total_out));
    lzma_end(&stream);
    EXPECT_EQ(status, LZMA_STREAM_END);
    return packed;
}

/// A block of noise, `between` bytes that hold none of it, and the block again: the only way to write the second
/// block short is a match that reaches back across all of the rest.
QByteArray repeatAcross(qsizetype between) {
    std::mt19937 noise(7);
    QByteArray block(256 * KiB, Qt::Uninitialized);
    for (char& byte : block)
        byte = char(noise());
    QByteArray bytes = block;
    for (qsizetype index = 0; index < between; ++index)
        bytes += char(index / 4096 % 64);
    return bytes + block;
}

/// Our own stream of `bytes`, whose header names `dictionary` in place of its own, and states its length if asked.
QByteArray naming(const QByteArray& bytes, std::uint32_t dictionary, bool statesLength = false) {
    QByteArray packed = compress(bytes, Compression::Lzma);
    qToLittleEndian(dictionary, packed.data() + 1);
    if (statesLength)
        qToLittleEndian(std::uint64_t(bytes.size()), packed.data() + 5);
    return packed;
}

QByteArray readInPieces(StreamDecompressor& stream) {
    constexpr std::array<qsizetype, 3> Pieces{1, 4095, 64 * KiB + 3};
    QByteArray whole;
    for (int turn = 0; !stream.finished(); ++turn)
        if (stream.read(whole, Pieces[turn % 3]) == 0)
            break; // stopped short of the end: the comparison shows what is missing
    return whole;
}

// The header names the dictionary that the stream was written with, 64 MiB at most under a large limit; yet no
// match reaches further back than the output so far, so what a stream costs follows what it gives, and a stream that
// does use a large window still comes out whole, through either reader.
TEST(LzmaDictionary, GrowsWithTheOutputAndStillServesMatchesFromFarBack) {
    QByteArray varied;
    for (qsizetype index = 0; index < 600 * KiB; ++index)
        varied += char((index * 7919) % 251 ^ index / 1000);
    struct Case {
        const char* what;
        QByteArray text;
        QByteArray bytes;
    };
    const QByteArray words = "a few words, and a few words more";
    const QByteArray older = repeatAcross(5 * MiB), larger = repeatAcross(18 * MiB);
    const std::vector<Case> cases{
        {"a few words naming 64 MiB", words, naming(words, 64 * MiB)},
        {"600 KiB naming 64 MiB", varied, naming(varied, 64 * MiB)},
        {"600 KiB naming 64 MiB, stating its length", varied, naming(varied, 64 * MiB, true)},
        {"the older setting's 8 MiB, a match 5 MiB back", older, compressedWithWindow(older, 8 * MiB)},
        {"a window of 64 MiB, a match 18 MiB back", larger, compressedWithWindow(larger, 64 * MiB)},
    };
    for (const auto& [what, text, bytes] : cases) {
        SCOPED_TRACE(what);
        // The output, old and new while it grows, a dictionary up to four times the output, and the decoder's state.
        const std::int64_t bound = 3 * text.size() + 4 * std::max(text.size(), 256 * KiB) + MiB;
        QByteArray whole;
        const std::int64_t wholePeak = heapPeakOf([&] { whole = decompress(bytes, Compression::Lzma); });
        EXPECT_TRUE(whole == text);
        QByteArray pieces;
        const std::int64_t streamPeak = heapPeakOf([&] {
            StreamDecompressor stream(bytes, Compression::Lzma);
            pieces = readInPieces(stream);
        });
        EXPECT_TRUE(pieces == text);
        if (heapCounted()) {
            EXPECT_LE(wholePeak, bound);
            EXPECT_LE(streamPeak, bound);
        }

        const QByteArray cut = bytes.left(bytes.size() * 2 / 3);
        EXPECT_THROW(decompress(cut, Compression::Lzma), FormatError);
        StreamDecompressor stream(cut, Compression::Lzma);
        EXPECT_THROW(readInPieces(stream), FormatError);
    }
}

} // namespace
} // namespace lm::codec
