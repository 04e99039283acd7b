/*
 * Decodes the little-endian fields of one block into numbers, texts, property lists, attribute
 * maps and transforms. Every read goes through one bounds check that throws `BlockEnded` before
 * the position moves, so the typed readers hold no checks of their own. The two list readers work
 * out where their list ends from its length prefix, decode entry by entry, and finally seek to
 * that end, so a malformed entry costs the rest of its list but not the fields behind it. Property
 * values are stored in the form their length gave them, and the lookups in `AWDProperties`
 * reconcile a single number with an array.
 */
#include "scene_format/parser/value_readers.h"

#include "scene_format/file_format.h"

#include "foundation/util/log.h"

#include <QtEndian>

namespace lm::scene {

using namespace awd;

double AWDProperties::get(std::uint16_t key, double fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end())
        return fallback;
    if (const double* number = std::get_if<double>(&found->second))
        return *number;
    // An empty array, which `parseAttrValue` returns for a value it cannot decode, counts as
    // absent here; without the check `front()` would be undefined.
    if (const auto* numbers = std::get_if<std::vector<double>>(&found->second); numbers && !numbers->empty())
        return numbers->front();
    return fallback;
}

QString AWDProperties::text(std::uint16_t key, const QString& fallback) const {
    const auto found = _values.find(key);
    const QString* text = found == _values.end() ? nullptr : std::get_if<QString>(&found->second);
    return text ? *text : fallback;
}

// Unlike `get`, this returns a stored empty array as it is, so a caller can receive no numbers
// even with a non-empty fallback. A text gives the fallback.
std::vector<double> AWDProperties::numbers(std::uint16_t key, std::vector<double> fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end())
        return fallback;
    if (const auto* numbers = std::get_if<std::vector<double>>(&found->second))
        return *numbers;
    // An array entry holding exactly one element was stored as a plain number, so it is wrapped
    // again here.
    if (const double* number = std::get_if<double>(&found->second))
        return {*number};
    return fallback;
}

const char* BlockReader::take(qsizetype count) {
    // Comparing with `remaining()` instead of adding to the position avoids overflow for a huge
    // count.
    if (count < 0 || count > remaining())
        throw BlockEnded();
    const char* at = _data + _position;
    _position += count;
    return at;
}

void BlockReader::skip(qsizetype count) {
    take(count);
}

std::uint8_t BlockReader::u8() {
    return static_cast<std::uint8_t>(*take(1));
}
std::uint16_t BlockReader::u16() {
    // The Qt call copies the bytes, so a field may start at an unaligned address.
    return qFromLittleEndian<std::uint16_t>(take(2));
}
std::uint32_t BlockReader::u32() {
    return qFromLittleEndian<std::uint32_t>(take(4));
}
float BlockReader::f32() {
    return qFromLittleEndian<float>(take(4));
}
double BlockReader::f64() {
    return qFromLittleEndian<double>(take(8));
}
QByteArray BlockReader::bytes(qsizetype count) {
    const char* at = take(count);
    return {at, count};
}

QString BlockReader::parseVarStr() {
    const std::uint16_t length = u16();
    const char* at = take(length);
    return QString::fromUtf8(at, length);
}

// This reader does not advance: the caller must skip `length` itself to get behind the part.
// Positions in the part count from 0 at its own start, and it shares the same bytes.
BlockReader BlockReader::sub(std::uint32_t length) const {
    if (length > static_cast<std::uint64_t>(remaining()))
        throw BlockEnded();
    BlockReader part(_data + _position, length);
    return part;
}

// Whichever branch is taken, exactly `length` bytes are consumed on a normal return.
AWDProperties::Entry BlockReader::parseAttrValue(std::uint8_t type, std::uint32_t length) {
    if (type == AWDSTRING) {
        const char* at = take(length);
        return QString::fromUtf8(at, length);
    }
    const int width = widthOf(type);
    if (width == 0) {
        skip(length);
        return std::vector<double>{};
    }
    // The bytes read for each type must agree with `widthOf`; a type that has a width but no case
    // here is read as eight bytes.
    const auto one = [&]() -> double {
        switch (type) {
        case INT8: return i8();
        case INT16: return i16();
        case INT32: return i32();
        case UINT8: return u8();
        case UINT16: return u16();
        case BOOL: return i8() != 0 ? 1 : 0;
        case FLOAT32: return f32();
        case UINT32:
        case COLOR:
        case BADDR: return u32();
        default: return f64();
        }
    };
    // For a four-byte type, a length of 14 gives 14 / 4 = 3 numbers, and the seek passes over the
    // 2 bytes left.
    if (std::uint32_t(width) < length) {
        // The count is bounded by the entry, which lies within the block.
        const qsizetype entryEnd = _position + length;
        std::vector<double> values;
        values.reserve(length / std::uint32_t(width));
        for (std::uint32_t index = 0; index < length / std::uint32_t(width); ++index)
            values.push_back(one());
        seek(entryEnd);
        return values;
    }
    // An entry shorter than its type cannot hold it: it reads as nothing, and the next entry starts behind it.
    if (std::uint32_t(width) > length) {
        skip(length);
        return std::vector<double>{};
    }
    return one();
}

namespace {

/// Tells the debug output of an entry that ran past the end of its list, which ends the list; the block reads on.
void traceOverrun(const char* entry, const char* list, int ordinal) {
    Log::print(QString("%1Error in reading %2 # %3 = skipped to end of %4-list")
                   .arg(QString(11, ' '), entry)
                   .arg(ordinal)
                   .arg(list));
}

} // namespace

AWDProperties BlockReader::parseProperties(const ExpectedTypes* expected) {
    const std::uint32_t length = u32();
    // Checked before `listEnd` is formed, because `seek` would silently clamp an end beyond the
    // block.
    if (length > static_cast<std::uint64_t>(remaining()))
        throw BlockEnded();
    const qsizetype listEnd = _position + length;
    AWDProperties properties;
    if (!expected) {
        seek(listEnd);
        return properties;
    }
    for (int ordinal = 0; _position < listEnd; ++ordinal) {
        // A key takes 2 bytes and a value length 4, so fewer than 6 bytes cannot start an entry.
        if (listEnd - _position < 6) {
            traceOverrun("property", "propertie", ordinal);
            break;
        }
        const std::uint16_t key = u16();
        const std::uint32_t valueLength = u32();
        if (valueLength > static_cast<std::uint64_t>(listEnd - _position)) {
            traceOverrun("property", "propertie", ordinal);
            break;
        }
        const qsizetype valueEnd = _position + valueLength;
        // A key that occurs twice keeps its last value.
        if (const auto type = expected->find(key); type != expected->end())
            properties.set(key, parseAttrValue(type->second, valueLength));
        // Passes over the value of an unexpected key, and puts the next entry at its stated start
        // however the value was decoded.
        seek(valueEnd);
    }
    seek(listEnd);
    return properties;
}

namespace {

/// Whether the bytes end inside a multi-byte UTF-8 character.
bool endsInsideCharacter(const QByteArray& utf8) {
    // Counts the trailing continuation bytes back to the lead byte. For E2 82 that is one, and E2
    // announces three bytes, so 1 + 1 < 3 and the character is cut. Empty input, or continuation
    // bytes alone, give false.
    int continuation = 0;
    for (qsizetype at = utf8.size() - 1; at >= 0; --at) {
        const auto byte = static_cast<std::uint8_t>(utf8[at]);
        if ((byte & 0xC0) == 0x80) {
            ++continuation;
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return continuation + 1 < length;
    }
    return false;
}

} // namespace

std::optional<ValueMap> BlockReader::parseUserAttributes() {
    const std::uint32_t length = u32();
    // No list is distinct from a list whose first entry is broken, which returns an empty map.
    if (length == 0)
        return std::nullopt;
    if (length > static_cast<std::uint64_t>(remaining()))
        throw BlockEnded();
    const qsizetype listEnd = _position + length;
    ValueMap attributes;
    int ordinal = 0;
    try {
        for (; _position < listEnd; ++ordinal) {
            // This reader ends at the list, not the block, so a name or header that crosses the
            // list's end throws here and is caught below. It shares `_data`, which makes its
            // positions valid for this reader too.
            BlockReader list(_data, listEnd);
            list.seek(_position);
            list.u8();
            const QString name = list.parseVarStr();
            const std::uint8_t type = list.u8();
            const std::uint32_t valueLength = list.u32();
            if (valueLength > static_cast<std::uint64_t>(list.remaining())) {
                traceOverrun("attribute", "attribute", ordinal);
                break;
            }
            Value value;
            if (type == AWDSTRING) {
                QByteArray utf8 = list.bytes(valueLength);
                // Files of an earlier writer cut such a text of seven bytes inside its last character and stored
                // the rest behind it; only then does the text take the two bytes that follow.
                if (valueLength == 7 && utf8.startsWith("sele") && endsInsideCharacter(utf8) && list.remaining() >= 2)
                    utf8 += list.bytes(2);
                value = QString::fromUtf8(utf8);
            } else if (type == BOOL && valueLength >= 1) {
                value = list.u8() != 0;
                list.skip(valueLength - 1);
            } else if ((type >= INT8 && type <= FLOAT64) || type == BADDR) {
                const auto width = std::uint32_t(widthOf(type));
                if (valueLength < width) {
                    list.skip(valueLength);
                    value = QString("unimplemented attribute type %1").arg(type);
                } else {
                    // Passing `width` rather than `valueLength` selects the single-number result
                    // that `std::get<double>` requires. Eight bytes of a four-byte type thus keep
                    // the first number and skip the other four.
                    value = std::get<double>(list.parseAttrValue(type, width));
                    list.skip(valueLength - width);
                }
            } else {
                list.skip(valueLength);
                value = QString("unimplemented attribute type %1").arg(type);
            }
            attributes.set(name, value);
            // Moves on only after a complete attribute, taking in any bytes read beyond
            // `valueLength`.
            _position = list.position();
        }
    } catch (const BlockEnded&) {
        // An attribute that runs past its list ends the list; the ones before it stay.
        traceOverrun("attribute", "attribute", ordinal);
    }
    seek(listEnd);
    return attributes;
}

engine::Matrix4 BlockReader::parseMatrix3D(bool precise) {
    // The file holds three rows for each of four columns; the bottom row stays that of the
    // identity.
    engine::Matrix4 matrix(1);
    bool finite = true;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            const double value = readNumber(precise);
            // Reading continues after a non-finite number, so the position always ends behind all
            // twelve: 96 bytes when precise, 48 otherwise.
            finite = finite && std::isfinite(value);
            matrix[column][row] = value;
        }
    }
    return finite ? matrix : engine::Matrix4(1);
}

// Consumes 24 bytes; if the block ends sooner, `f32` throws and no partly filled array is
// returned.
std::array<double, 6> BlockReader::parseMatrix32RawData() {
    std::array<double, 6> numbers;
    for (double& number : numbers)
        number = f32();
    return numbers;
}

} // namespace lm::scene
