/*
 * Compares the decoder with Qt's own: text that it accepts must equal what QString::fromUtf8
 * gives, and broken input must yield no text at all. Short sequences are slid across block
 * boundaries, leads are stranded at chosen places, and a long mixed text comes last. The tests go
 * through decode, which turns the decoder's negative result into nullopt.
 */
#include "platform/codec/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace lm::codec {
namespace {

/// Decodes into exactly as many units as there are bytes, so that a write past them shows under the sanitizer.
std::optional<QString> decode(const QByteArray& bytes) {
    // This is room enough, because no sequence gives more units than it has bytes: ASCII gives one
    // for one, and four bytes give a surrogate pair.
    std::vector<char16_t> units(std::size_t(bytes.size()));
    const qsizetype size = utf8ToUtf16(bytes.constData(), bytes.size(), units.data());
    // Zero is a good result, for empty input; only a negative size means a fault.
    if (size < 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(units.data()), size);
}

TEST(Utf8, EveryCharacterAndEveryFaultIsReadWhereverItFallsInABlock) {
    // Blocks are thirty-two bytes, and a lead in a block's last place is finished by the next one: each case
    // stands at every offset in runs of ASCII, of two-byte sequences and of both, and just before the end.
    const struct {
        const char* name;
        QByteArray bytes;
        bool isUtf8;
    } cases[] = {
        {"ASCII", "a", true},
        {"two bytes", "\xC3\xA9", true},
        {"largest of two", "\xDF\xBF", true},
        {"three bytes", "\xE6\xB0\xB4", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"byte order mark", "\xEF\xBB\xBF", true},
        {"zero", QByteArray(1, '\0'), true},
        {"stray continuation", "\x80", false},
        {"lead without continuation", "\xC3z", false},
        {"two leads", "\xC3\xC3\xA9", false},
        {"overlong two", "\xC1\xBF", false},
        {"overlong three", "\xE0\x9F\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond the last code point", "\xF4\x90\x80\x80", false},
        {"never a lead", "\xFF", false},
        {"three cut short", "\xE6\xB0z", false},
    };
    const QByteArray fillers[] = {"a", "\xC3\xA9", "a\xC3\xA9", "\xD0\x96\xD0\x96z"};
    for (const auto& c : cases) {
        for (const QByteArray& filler : fillers) {
            for (int offset = 0; offset < 70; ++offset) {
                QByteArray before;
                // Only whole fillers are added, since half a character would be a fault of its
                // own: at offset 7 the five-byte filler gives 10 bytes.
                while (before.size() < offset)
                    before += filler;
                const QByteArray after = filler.repeated(40);
                for (const QByteArray& input : {before + c.bytes + after, before + c.bytes}) {
                    SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(before.size()) + " bytes of " +
                                 filler.toHex().toStdString() + (input.endsWith(c.bytes) ? ", at the end" : ""));
                    const auto text = decode(input);
                    ASSERT_EQ(text.has_value(), c.isUtf8);
                    // Qt drops a leading byte order mark while this decoder keeps it, so the
                    // expected text is read from input with a second mark in front: one is
                    // dropped, one stays.
                    if (c.isUtf8)
                        EXPECT_EQ(*text,
                                  QString::fromUtf8(input.startsWith("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" + input : input));
                }
            }
        }
    }
}

TEST(Utf8, ALeadThatEndsABlockNeedsItsContinuation) {
    // The continuation of a lead in a block's last place is only checked by the block after it, or at the end.
    const struct {
        QByteArray after;
        bool isUtf8;
    } cases[] = {
        {"\xA9", true},
        {"\xA9" + QByteArray("a").repeated(40), true},
        {"\xA9" + QByteArray("\xC3\xA9").repeated(40), true},
        {"\xA9" + QByteArray("\xE6\xB0\xB4").repeated(12), true},
        {"", false},
        {"a", false},
        {QByteArray("a").repeated(40), false},
        {"\xC3\xA9", false},
        {"\xA9\xA9", false},
        {"\xA9\xA9" + QByteArray("a").repeated(40), false},
    };
    // The lead lands at index 15, 31, 47 or 63: the last place of a thirty-two-byte block at 31
    // and 63, the middle of one at 15 and 47.
    for (const int blockEnd : {16, 32, 48, 64}) {
        QByteArray before;
        while (before.size() < blockEnd - 1)
            before += before.size() % 3 ? "\xC3\xA9" : "b";
        before.truncate(blockEnd - 1);
        // For 47 bytes the run is cut inside a character: it grows from 46 to 48, and truncating
        // leaves a bare lead, which would spoil the valid cases.
        if (before.endsWith('\xC3'))
            before.back() = 'c';
        for (const auto& [after, isUtf8] : cases) {
            const QByteArray input = before + "\xC3" + after;
            SCOPED_TRACE(std::to_string(blockEnd) + " then " + after.left(6).toHex().toStdString());
            const auto text = decode(input);
            ASSERT_EQ(text.has_value(), isUtf8);
            if (isUtf8)
                EXPECT_EQ(*text, QString::fromUtf8(input));
        }
    }
}

TEST(Utf8, LongTextsReadAsTheFrameworkReadsThem) {
    QString text;
    // The runs change length from turn to turn, so the same characters fall at different places in
    // a block.
    for (int i = 0; text.size() < 5000; ++i)
        text += QStringLiteral("Größe %1 ÿ Ωμέγα 水 😀 ").arg(i) + QString(i % 40, u'x') + QString(i % 23, u'ß');
    const QByteArray bytes = text.toUtf8();
    for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(33), bytes.size()}) {
        const QByteArray part = bytes.left(length);
        if (part.isValidUtf8())
            EXPECT_EQ(decode(part), QString::fromUtf8(part)) << length;
    }
    EXPECT_EQ(textFromUtf8(bytes), text);
    EXPECT_EQ(textFromUtf8(bytes + "\x80"), std::nullopt);
}

} // namespace
} // namespace lm::codec
