#include "platform/codec/json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace lm::codec {
namespace {

using Json = nlohmann::json;

/// Reads JSON straight into values. Long texts, such as documents, are most of what goes through here: a text is found
/// by scanning its bytes and becomes a string in one conversion, unless it holds escapes.
class Reader {
public:
    explicit Reader(const QByteArray& utf8) : _begin(utf8.constData()), _at(_begin), _end(_begin + utf8.size()) {
        // A byte order mark may come first.
        if (_end - _at >= 3 && std::memcmp(_at, "\xEF\xBB\xBF", 3) == 0)
            _at += 3;
    }

    Value readAll() {
        const Value value = read(0);
        skipBlanks();
        if (_at != _end)
            fail();
        return value;
    }

private:
    // The message names the place only: the text may hold a secret.
    [[noreturn]] void fail() const { throw FormatError("JSON: syntax error at byte " + QString::number(_at - _begin)); }

    void skipBlanks() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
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

    Value read(int depth) {
        skipBlanks();
        if (_at == _end)
            fail();
        switch (*_at) {
        case '{': return readMap(depth);
        case '[': return readList(depth);
        case '"': return readText();
        case 't': return readWord("true", true);
        case 'f': return readWord("false", false);
        case 'n': return readWord("null", nullptr);
        default: return readNumber();
        }
    }

    void open(int depth) {
        if (depth >= MaxDepth)
            throw FormatError("JSON: the value is nested too deeply");
        ++_at;
    }

    Value readMap(int depth) {
        open(depth);
        const Value map = Value::map();
        if (takes('}'))
            return map;
        do {
            skipBlanks();
            if (_at == _end || *_at != '"')
                fail();
            const QString name = readText();
            expect(':');
            map.set(name, read(depth + 1));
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
            items.push_back(read(depth + 1));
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

    /// Past the opening quote. The text must hold no control characters, and be UTF-8.
    QString readText() {
        ++_at;
        const char* start = _at;
        QByteArray unescaped;
        for (;;) {
            skipPlainBytes();
            if (_at == _end)
                fail();
            const auto byte = static_cast<unsigned char>(*_at);
            if (byte < 0x20)
                fail();
            if (byte == '\\') {
                unescaped.append(start, _at - start);
                readEscape(unescaped);
                start = _at;
                continue;
            }
            const QByteArrayView bytes =
                unescaped.isEmpty() ? QByteArrayView(start, _at - start) : unescaped.append(start, _at - start);
            // The conversion would drop a byte order mark at the start, which in a text is a character like any other.
            const bool hasMark = bytes.startsWith("\xEF\xBB\xBF");
            QString text = QString::fromUtf8(hasMark ? bytes.sliced(3) : bytes);
            // It puts a replacement character for whatever is not UTF-8; only then is the text looked at closer.
            if (text.contains(QChar::ReplacementCharacter) && !bytes.isValidUtf8()) {
                _at = start;
                fail();
            }
            ++_at;
            if (hasMark)
                text.prepend(QChar(0xFEFF));
            return text.isNull() ? QString("") : text;
        }
    }

    /// Up to the next quote, backslash or control character, eight bytes at a time where it can.
    void skipPlainBytes() {
        constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
        const auto hasZero = [](std::uint64_t word) { return (word - Ones) & ~word & Highs; };
        const auto hasControl = [](std::uint64_t word) { return (word - Ones * 0x20) & ~word & Highs; };
        while (_end - _at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, _at, 8);
            if ((hasZero(word ^ (Ones * '"')) | hasZero(word ^ (Ones * '\\')) | hasControl(word)) != 0)
                break;
            _at += 8;
        }
        while (_at != _end && *_at != '"' && *_at != '\\' && static_cast<unsigned char>(*_at) >= 0x20)
            ++_at;
    }

    /// At a backslash: adds what the escape stands for, as UTF-8.
    void readEscape(QByteArray& into) {
        ++_at;
        if (_at == _end)
            fail();
        const char c = *_at++;
        switch (c) {
        case '"': into += '"'; return;
        case '\\': into += '\\'; return;
        case '/': into += '/'; return;
        case 'b': into += '\b'; return;
        case 'f': into += '\f'; return;
        case 'n': into += '\n'; return;
        case 'r': into += '\r'; return;
        case 't': into += '\t'; return;
        case 'u': break;
        default: --_at; fail();
        }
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
        into += QString::fromUcs4(&code, 1).toUtf8();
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
    void quote(const QString& string) { text += QString::fromStdString(Json(string.toStdString()).dump()); }

    int _indent;
};

} // namespace

Value parseJson(const QByteArray& utf8) {
    return Reader(utf8).readAll();
}

Value tryParseJson(const QByteArray& utf8) {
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
