#include "platform/codec/amf3.h"
#include "platform/codec/stream_decompressor.h"
#include "support/heap.h"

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

TEST(StreamDecompressor, ARecordCompressedTwiceIsReadAsItIsInflatedAndAStreamThatIsNoneEndsAtItsFirstBytes) {
    // A record of ours far larger than its file: a large byte array that compresses to next to nothing, read whole,
    // exactly to its end, through both layers at once.
    const Value record = Value::map({{"name", "lesson"}, {"data", QByteArray(40 * 1024 * 1024, '\x55')}});
    const auto twice = [](const QByteArray& bytes) {
        return compress(compress(bytes, Compression::Deflate), Compression::Zlib);
    };
    const QByteArray file = twice(encodeAmf3(record));
    EXPECT_LT(file.size(), 64 * 1024);
    for (const qsizetype limit : {qsizetype(40 * 1024 * 1024 + 64), MaxExpandedSize}) {
        StreamDecompressor outer(file, Compression::Zlib);
        StreamDecompressor inner(outer, Compression::Deflate, limit);
        Amf3Reader reader(inner.source());
        Amf3Budget values(41 * 1024 * 1024); // the array's bytes, and a little for the rest
        reader.budget = &values;
        const Value read = reader.readValue();
        EXPECT_EQ(read["data"].toBytes().size(), 40 * 1024 * 1024);
        EXPECT_EQ(read["name"].toString(), "lesson");
        reader.skipRest(0);
        EXPECT_TRUE(inner.finished());
    }

    // Zeros read as a value at their first byte, and what follows is far more than any record of ours leaves: the
    // stream is refused when a sliver of it has been inflated.
    StreamDecompressor outer(twice(QByteArray(512 * 1024 * 1024, '\0')), Compression::Zlib);
    StreamDecompressor inner(outer, Compression::Deflate);
    Amf3Reader zeros(inner.source());
    EXPECT_TRUE(zeros.readValue().isUndefined());
    EXPECT_THROW(zeros.skipRest(1024 * 1024), SizeError);
    EXPECT_LT(zeros.position(), 4 * 1024 * 1024);

    // A byte array that claims more than the stream holds costs only what it does hold.
    QByteArray claim = encodeAmf3(QByteArray(1000, 'x'));
    claim[1] = char(0xBF); // the length's first group of seven bits, now the top of a four-byte length
    StreamDecompressor cut(compress(claim, Compression::Zlib), Compression::Zlib);
    Amf3Reader claiming(cut.source());
    EXPECT_THROW(claiming.readValue(), FormatError);
}

TEST(StreamDecompressor, ALargeMemberThatItsCallerReadsLaterIsPassedOverAndReadAgainWhereItLies) {
    using test::MiB;
    const QByteArray large = sample().repeated(12 * MiB / sample().size());
    const auto recordOf = [&](bool referredToAgain) {
        auto record = Value::map({{"name", "lesson"}, {"data", large}, {"small", QByteArray(100, 's')}});
        if (referredToAgain)
            record.set("again", large);
        record.asMap()->alias = "State";
        return compress(compress(encodeAmf3(record), Compression::Deflate), Compression::Zlib);
    };
    const std::vector<Layer> layers{{Compression::Zlib}, {Compression::Deflate}};
    struct Case {
        const char* kind;
        qsizetype over, free;
        bool passedOver;
    };
    const Case cases[] = {
        {"larger, and free in its object", MiB, 64 * MiB, true},
        {"larger, but paid for", MiB, 0, false},
        {"free, but not larger", 64 * MiB, 64 * MiB, false},
    };
    for (const auto& [kind, over, free, passedOver] : cases) {
        SCOPED_TRACE(kind);
        const QByteArray file = recordOf(false);
        StreamDecompressor outer(file, layers[0].method);
        StreamDecompressor inner(outer, layers[1].method);
        Amf3Reader reader(inner.source());
        Amf3Budget values(64 * MiB);
        values.allowBytesIn("State", free, 1);
        reader.budget = &values;
        reader.setsAsideBytesOver = over;
        const qsizetype before = test::allocated();
        const Value read = reader.readValue();
        EXPECT_EQ(read["small"].toBytes(), QByteArray(100, 's'));
        EXPECT_EQ(read["name"].toString(), "lesson");
        if (!passedOver) {
            EXPECT_TRUE(read["data"].toBytes() == large);
            EXPECT_TRUE(reader.setAside().empty());
            continue;
        }
        EXPECT_LT(test::allocated() - before, 2 * MiB) << "its bytes are let go as they pass";
        EXPECT_TRUE(read["data"].toBytes().isEmpty());
        ASSERT_EQ(reader.setAside().size(), 1u);
        const auto& aside = reader.setAside().front();
        EXPECT_EQ(aside.owner.asMap(), read.asMap());
        EXPECT_EQ(aside.member, "data");
        const ExpandedPart part{file, layers, aside.at, aside.length};
        EXPECT_TRUE(part.bytes() == large);
        ByteReader again(part.source());
        EXPECT_TRUE(again.readBytes(large.size() - 5) == large.chopped(5));
        EXPECT_EQ(again.readBytes(5), large.right(5));
        EXPECT_THROW(again.readBytes(1), FormatError) << "the part ends where the array does";
    }

    // What refers to an array that was passed over has nothing to refer to.
    StreamDecompressor outer(recordOf(true), layers[0].method);
    StreamDecompressor inner(outer, layers[1].method);
    Amf3Reader reader(inner.source());
    Amf3Budget values(64 * MiB);
    values.allowBytesIn("State", 64 * MiB, 1);
    reader.budget = &values;
    reader.setsAsideBytesOver = MiB;
    EXPECT_THROW(reader.readValue(), FormatError);
}

} // namespace
} // namespace lm::codec
