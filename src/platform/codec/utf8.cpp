#include "platform/codec/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define LM_WIDE_UTF8 1
#endif

namespace lm::codec {
namespace {

using Byte = unsigned char;

/// Where a decoding stands: the next byte to read and the next unit to write. `at` is null once the bytes proved not to
/// be UTF-8. Passed and answered by value, so that the loops keep both in registers.
struct Cursor {
    const Byte* at;
    char16_t* out;
};

/// One character; `at` stands before `end`.
inline Cursor decodeOne(Cursor c, const Byte* end) {
    const Byte* at = c.at;
    char16_t* out = c.out;
    const Byte lead = *at;
    if (lead < 0x80) {
        *out = lead;
        return {at + 1, out + 1};
    }
    const auto follows = [&](int count) {
        if (end - at <= count)
            return false;
        for (int i = 1; i <= count; ++i)
            if ((at[i] & 0xC0) != 0x80)
                return false;
        return true;
    };
    // A continuation byte, or the overlong form of an ASCII character.
    if (lead < 0xC2)
        return {nullptr, out};
    if (lead < 0xE0) {
        if (!follows(1))
            return {nullptr, out};
        *out = char16_t(((lead & 0x1F) << 6) | (at[1] & 0x3F));
        return {at + 2, out + 1};
    }
    if (lead < 0xF0) {
        if (!follows(2))
            return {nullptr, out};
        const char32_t code = char32_t((lead & 0x0F) << 12) | char32_t((at[1] & 0x3F) << 6) | (at[2] & 0x3F);
        if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))
            return {nullptr, out};
        *out = char16_t(code);
        return {at + 3, out + 1};
    }
    if (lead < 0xF5) {
        if (!follows(3))
            return {nullptr, out};
        const char32_t code = char32_t((lead & 0x07) << 18) | char32_t((at[1] & 0x3F) << 12) |
                              char32_t((at[2] & 0x3F) << 6) | (at[3] & 0x3F);
        if (code < 0x10000 || code > 0x10FFFF)
            return {nullptr, out};
        out[0] = char16_t(0xD800 + ((code - 0x10000) >> 10));
        out[1] = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        return {at + 4, out + 2};
    }
    return {nullptr, out};
}

/// Whole characters while `at` stands before `until`; the last may reach past it, up to `end`.
[[gnu::noinline]] Cursor decodeChars(Cursor c, const Byte* until, const Byte* end) {
    while (c.at && c.at < until)
        c = decodeOne(c, end);
    return c;
}

/// To the end, ASCII eight bytes at a time.
Cursor decodeNarrow(Cursor c, const Byte* end) {
    while (c.at && c.at < end) {
        if (end - c.at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, c.at, 8);
            if ((word & 0x8080808080808080) == 0) {
                for (int i = 0; i < 8; ++i)
                    c.out[i] = c.at[i];
                c.at += 8;
                c.out += 8;
                continue;
            }
        }
        c = decodeOne(c, end);
    }
    return c;
}

/// The first byte from `at` on that cannot stand as it is within a quoted JSON text; `end` when there is none.
inline const Byte* findEscape(const Byte* at, const Byte* end) {
    while (at != end && *at != '"' && *at != '\\' && *at >= 0x20)
        ++at;
    return at;
}

#ifdef LM_WIDE_UTF8

/// For each set of kept places among eight 16-bit units, the byte shuffle that moves them to the front in order.
struct Gathers {
    alignas(16) Byte masks[256][16];
};

constexpr Gathers makeGathers() {
    Gathers gathers{};
    for (int kept = 0; kept < 256; ++kept) {
        int to = 0;
        for (int from = 0; from < 8; ++from) {
            if (kept & (1 << from)) {
                gathers.masks[kept][2 * to] = Byte(2 * from);
                gathers.masks[kept][2 * to + 1] = Byte(2 * from + 1);
                ++to;
            }
        }
        for (; to < 8; ++to)
            gathers.masks[kept][2 * to] = gathers.masks[kept][2 * to + 1] = 0x80;
    }
    return gathers;
}

constexpr Gathers gathers = makeGathers();

/// The byte after a block that ended on a lead, whose unit that block wrote: it must continue the lead.
inline Cursor skipCarried(Cursor c, const Byte* end) {
    if (c.at == end || (*c.at & 0xC0) != 0x80)
        return {nullptr, c.out};
    return {c.at + 1, c.out};
}

/// A block that is more than ASCII and two-byte sequences, a character at a time, after the byte that an earlier block
/// carried over.
inline Cursor decodeBlock(Cursor c, bool hasCarry, const Byte* until, const Byte* end) {
    if (hasCarry)
        c = skipCarried(c, end);
    return c.at ? decodeChars(c, until, end) : c;
}

/// Eight units of `units`' lane, those of the kept places, to `out`.
__attribute__((target("avx2,popcnt"), always_inline)) inline void writeLanes(__m256i units, int kept, char16_t*& out) {
    const __m256i gather = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(gathers.masks[(kept >> 8) & 0xFF]),
                                               reinterpret_cast<const __m128i*>(gathers.masks[kept & 0xFF]));
    const __m256i packed = _mm256_shuffle_epi8(units, gather);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    out += _mm_popcnt_u32(unsigned(kept & 0xFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_extracti128_si256(packed, 1));
    out += _mm_popcnt_u32(unsigned((kept >> 8) & 0xFF));
}

/// Sixteen places as units, each its byte or, at a lead, the code point of the lead and the byte after it; the kept
/// ones go to `out`.
__attribute__((target("avx2,popcnt"), always_inline)) inline void
writeSixteen(__m128i place, __m128i after, __m128i leads, int kept, char16_t*& out) {
    const __m256i units = _mm256_cvtepu8_epi16(place);
    const __m256i pair = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(units, _mm256_set1_epi16(0x1F)), 6),
                                         _mm256_and_si256(_mm256_cvtepu8_epi16(after), _mm256_set1_epi16(0x3F)));
    writeLanes(_mm256_blendv_epi8(units, pair, _mm256_cvtepi8_epi16(leads)), kept, out);
}

/// Thirty-two bytes at a time while they are ASCII or two-byte sequences; anything else, one character at a time.
///
/// A block always moves on by its own size, so that the next block's bytes can be loaded before this one is decoded. A
/// lead in its last place is written with the byte after it, and the next block counts that byte as taken (`carry`):
/// only the next block, or the end, finds out whether it continues the lead. Each store writes eight or sixteen units,
/// never past the `size` units of room: no more units than bytes have been written before it, and a block reads one
/// byte past itself, so at least 33 remain.
///
/// `StopsAtEscape` ends the decoding before the first quote, backslash or control character, where the cursor then
/// stands: such a byte is ASCII, so a character cut by it is not UTF-8.
template <bool StopsAtEscape>
__attribute__((target("avx2,popcnt"))) Cursor decodeWide(Cursor c, const Byte* end) {
    const Byte* at = c.at;
    char16_t* out = c.out;
    std::uint32_t carry = 0;
    while (end - at >= 33) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        if constexpr (StopsAtEscape) {
            const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x1F)), bytes);
            const __m256i quotes = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('"')),
                                                   _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\\')));
            if (const auto stops = std::uint32_t(_mm256_movemask_epi8(_mm256_or_si256(quotes, control))))
                return decodeBlock({at, out}, carry != 0, at + std::countr_zero(stops), end);
        }
        const auto high = std::uint32_t(_mm256_movemask_epi8(bytes));
        if ((high | carry) == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)));
            at += 32;
            out += 32;
            continue;
        }
        const __m256i leads =
            _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(char(0xE0))), _mm256_set1_epi8(char(0xC0)));
        const __m256i tails =
            _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(char(0xC0))), _mm256_set1_epi8(char(0x80)));
        const __m256i overlong =
            _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(char(0xFE))), _mm256_set1_epi8(char(0xC0)));
        const auto leadBits = std::uint32_t(_mm256_movemask_epi8(leads));
        const auto tailBits = std::uint32_t(_mm256_movemask_epi8(tails));
        // Every continuation byte right after a lead.
        const bool isPairsOnly = (leadBits | tailBits) == high && _mm256_movemask_epi8(overlong) == 0 &&
                                 tailBits == ((leadBits << 1) | carry);
        if (!isPairsOnly) {
            const Cursor next = decodeBlock({at, out}, carry != 0, at + 32, end);
            if (!next.at)
                return next;
            at = next.at;
            out = next.out;
            carry = 0;
            continue;
        }
        const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
        const auto kept = ~tailBits;
        writeSixteen(_mm256_castsi256_si128(bytes), _mm256_castsi256_si128(after), _mm256_castsi256_si128(leads),
                     int(kept & 0xFFFF), out);
        writeSixteen(_mm256_extracti128_si256(bytes, 1), _mm256_extracti128_si256(after, 1),
                     _mm256_extracti128_si256(leads, 1), int(kept >> 16), out);
        carry = leadBits >> 31;
        at += 32;
    }
    const Cursor rest = carry ? skipCarried({at, out}, end) : Cursor{at, out};
    if (!rest.at)
        return rest;
    return decodeNarrow(rest, StopsAtEscape ? findEscape(rest.at, end) : end);
}

bool isWide() {
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return wide;
}

#endif

} // namespace

qsizetype utf8ToUtf16(const char* bytes, qsizetype size, char16_t* into) {
    const Cursor start{reinterpret_cast<const Byte*>(bytes), into};
    const Byte* const end = start.at + size;
#ifdef LM_WIDE_UTF8
    const Cursor c = isWide() ? decodeWide<false>(start, end) : decodeNarrow(start, end);
#else
    const Cursor c = decodeNarrow(start, end);
#endif
    return c.at ? c.out - into : -1;
}

qsizetype utf8ToUtf16UntilEscape(const char* bytes, qsizetype size, char16_t* into, const char*& stop) {
    const Cursor start{reinterpret_cast<const Byte*>(bytes), into};
    const Byte* const end = start.at + size;
#ifdef LM_WIDE_UTF8
    const Cursor c = isWide() ? decodeWide<true>(start, end) : decodeNarrow(start, findEscape(start.at, end));
#else
    const Cursor c = decodeNarrow(start, findEscape(start.at, end));
#endif
    if (!c.at)
        return -1;
    stop = reinterpret_cast<const char*>(c.at);
    return c.out - into;
}

std::optional<QString> textFromUtf8(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    const qsizetype size = utf8ToUtf16(bytes.data(), bytes.size(), reinterpret_cast<char16_t*>(text.data()));
    if (size < 0)
        return std::nullopt;
    text.resize(size);
    // A shorter text gives back what it does not use, in place.
    if (text.capacity() - size > 256)
        text.squeeze();
    return text;
}

} // namespace lm::codec
