#include "platform/codec/json.h"

#include "platform/codec/utf8.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lm::codec {
namespace {

/// The first quote, backslash or control character from `at` on; `end` when there is none. With `Copies`, the bytes
/// before it go to `out`, which moves on past them and has room for all the bytes up to `end`: whole blocks are
/// written before they are looked at.
template <bool Copies = false>
const char* findStopNarrow(const char* at, const char* end, char** out = nullptr) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if constexpr (Copies)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(*out), bytes);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
        const int stops = _mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control));
        if (stops != 0) {
            if constexpr (Copies)
                *out += std::countr_zero(unsigned(stops));
            return at + std::countr_zero(unsigned(stops));
        }
        if constexpr (Copies)
            *out += 16;
    }
#endif
    while (at != end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) {
        if constexpr (Copies)
            *(*out)++ = *at;
        ++at;
    }
    return at;
}

#if defined(__x86_64__)
/// The same, 64 bytes at a time.
template <bool Copies = false>
__attribute__((target("avx2"))) const char* findStopWide(const char* at, const char* end, char** out = nullptr) {
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i lastControl = _mm256_set1_epi8(0x1F);
    for (; end - at >= 64; at += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        if constexpr (Copies) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(*out), low);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(*out + 32), high);
        }
        const __m256i lowStops =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(low, quote), _mm256_cmpeq_epi8(low, backslash)),
                            _mm256_cmpeq_epi8(_mm256_min_epu8(low, lastControl), low));
        const __m256i highStops =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(high, quote), _mm256_cmpeq_epi8(high, backslash)),
                            _mm256_cmpeq_epi8(_mm256_min_epu8(high, lastControl), high));
        const __m256i either = _mm256_or_si256(lowStops, highStops);
        if (!_mm256_testz_si256(either, either)) {
            const std::uint64_t found = std::uint32_t(_mm256_movemask_epi8(lowStops)) |
                                        (std::uint64_t(std::uint32_t(_mm256_movemask_epi8(highStops))) << 32);
            if constexpr (Copies)
                *out += std::countr_zero(found);
            return at + std::countr_zero(found);
        }
        if constexpr (Copies)
            *out += 64;
    }
    return findStopNarrow<Copies>(at, end, out);
}

bool isWide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

const char* findStop(const char* at, const char* end) {
    return isWide() ? findStopWide(at, end) : findStopNarrow(at, end);
}

const char* copyToStop(const char* at, const char* end, char*& out) {
    return isWide() ? findStopWide<true>(at, end, &out) : findStopNarrow<true>(at, end, &out);
}
#else
const char* findStop(const char* at, const char* end) {
    return findStopNarrow(at, end);
}

const char* copyToStop(const char* at, const char* end, char*& out) {
    return findStopNarrow<true>(at, end, &out);
}
#endif

/// Room for `size` bytes in all, growing by half at least, so that texts added one after another are not copied
/// over and over.
char* makeRoom(QByteArray& bytes, qsizetype size) {
    const qsizetype before = bytes.size();
    if (bytes.capacity() < size)
        bytes.reserve(qMax(size, bytes.capacity() + bytes.capacity() / 2));
    bytes.resize(size);
    return bytes.data() + before;
}

/// The UTF-8 of a code point, which is no surrogate.
char* writeUtf8(char32_t code, char* out) {
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}

/// What the values take in memory, roughly as the containers lay them out: a value in its list, with room to grow;
/// a member, its name, and its place in the map's index; the block that a list or a map shares.
constexpr qsizetype ValueCost = 2 * qsizetype(sizeof(Value));
constexpr qsizetype MemberCost = 2 * qsizetype(sizeof(ValueMap::Member)) + 32;
constexpr qsizetype ContainerCost = qsizetype(sizeof(ValueList)) + 32;
constexpr qsizetype TextCost = 32;

/// Reads JSON straight into values. Long texts, such as documents, are most of what goes through here: a text is found
/// by scanning its bytes many at a time, and its runs between escapes are converted straight into the string.
class Reader {
public:
    /// From `start` on; with `isLine`, a line break is no blank but the end of the value's line.
    Reader(QByteArrayView utf8, qsizetype& budget, const QStringList& keptAsUtf8, QByteArray* keptInto,
           qsizetype start = 0, bool isLine = false)
        : _begin(utf8.data()), _at(_begin + start), _end(_begin + utf8.size()), _keptAsUtf8(keptAsUtf8),
          _keptInto(keptInto), _keptFrom(keptInto ? keptInto->size() : 0), _isLine(isLine), _budget(budget) {
        // A byte order mark may come first.
        if (_end - _at >= 3 && std::memcmp(_at, "\xEF\xBB\xBF", 3) == 0)
            _at += 3;
    }

    Value readAll() {
        const Value value = read(0, _keptAsUtf8.isEmpty() ? -1 : 0);
        skipBlanks();
        if (_at != _end && !(_isLine && *_at == '\n'))
            fail();
        return value;
    }

    /// Past the value and the line break after it, if any.
    qsizetype position() const { return _at - _begin + (_at != _end ? 1 : 0); }

private:
    // The message names the place only: the text may hold a secret.
    [[noreturn]] void fail() const { throw FormatError("JSON: syntax error at byte " + QString::number(_at - _begin)); }

    /// Takes what is about to be built from the budget, before it is.
    void spend(qsizetype bytes) {
        if (bytes > _budget)
            throw SizeError("JSON: the value takes more memory than its reader allows");
        _budget -= bytes;
    }
    /// Gives back what was taken for room that went unused.
    void refund(qsizetype bytes) { _budget += bytes; }

    void skipBlanks() {
        while (_at != _end && (*_at == ' ' || (*_at == '\n' && !_isLine) || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    void expect(char c) {
        skipBlanks();
        if (_at == _end || *_at != c)
            fail();
        ++_at;
    }

    bool takes(char c) {
        skipBlanks();
        if (_at == _end || *_at != c)
            return false;
        ++_at;
        return true;
    }

    /// `matched` counts the names of the kept path that lead here, or is -1 off that path.
    Value read(int depth, int matched) {
        skipBlanks();
        if (_at == _end)
            fail();
        spend(ValueCost);
        switch (*_at) {
        case '{': return readMap(depth, matched);
        case '[': return readList(depth);
        case '"':
            if (matched == _keptAsUtf8.size())
                return readUtf8();
            return readText();
        case 't': return readWord("true", true);
        case 'f': return readWord("false", false);
        case 'n': return readWord("null", nullptr);
        default: return readNumber();
        }
    }

    void open(int depth) {
        if (depth >= MaxDepth)
            throw FormatError("JSON: the value is nested too deeply");
        spend(ContainerCost);
        ++_at;
    }

    Value readMap(int depth, int matched) {
        open(depth);
        const Value map = Value::map();
        if (takes('}'))
            return map;
        do {
            skipBlanks();
            if (_at == _end || *_at != '"')
                fail();
            spend(MemberCost);
            const QString name = readText();
            expect(':');
            const bool leadsOn = matched >= 0 && matched < _keptAsUtf8.size() && name == _keptAsUtf8[matched];
            map.set(name, read(depth + 1, leadsOn ? matched + 1 : -1));
        } while (takes(','));
        expect('}');
        return map;
    }

    Value readList(int depth) {
        open(depth);
        const Value list = Value::list();
        if (takes(']'))
            return list;
        auto& items = list.asList()->items;
        do
            items.push_back(read(depth + 1, -1));
        while (takes(','));
        expect(']');
        return list;
    }

    template <class T>
    Value readWord(std::string_view word, T value) {
        if (std::size_t(_end - _at) < word.size() || std::string_view(_at, word.size()) != word)
            fail();
        _at += word.size();
        return value;
    }

    Value readNumber() {
        const char* start = _at;
        const auto digits = [&] {
            const char* first = _at;
            while (_at != _end && *_at >= '0' && *_at <= '9')
                ++_at;
            return _at != first;
        };
        if (_at != _end && *_at == '-')
            ++_at;
        if (_at != _end && *_at == '0')
            ++_at;
        else if (!digits())
            fail();
        bool isWhole = true;
        if (_at != _end && *_at == '.') {
            ++_at;
            isWhole = false;
            if (!digits())
                fail();
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            ++_at;
            isWhole = false;
            if (_at != _end && (*_at == '+' || *_at == '-'))
                ++_at;
            if (!digits())
                fail();
        }
        if (isWhole) {
            int whole = 0;
            if (const auto [end, error] = std::from_chars(start, _at, whole); error == std::errc() && end == _at)
                return whole;
        }
        // Other whole numbers become what they are nearest to as well.
        const std::string text(start, _at);
        const double number = ::strtod_l(text.c_str(), nullptr, cLocale());
        if (!std::isfinite(number)) {
            _at = start;
            fail();
        }
        return number;
    }

    static locale_t cLocale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }

    /// A text's bytes between its quotes.
    struct Quoted {
        const char* begin;
        const char* end;
    };

    /// Past the opening quote: finds the closing one and stands after it. The text must hold no control characters.
    /// None, and the reader's place unchanged, when the text runs on past the first `LongText` bytes.
    std::optional<Quoted> scanText() {
        const char* const open = _at++;
        const char* const limit = _end - _at > LongText ? _at + LongText : _end;
        Quoted quoted{_at, nullptr};
        for (;;) {
            _at = findStop(_at, limit);
            if (_at == limit && limit != _end) {
                _at = open;
                return std::nullopt;
            }
            if (_at == _end || static_cast<unsigned char>(*_at) < 0x20)
                fail();
            if (*_at == '"')
                break;
            // Whatever follows a backslash is read with the escape; here it only must not end the text.
            _at += 2;
            if (_at > _end) {
                _at = _end;
                fail();
            }
            if (_at >= limit && limit != _end) {
                _at = open;
                return std::nullopt;
            }
        }
        quoted.end = _at++;
        return quoted;
    }

    /// The text, which must be UTF-8, converted as its end is found. A short one is found first, so that it gets the
    /// exact room it takes; a long one, a document, gets room for the rest of the input, since no text takes more
    /// units than bytes.
    QString readText() {
        const std::optional<Quoted> found = scanText();
        const qsizetype room = found ? found->end - found->begin : _end - _at - 1;
        _at = found ? found->begin : _at + 1;
        spend(TextCost + 2 * room);
        QString text(room, Qt::Uninitialized);
        char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
        char16_t* const out = readQuoted(begin);
        refund(2 * (room - (out - begin)));
        if (out == begin)
            return QString("");
        text.resize(out - begin);
        if (text.capacity() - text.size() > 256)
            text.squeeze();
        return text;
    }

    /// Past the opening quote: the text written out, in UTF-16 or as UTF-8, into room for the rest of the input at
    /// most, and the reader past the closing quote.
    template <class Unit>
    Unit* readQuoted(Unit* out) {
        for (;;) {
            _at = copyRun(out);
            if (_at == _end || static_cast<unsigned char>(*_at) < 0x20 || (*_at == '\\' && _end - _at < 2))
                fail();
            if (*_at == '"')
                break;
            const char* escape = _at;
            out = writeCode(readEscape(escape), out);
        }
        ++_at;
        return out;
    }

    /// The bytes up to the next one that a text cannot hold as it stands, written out: where they stop.
    const char* copyRun(char16_t*& out) {
        const char* stop = nullptr;
        const qsizetype units = utf8ToUtf16UntilEscape(_at, _end - _at, out, stop);
        if (units < 0)
            fail();
        out += units;
        return stop;
    }
    const char* copyRun(char*& out) const { return copyToStop(_at, _end, out); }

    static char16_t* writeCode(char32_t code, char16_t* out) {
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = char16_t(code);
        }
        return out;
    }
    static char* writeCode(char32_t code, char* out) { return writeUtf8(code, out); }

    /// The text's UTF-8 as it stands, its escapes written out. With a place to keep it, the bytes go to the end of that
    /// place, in one pass with finding their end, and an empty bytes value stands for them; a later text of the same
    /// name replaces them, as it replaces a value.
    Value readUtf8() {
        QByteArray own;
        QByteArray& into = _keptInto ? *_keptInto : own;
        into.resize(_keptFrom);
        ++_at;
        spend(TextCost + (_end - _at));
        const char* const out = readQuoted(makeRoom(into, _keptFrom + (_end - _at)));
        refund(_end - _at);
        into.resize(out - into.constData());
        if (_keptInto)
            return QByteArray();
        if (own.capacity() - own.size() > 256)
            own.squeeze();
        return own;
    }

    static constexpr qsizetype LongText = 16384;

    /// At a backslash within a text that `scanText` has found whole: what the escape stands for, `at` past it. The
    /// reader's place moves with it.
    char32_t readEscape(const char*& at) {
        _at = at + 1;
        const char c = *_at++;
        char32_t code = 0;
        switch (c) {
        case '"': code = '"'; break;
        case '\\': code = '\\'; break;
        case '/': code = '/'; break;
        case 'b': code = '\b'; break;
        case 'f': code = '\f'; break;
        case 'n': code = '\n'; break;
        case 'r': code = '\r'; break;
        case 't': code = '\t'; break;
        case 'u': code = readCodePoint(); break;
        default: --_at; fail();
        }
        at = _at;
        return code;
    }

    /// After "\u".
    char32_t readCodePoint() {
        char32_t code = readHex();
        if (code >= 0xDC00 && code <= 0xDFFF)
            fail();
        if (code >= 0xD800 && code <= 0xDBFF) {
            // Only with its low half.
            if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u')
                fail();
            _at += 2;
            const char32_t low = readHex();
            if (low < 0xDC00 || low > 0xDFFF)
                fail();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        return code;
    }

    char32_t readHex() {
        if (_end - _at < 4)
            fail();
        char32_t code = 0;
        for (int i = 0; i < 4; ++i, ++_at) {
            const char c = *_at;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                fail();
            code = code * 16 + char32_t(digit);
        }
        return code;
    }

    const char* _begin;
    const char* _at;
    const char* _end;
    const QStringList& _keptAsUtf8;
    QByteArray* _keptInto;
    qsizetype _keptFrom;
    bool _isLine;
    qsizetype& _budget;
};

/// Lays the text out here and not in the library, whose numbers are not in our shortest form ("1.0").
class Printer {
public:
    explicit Printer(int indent) : _indent(indent) {}

    void print(const Value& value, int depth) {
        if (depth > MaxDepth || text.size() > MaxExpandedSize)
            throw FormatError("JSON: the value is cyclic or too large");
        if (value.isList())
            printAll(value.items(), "[]", depth, [&](const Value& item) { print(item, depth + 1); });
        else if (value.isMap() || value.asObject() || value.asDictionary())
            printMembers(value, depth);
        else if (value.isNull() || (value.isNumber() && !std::isfinite(value.toNumber())))
            text += "null";
        else if (value.isNumber() || value.isBool())
            text += value.toString();
        else
            quote(value.toString());
    }

    QString text;

private:
    void printMembers(const Value& value, int depth) {
        auto members = value.members();
        std::erase_if(members, [](const auto& member) { return member.second.isUndefined(); });
        printAll(members, "{}", depth, [&](const ValueMap::Member& member) {
            quote(member.first);
            text += _indent ? ": " : ":";
            print(member.second, depth + 1);
        });
    }

    template <class Items, class PrintItem>
    void printAll(const Items& items, const char* brackets, int depth, PrintItem printItem) {
        text += brackets[0];
        for (const auto& item : items) {
            breakLine(depth + 1);
            printItem(item);
            if (&item == &items.back())
                breakLine(depth);
            else
                text += ',';
        }
        text += brackets[1];
    }

    void breakLine(int depth) {
        if (_indent)
            text += '\n' + QString(depth * _indent, ' ');
    }
    /// Escapes what JSON must have escaped, and writes everything else as it stands.
    void quote(const QString& string) {
        text += u'"';
        const QChar* run = string.constBegin();
        for (const QChar *at = run, *end = string.constEnd(); at != end; ++at) {
            const char16_t c = at->unicode();
            if (c >= 0x20 && c != u'"' && c != u'\\')
                continue;
            text.append(run, at - run);
            run = at + 1;
            switch (c) {
            case u'"': text += u"\\\""; break;
            case u'\\': text += u"\\\\"; break;
            case u'\b': text += u"\\b"; break;
            case u'\f': text += u"\\f"; break;
            case u'\n': text += u"\\n"; break;
            case u'\r': text += u"\\r"; break;
            case u'\t': text += u"\\t"; break;
            default: text += QStringLiteral("\\u%1").arg(int(c), 4, 16, QChar(u'0'));
            }
        }
        text.append(run, string.constEnd() - run);
        text += u'"';
    }

    int _indent;
};

} // namespace

Value parseJson(QByteArrayView utf8, const QStringList& keptAsUtf8) {
    qsizetype budget = MaxJsonCost;
    return Reader(utf8, budget, keptAsUtf8, nullptr).readAll();
}

Value parseJsonWithin(QByteArrayView utf8, qsizetype& budget) {
    return Reader(utf8, budget, {}, nullptr).readAll();
}

Value parseJson(QByteArrayView utf8, const QStringList& keptAsUtf8, QByteArray& keptInto) {
    const qsizetype before = keptInto.size();
    try {
        qsizetype budget = MaxJsonCost;
        return Reader(utf8, budget, keptAsUtf8, &keptInto).readAll();
    } catch (const FormatError&) {
        keptInto.resize(before);
        throw;
    }
}

Value parseJsonLine(QByteArrayView utf8, qsizetype& position, const QStringList& keptAsUtf8, QByteArray& keptInto) {
    const qsizetype before = keptInto.size();
    try {
        qsizetype budget = MaxJsonCost;
        Reader reader(utf8, budget, keptAsUtf8, &keptInto, position, true);
        const Value value = reader.readAll();
        position = reader.position();
        return value;
    } catch (const FormatError&) {
        keptInto.resize(before);
        throw;
    }
}

Value tryParseJson(QByteArrayView utf8) {
    try {
        return parseJson(utf8);
    } catch (const FormatError&) {
        return {};
    }
}

QString jsonText(const Value& value, int indent) {
    Printer printer(indent);
    printer.print(value, 0);
    return printer.text;
}

} // namespace lm::codec
