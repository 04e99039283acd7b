#include "platform/codec/stream_decompressor.h"

namespace lm::codec {
namespace {

QByteArray sample() {
    QByteArray bytes;
    for (int index = 0; index < 200000; ++index)
        bytes.append(char(index * 7 % 251));
    return bytes;
}

TEST(StreamDecompressor, GivesTheWholeStreamInPieces) {
    for (const Compression method : {Compression::Zlib, Compression::Lzma, Compression::Deflate}) {
        StreamDecompressor stream(compress(sample(), method), method);
        QByteArray whole;
        for (const qsizetype piece : {qsizetype(11), qsizetype(1), qsizetype(70000), qsizetype(1 << 20)})
            stream.read(whole, piece);
        EXPECT_EQ(whole, sample());
        EXPECT_TRUE(stream.finished());
        QByteArray more;
        EXPECT_EQ(stream.read(more, 10), 0);
    }
}

TEST(StreamDecompressor, RefusesDamageAndGrowthBeyondItsLimit) {
    for (const Compression method : {Compression::Zlib, Compression::Lzma}) {
        const QByteArray packed = compress(sample(), method);
        QByteArray into;
        StreamDecompressor limited(packed, method, 1000);
        EXPECT_THROW(limited.read(into, 2000), FormatError);
        StreamDecompressor cut(packed.left(packed.size() / 2), method);
        EXPECT_THROW(cut.read(into, sample().size()), FormatError);
    }
}

} // namespace
} // namespace lm::codec
