/*
 * Gives raw bytes to the JSON, zip and picture readers and swallows FormatError, so a crash, a
 * hang or an exception of another type is what remains to be found. CodecTargets binds each reader
 * to its seeds and to a maker of very large inputs. Where a budget or limit applies, the reader
 * goes over the same input once under the program's bound and once under a tight one.
 */
#include "fuzz/targets.h"
#include "platform/codec/images.h"
#include "platform/codec/json.h"
#include "platform/codec/zip_archive.h"
#include "support/hostile_archives.h"

namespace lm::test {
namespace {

/// A tight budget beside the program's own, so that the fuzzer finds the edge of a budget in short inputs too.
constexpr qsizetype TightBudget = 64 * 1024;

void readJson(const QByteArray& input) {
    for (const qsizetype start : {codec::MaxJsonCost, TightBudget}) {
        // Parsing lowers the budget it is given, so each round draws on a copy of its own and the
        // second does not start with what the first left.
        qsizetype budget = start;
        try {
            codec::jsonText(codec::parseJsonWithin(input, budget));
        } catch (const codec::FormatError&) {
        }
    }
    codec::tryParseJson(input);
}

QByteArrayList jsonSeeds() {
    return {R"({"words":{"OK":"ok","a\u00e4\ud83d\ude00":[1,-2.5e3,true,null,{}]}})", R"([[[""]],"\n\"x"])"};
}

QByteArrayList largestJson() {
    // In order: an array of 8,388,609 zeros in about 16 MiB, 301 brackets that are opened and
    // never closed, and one string of 8 MiB.
    return {"[" + QByteArray("0,").repeated(8 << 20) + "0]", "[" + QByteArray("[").repeated(300),
            R"({"text":")" + QByteArray(8 << 20, 'x') + R"("})"};
}

/// Every entry read whole and as JSON, under a budget as tight as the fuzzer's inputs are short and under the
/// program's own.
void readZip(const QByteArray& input) {
    for (const qsizetype budget : {codec::MaxExpandedSize, TightBudget}) {
        try {
            const codec::ZipArchive archive(input, budget);
            for (const codec::ZipEntry& entry : archive.entries()) {
                const QByteArray content = archive.read(entry);
                // The parser draws on a copy, and the difference is then charged to the archive:
                // from 65536 down to 60000 spends 5536. A FormatError skips the charge and ends
                // the reading of this archive under this budget.
                qsizetype left = archive.budget();
                codec::parseJsonWithin(content, left);
                archive.spend(archive.budget() - left);
            }
        } catch (const codec::FormatError&) {
        }
    }
}

QByteArrayList zipSeeds() {
    return {codec::ZipArchive::pack({{"a/", ""}, {"a/b.json", R"({"k":[1,2]})"}, {"c", QByteArray(3000, 'c')}})};
}

} // namespace

QByteArrayList hostileArchives() {
    const ZipContent zeros = deflatedRepeat({}, QByteArray(1, '\0'), 255 << 20);
    // Forty names, each paired with 0, go beside a single content. That content is already called
    // entry0, so this name is passed twice.
    std::vector<std::pair<QByteArray, int>> names;
    for (int index = 0; index < 40; ++index)
        names.emplace_back("entry" + QByteArray::number(index), 0);
    std::vector<std::pair<QByteArray, ZipContent>> languages;
    for (int index = 0; index < 20; ++index)
        languages.emplace_back("x/lang.xml" + QByteArray::number(index),
                               storedAsIs("<l><name>D</name><abbreviation>de</abbreviation></l>"));
    // Added last, after twenty tiny entries: one JSON string of 250 million letters.
    languages.emplace_back("x/terms.json", deflatedRepeat(R"({"k":")", "a", 250'000'000, R"("})"));
    return {zipOf({{"entry0", zeros}}, names), zipOf({{"a.json", deflatedRepeat("[", "0,", 255 << 20, "0]")}}),
            zipOf(languages)};
}

namespace {

/// Under the program's own limit and a tight one, and its header alone.
void readPicture(const QByteArray& input) {
    for (const qsizetype limit : {codec::MaxPictureBytes, qsizetype(1) << 20})
        codec::tryDecodePicture(input, limit);
    if (const auto header = codec::readPictureHeader(input))
        header->decodedBytes();
}

QByteArrayList pictureSeeds() {
    QImage mono(40, 30, QImage::Format_Mono);
    mono.fill(1);
    QImage colour(17, 9, QImage::Format_ARGB32);
    // Alpha 0x80 is half transparent, which PNG can keep and JPEG has no channel for.
    colour.fill(0x80FF8000);
    return {codec::encodePng(mono), codec::encodePng(colour), codec::encodeJpeg(colour, 80)};
}

QByteArrayList largestPictures() {
    // At one bit a pixel this takes about 4 MB, but 134,096,400 bytes once decoded to four bytes a
    // pixel. The deep picture below takes 72,000,000 bytes at eight bytes a pixel.
    QImage wide(5790, 5790, QImage::Format_Mono);
    wide.fill(0);
    QImage deep(3000, 3000, QImage::Format_RGBA64);
    deep.fill(0);
    return {codec::encodePng(wide), codec::encodePng(deep)};
}

const FuzzTargets CodecTargets{"codec",
                               {{"json", readJson, jsonSeeds, largestJson},
                                {"zip", readZip, zipSeeds, hostileArchives},
                                {"pictures", readPicture, pictureSeeds, largestPictures}}};

} // namespace
} // namespace lm::test
