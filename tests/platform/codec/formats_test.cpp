#include "platform/codec/compression.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/codec/stream_decompressor.h"
#include "platform/codec/xml.h"
#include "platform/codec/zip_archive.h"
#include "support/hostile_archives.h"

#include <gmock/gmock.h>

namespace lm::codec {
namespace {

TEST(Json, KeepsOrderNumbersAndEscapes) {
    const QByteArray text = R"({"z":[1,2.5,1e+21,3000000000],"a":{"":null},"t":"é\n\"","e":[],"ok":true})";
    EXPECT_EQ(jsonText(parseJson(text)).toUtf8(), text);
    EXPECT_EQ(jsonText(Value::map({{"n", NaN}, {"gone", {}}, {"l", Value::list({2.0})}}), 1),
              "{\n \"n\": null,\n \"l\": [\n  2\n ]\n}");
}

TEST(Json, MalformedOrEndlessValuesGiveAnError) {
    for (const QByteArray& text : {QByteArray(), QByteArray("{\"a\":"), QByteArray("[1] x"), QByteArray("\"\xFF\""),
                                   QByteArray("1e999"), QByteArray(100'000, '[')})
        EXPECT_THROW(parseJson(text), FormatError) << text.left(8).toStdString();

    const Value cycle = Value::map();
    cycle.set("self", cycle);
    EXPECT_THROW(jsonText(cycle), FormatError);
    cycle.asMap()->clear();
}

TEST(Json, TextsAreCheckedAndUnescapedWhereverTheirBytesFall) {
    // Texts are scanned sixty-four bytes at a time, in two halves, and converted thirty-two at a time: each case stands
    // at every offset of two such blocks within a text. A text longer than 16384 bytes is converted as its end is
    // found, and a kept one copied as it is found: there each case also stands at every offset around that length, and
    // just before the text's end, where fewer bytes than a block remain. A kept text is not checked as UTF-8, which
    // its reader does: it goes on as it stands.
    const struct {
        QByteArray json;
        QString text; ///< Null where the input must be refused.
    } cases[] = {
        {R"(\")", "\""},
        {R"(\\\/\b\f\n\r\t)", "\\/\b\f\n\r\t"},
        {R"(\u00e9\u6C34\ud83d\ude00\u0000)", QString::fromUtf8("é水😀") + QChar(0)},
        {"\xC3\xA9\xE6\xB0\xB4\xF0\x9F\x98\x80\x7F", QString::fromUtf8("é水😀\x7F")},
        {"\xEF\xBB\xBF", QString(QChar(0xFEFF))},
        {"\x1F", {}},             // a control character, unescaped
        {"\xC0\x80", {}},         // an overlong form
        {"\xED\xA0\x80", {}},     // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", {}}, // beyond U+10FFFF
        {"\xE6\xB0", {}},         // cut short
        {R"(\ud83d)", {}},        // half of a pair
        {R"(\ude00\ud83d)", {}},
        {R"(\x)", {}},
        {R"(\u12G4)", {}},
    };
    const QStringList kept = {"data"};
    for (const auto& [json, text] : cases) {
        for (const int length : {0, 16384 - 70, 40000}) {
            for (int offset = 0; offset < 130; ++offset) {
                const QByteArray before = QByteArray(length + offset, 'a');
                for (const int after : {20, 0}) {
                    const QByteArray body = before + json + QByteArray(after, 'z');
                    const QByteArray input = "[\"" + body + "\"]";
                    const QByteArray keptInput = "{\"data\":\"" + body + "\"}";
                    SCOPED_TRACE(json.toStdString() + " after " + std::to_string(before.size()) + " bytes, " +
                                 std::to_string(after) + " before the end");
                    QByteArray into = "kept";
                    if (text.isNull()) {
                        ASSERT_THROW(parseJson(input), FormatError);
                        if (!json.contains('\\') && !json.contains('\x1F')) {
                            parseJson(keptInput, kept, into);
                            ASSERT_EQ(into, "kept" + body);
                            continue;
                        }
                        ASSERT_THROW(parseJson(keptInput, kept, into), FormatError);
                        ASSERT_EQ(into, "kept");
                        continue;
                    }
                    const QString expected = QString::fromLatin1(before) + text + QString(after, 'z');
                    ASSERT_EQ(parseJson(input)[0].toString(), expected);
                    ASSERT_EQ(parseJson(keptInput, kept, into)["data"].toBytes(), QByteArray());
                    ASSERT_EQ(into, "kept" + expected.toUtf8());
                }
            }
        }
    }
}

TEST(Json, ATextOnTheKeptPathStaysUtf8AndNothingElseDoes) {
    const QStringList path = {"data", "data"};
    const struct {
        QByteArray json;
        QStringList at; ///< Where the value looked at lies; an index stands for a list's item.
        Value::Kind kind;
        QByteArray bytes;
    } cases[] = {
        {R"({"data":{"data":"a\"\u00e9\ud83d\ude00"}})", path, Value::Kind::Bytes, "a\"\xC3\xA9\xF0\x9F\x98\x80"},
        {"{\"data\":{\"data\":\"\xC3\"}}", path, Value::Kind::Bytes, "\xC3"}, // checked by whoever reads it
        {R"({"data":{"data":5}})", path, Value::Kind::Int, {}},
        {R"({"data":{"data":{"data":"t"}}})", {"data", "data", "data"}, Value::Kind::Text, {}},
        {R"({"data":[{"data":"t"}]})", {"data", "0", "data"}, Value::Kind::Text, {}},
        {R"({"other":{"data":"t"}})", {"other", "data"}, Value::Kind::Text, {}},
        {R"({"data":"t"})", {"data"}, Value::Kind::Text, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const Value value = parseJson(c.json, path);
        Value found = value;
        for (const QString& step : c.at)
            found = found.isList() ? found[step.toInt()] : found[step];
        EXPECT_EQ(found.kind(), c.kind);
        EXPECT_EQ(found.toBytes(), c.bytes);
        if (c.kind != Value::Kind::Bytes)
            EXPECT_EQ(jsonText(value).toUtf8(), c.json);
    }
    for (const QByteArray& text : {QByteArray(R"({"data":{"data":"\x"}})"), QByteArray(R"({"data":{"data":"\ud83d"}})"),
                                   QByteArray("{\"data\":{\"data\":\"\x01\"}}"), QByteArray(R"({"data":{"data":"a)")})
        EXPECT_THROW(parseJson(text, path), FormatError) << text.toStdString();
}

TEST(Json, AKeptTextGoesToTheEndOfItsPlaceAndALaterOneOfTheSameNameReplacesIt) {
    const QStringList path = {"data", "data"};
    QByteArray into = "before";
    const Value value = parseJson(R"({"data":{"data":"one","data":"two\n"},"x":1})", path, into);
    EXPECT_EQ(into, "beforetwo\n");
    EXPECT_EQ(value["data"]["data"].kind(), Value::Kind::Bytes);
    EXPECT_EQ(value["x"].toInt(), 1);
    // An error after the text leaves what was there before.
    EXPECT_THROW(parseJson(R"({"data":{"data":"three"},)", path, into), FormatError);
    EXPECT_EQ(into, "beforetwo\n");
}

TEST(Json, ALineIsReadAsThoughItWereTheWholeText) {
    const struct {
        QByteArray text;
        QList<qsizetype> ends; ///< Where each value's line ends; empty where the first line is refused.
    } cases[] = {
        {"[1]", {3}},
        {"[1]\n{}", {4, 6}},
        {" \"a\" \r\n\xEF\xBB\xBF"
         "2\n",
         {7, 12}},
        {"{\"a\":\n1}", {}}, // a line break within a value
        {"1 2\n", {}},
        {"[\"a\nb\"]", {}},
        {" \n1", {}}, // blanks alone are no value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QByteArray kept;
        qsizetype position = 0;
        if (c.ends.isEmpty()) {
            EXPECT_THROW(parseJsonLine(c.text, position, {}, kept), FormatError);
            continue;
        }
        for (const qsizetype end : c.ends) {
            const qsizetype start = position;
            const Value value = parseJsonLine(c.text, position, {}, kept);
            EXPECT_EQ(position, end);
            EXPECT_EQ(jsonText(value).toUtf8(), jsonText(parseJson(c.text.mid(start, end - start))).toUtf8());
        }
    }
}

TEST(Json, NumbersKeepTheirKind) {
    EXPECT_EQ(parseJson("-2147483648").kind(), Value::Kind::Int);
    EXPECT_EQ(parseJson("2.0").kind(), Value::Kind::Double);
    EXPECT_EQ(parseJson("2147483648").kind(), Value::Kind::Double);
    EXPECT_EQ(parseJson("-0").toNumber(), 0);
    EXPECT_EQ(parseJson("1e-999").toNumber(), 0);
    EXPECT_EQ(parseJson("\xEF\xBB\xBF [ 1.5e3 ,\t-7 ]\r\n").items(), (std::vector<Value>{1500.0, -7}));
    for (const char* text : {"01", "-", "1.", ".5", "1e", "+1", "0x10", "[1,]", "{\"a\" 1}", "nul", "truex"})
        EXPECT_THROW(parseJson(text), FormatError) << text;
}

// What a reading builds is counted as it is built: a text whose values would take gigabytes stops within the budget,
// whatever their shape, having read a few MiB of it; a document of megabytes, as the program passes on, still opens.
TEST(Json, ValuesAreCountedAsTheyAreBuiltAndStopAtTheBudget) {
    const auto repeated = [](const QByteArray& open, const QByteArray& item, qsizetype size, const QByteArray& close) {
        QByteArray text = open + item.repeated(size / item.size());
        text.chop(1);
        return text + close;
    };
    constexpr qsizetype Large = 12 << 20;
    EXPECT_THROW(parseJson(repeated(R"({"a":[)", "0,", Large, "]}")), SizeError);

    QByteArray members = "{";
    for (int index = 0; members.size() < 200'000; ++index)
        members += "\"a" + QByteArray::number(index) + "\":0,";
    members.back() = '}';
    const std::pair<const char*, QByteArray> shapes[] = {
        {"zeros", repeated("[", "0,", 100'000, "]")},
        {"empty texts", repeated("[", R"("",)", 90'000, "]")},
        {"empty lists", repeated("[", "[],", 30'000, "]")},
        {"empty objects", repeated("[", "{},", 30'000, "]")},
        {"members", members},
        {"a long text", R"([")" + QByteArray(600'000, 'x') + R"("])"},
    };
    for (const auto& [what, text] : shapes) {
        qsizetype budget = 1 << 20;
        EXPECT_THROW(parseJsonWithin(text, budget), SizeError) << what;
        budget = 16 << 20;
        EXPECT_NO_THROW(parseJsonWithin(text, budget)) << what;
    }

    const QByteArray document = R"({"text":")" + QByteArray(6 << 20, 'x') + R"("})";
    EXPECT_EQ(parseJson(document)["text"].toString().size(), 6 << 20);
    EXPECT_EQ(parseJson(document, {"text"})["text"].toBytes().size(), 6 << 20);

    // One budget over several readings: each takes what its values cost.
    const auto zeros = [](int count) { return "[" + QByteArray("0,").repeated(count) + "0]"; };
    qsizetype budget = 100'000;
    parseJsonWithin(zeros(1000), budget);
    EXPECT_LT(budget, 100'000 - 1000 * qsizetype(sizeof(Value)));
    EXPECT_GT(budget, 0);
    EXPECT_THROW(parseJsonWithin(zeros(1000), budget), SizeError);
}

TEST(Xml, AnEditKeepsWhatItDoesNotKnow) {
    const auto root =
        XmlElement::parse("<c><!--note--><new x='1'/><s id='a'>old</s><s id='b'> ü <![CDATA[<b>]]></s></c>");
    EXPECT_EQ(root.selectFirst("s[@id='b']").text(), "ü <b>");
    EXPECT_EQ(root.select(".//s").size(), 2);
    EXPECT_TRUE(root.child("none").child("deeper").attribute("id").isNull());

    root.child("s").setText("1 < 2");
    root.remove(root.children("s")[1]);
    root.ensureChild("on").setAttribute("v", "true");
    EXPECT_EQ(root.toBytes().simplified(),
              R"(<c> <!--note--> <new x="1" /> <s id="a">1 &lt; 2</s> <on v="true" /> </c>)");
}

TEST(Xml, MalformedOrTooDeepInputGivesAnError) {
    const QByteArray deep = QByteArray("<a>").repeated(50'000) + QByteArray("</a>").repeated(50'000);
    for (const QByteArray& text : {QByteArray(), QByteArray("<a><b></a>"), QByteArray("<!-- only -->"), deep})
        EXPECT_THROW(XmlElement::parse(text), FormatError);
}

TEST(Compression, ReadsStreamsFromOtherTools) {
    EXPECT_EQ(decompress(QByteArray::fromHex("789c4b4c4a0600024d0127"), Compression::Zlib), "abc");
    EXPECT_EQ(decompress(QByteArray::fromHex("4b4c4a0600"), Compression::Deflate), "abc");
    EXPECT_EQ(
        decompress(QByteArray::fromHex("5d00008000ffffffffffffffff00309888a44a8e9ffff6638000"), Compression::Lzma),
        "abc");
}

TEST(Compression, RoundTripsAndRefusesTruncationAndBombs) {
    const QByteArray large(1'000'000, 'x');
    for (const auto method : {Compression::Zlib, Compression::Deflate, Compression::Lzma}) {
        const QByteArray packed = compress(large, method);
        EXPECT_TRUE(decompress(packed, method) == large);
        EXPECT_EQ(decompress(compress({}, method), method), "");
        EXPECT_THROW(decompress(packed.chopped(3), method), FormatError);
        EXPECT_THROW(decompress({}, method), FormatError);
        EXPECT_THROW(decompress(packed, method, large.size() - 1), FormatError);
    }
    const auto hugeDictionary = QByteArray::fromHex("5d ffffffff ffffffffffffffff 0000000000");
    EXPECT_THROW(decompress(hugeDictionary, Compression::Lzma), FormatError);
}

// A record compressed from its parts is the stream of the whole, byte for byte, however its parts fall: empty ones,
// one inside the coder's 64 KiB of output at a time, and many larger than that.
TEST(Compression, PiecesCompressAsTheirJoin) {
    QByteArray varied;
    for (qsizetype index = 0; index < 300'000; ++index)
        varied += char((index * 7919) % 251 ^ index / 1000);
    const std::vector<std::vector<qsizetype>> cuts{
        {}, {0}, {0, 0, 300'000}, {1}, {65'535, 65'536, 65'537}, {100, 200'000, 299'999}, {150'000, 150'000}};
    for (const auto method : {Compression::Zlib, Compression::Deflate, Compression::Lzma}) {
        const QByteArray whole = compress(varied, method);
        for (const auto& at : cuts) {
            std::vector<QByteArrayView> pieces;
            qsizetype from = 0;
            for (const qsizetype cut : at) {
                pieces.emplace_back(varied.constData() + from, cut - from);
                from = cut;
            }
            pieces.emplace_back(varied.constData() + from, varied.size() - from);
            double heard = 0;
            EXPECT_TRUE(compressJoined(pieces, method, [&](double fraction) { heard = fraction; }) == whole)
                << int(method) << " cut at " << testing::PrintToString(at);
            EXPECT_EQ(heard, 1);
        }
        EXPECT_TRUE(compressJoined({}, method) == compress({}, method));
    }
}

// The limit bounds the dictionary that an LZMA header may name, which is refused before a byte comes out; but what
// the program wrote itself opens under the smallest limit that its output fits, whichever decoder reads it.
TEST(Compression, AnLzmaDictionaryBeyondTheLimitIsRefusedBeforeItIsAllocated) {
    const QByteArray text = "a few words, and a few words more";
    const QByteArray own = compress(text, Compression::Lzma);
    const auto naming = [&own](std::uint32_t dictionary) {
        QByteArray bytes = own;
        qToLittleEndian(dictionary, bytes.data() + 1);
        return bytes;
    };
    const auto throughStream = [](const QByteArray& bytes, qsizetype limit) {
        StreamDecompressor stream(bytes, Compression::Lzma, limit);
        QByteArray whole;
        while (!stream.finished() && stream.read(whole, std::min<qsizetype>(limit - whole.size(), 1 << 16)) > 0) {
        }
        return whole;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype limit;
        bool opens;
    };
    const std::vector<Case> cases{
        {"our own, at the length of its text", own, text.size(), true},
        {"our own, at the smallest limit of a caller", own, 1 << 20, true},
        {"16 MiB under a limit of 32 MiB", naming(16 << 20), 32 << 20, true},
        {"64 MiB under a limit of 1 MiB", naming(64 << 20), 1 << 20, false},
        {"64 MiB under a limit of 16 MiB", naming(64 << 20), 16 << 20, false},
        {"32 MiB under the largest limit", naming(32 << 20), MaxExpandedSize, true},
        {"64 MiB under the largest limit", naming(64 << 20), MaxExpandedSize, true},
        {"64 MiB under a limit of 64 MiB", naming(64 << 20), 64 << 20, true},
        {"the next larger, 96 MiB, under the largest limit", naming(96 << 20), MaxExpandedSize, false},
        {"4 GiB under the largest limit", naming(0xFFFF'FFFF), MaxExpandedSize, false},
    };
    for (const auto& [what, bytes, limit, opens] : cases) {
        if (opens) {
            EXPECT_EQ(decompress(bytes, Compression::Lzma, limit), text) << what;
            EXPECT_EQ(throughStream(bytes, limit), text) << what;
        } else {
            EXPECT_THROW(decompress(bytes, Compression::Lzma, limit), SizeError) << what;
            EXPECT_THROW(throughStream(bytes, limit), SizeError) << what;
        }
    }
}

TEST(Zip, ReadsEntriesAndNoticesDamage) {
    QByteArray bytes = ZipArchive::pack({{"dir/", {}}, {"dir/ä.txt", "stored"}, {"big", QByteArray(200'000, 'x')}});
    const ZipArchive archive(bytes);
    EXPECT_TRUE(archive.entries().at(0).isDirectory());
    EXPECT_EQ(archive.read("dir/ä.txt"), "stored");
    EXPECT_EQ(archive.read("big").size(), 200'000);
    EXPECT_THROW(archive.read(*archive.find("big"), 1000), FormatError);
    EXPECT_THROW(archive.read("missing"), FormatError);
    EXPECT_TRUE(ZipArchive(ZipArchive::pack({})).entries().empty());

    EXPECT_THROW(ZipArchive{bytes.left(40)}, FormatError);
    bytes[bytes.indexOf("ä.txt") + 8] ^= 1;
    EXPECT_THROW(ZipArchive(bytes).read("dir/ä.txt"), FormatError);
}

// Records written by hand, as no writer makes them: one entry's bytes lying inside another's, and three records that
// name one entry. The sound form of the same entries reads.
TEST(Zip, EntriesMayNotShareTheirBytes) {
    const test::ZipContent inner = test::storedAsIs(QByteArray(200, 'b'));
    const test::ZipContent outer = test::storedAsIs(test::localRecord("b", inner));
    const QByteArray body = test::localRecord("a", outer);
    const QByteArray records = test::directoryRecord("a", outer, 0) + test::directoryRecord("b", inner, 31);
    const QByteArray nested = body + records + test::endRecord(2, records.size(), body.size());
    const QByteArray named = test::zipOf({{"x", test::storedAsIs("one")}}, {{"x", 0}, {"y", 0}, {"z", 0}});

    for (const QByteArray& bytes : {nested, named})
        EXPECT_THROW(ZipArchive{bytes}, FormatError);
    EXPECT_EQ(ZipArchive(test::zipOf({{"a", outer}, {"b", inner}})).read("b"), QByteArray(200, 'b'));
}

// Forty records that name one entry of 255 MiB: 262 KB that once handed out 10 GB, and is now refused before a byte
// of it is inflated.
TEST(Zip, ALargeEntryUnderManyNamesIsRefusedAtOnce) {
    const test::ZipContent large = test::deflatedRepeat({}, QByteArray(1, '\0'), 255 << 20);
    std::vector<std::pair<QByteArray, int>> names;
    for (int index = 0; index < 40; ++index)
        names.emplace_back("entry" + QByteArray::number(index), 0);
    const QByteArray bytes = test::zipOf({{"entry0", large}}, names);
    ASSERT_LT(bytes.size(), 300'000);
    const auto readEvery = [](const QByteArray& bytes) {
        const ZipArchive archive(bytes);
        for (const ZipEntry& entry : archive.entries())
            archive.read(entry);
    };
    EXPECT_THROW(readEvery(bytes), FormatError);
}

TEST(Zip, WhatTheEntriesExpandToCountsAgainstOneBudgetAtEveryRead) {
    // The hand-made entries of the hostile tests hold what they claim.
    const QByteArray expected = "[" + QByteArray("0,").repeated((3 << 20) / 2 + 1).chopped(1) + "]";
    const auto made = test::deflatedRepeat("[", "0,", expected.size(), "]");
    EXPECT_LT(made.stored.size(), 10'000);
    EXPECT_EQ(ZipArchive(test::zipOf({{"a", made}})).read("a"), expected);

    const QByteArray bytes = ZipArchive::pack({{"a", QByteArray(100'000, 'a')}, {"b", QByteArray(100'000, 'b')}});
    EXPECT_THROW(ZipArchive(bytes, 199'999), SizeError);

    const ZipArchive archive(bytes, 250'000);
    EXPECT_EQ(archive.read("a").size(), 100'000);
    EXPECT_EQ(archive.read("b").size(), 100'000);
    EXPECT_EQ(archive.budget(), 50'000);
    EXPECT_THROW(archive.read("a"), SizeError);
    EXPECT_THROW(archive.spend(50'001), SizeError);
    archive.spend(50'000);
    EXPECT_EQ(archive.budget(), 0);
}

TEST(Digests, MatchThePublishedVectors) {
    EXPECT_EQ(md5Text("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Text("šbc"), md5Text("abc")); // U+0161 has the low byte of "a".
    EXPECT_EQ(sha1("abc").toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha256("abc").toHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(rc4("Key", "Plaintext").toHex(), "bbf316e8d940af0ad3");
    EXPECT_THROW(rc4({}, "Plaintext"), Error);
    const QString guid = createGuid();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(guid).hasMatch())
        << guid.toStdString();
    EXPECT_NE(createGuid(), guid);
    EXPECT_EQ(decodeBase64(encodeBase64("\xFF\1")), "\xFF\1");
    EXPECT_THROW(decodeBase64("a*b="), FormatError);
}

} // namespace
} // namespace lm::codec
