#pragma once

/// The small readers with which every block reader takes values out of its block.
///
/// A reader never passes the end of its block: a field that would reach past it throws `BlockEnded`, which the
/// parser catches at the block, records, and goes on with the next block. Property and attribute lists are bounded by
/// their own length as well; an entry that claims more ends the list.

#include "platform/core/value.h"
#include "platform/engine/math.h"

#include <map>

namespace lm::scene {

/// A field that would run past the end of its block.
class BlockEnded : public std::exception {
public:
    const char* what() const noexcept override { return "the block ends before its fields"; }
};

/// What a property list held, by key: a number, a text, or several numbers.
class AWDProperties {
public:
    using Entry = std::variant<double, QString, std::vector<double>>;

    void set(std::uint16_t key, Entry value) { _values[key] = std::move(value); }
    bool has(std::uint16_t key) const { return _values.contains(key); }
    /// The stored number, or the first of several; the fallback when the key is absent or holds a text.
    double get(std::uint16_t key, double fallback) const;
    QString text(std::uint16_t key, const QString& fallback) const;
    /// The stored numbers; the fallback when the key is absent.
    std::vector<double> numbers(std::uint16_t key, std::vector<double> fallback) const;
    std::size_t size() const { return _values.size(); }

private:
    std::map<std::uint16_t, Entry> _values;
};

/// The types that a block reader expects of the keys it knows; others are passed over.
using ExpectedTypes = std::map<std::uint16_t, std::uint8_t>;

/// Reads one block's content, little-endian, from a position up to the block's end.
class BlockReader {
public:
    /// `data` must outlive the reader.
    BlockReader(const char* data, qsizetype size) : _data(data), _end(size) {}

    qsizetype position() const { return _position; }
    qsizetype end() const { return _end; }
    qsizetype remaining() const { return _end - _position; }
    void seek(qsizetype position) { _position = std::clamp<qsizetype>(position, 0, _end); }
    void skip(qsizetype count);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32();
    double f64();
    /// Double precision when `precise`, else single.
    double readNumber(bool precise) { return precise ? f64() : f32(); }
    QByteArray bytes(qsizetype count);

    /// A 16-bit byte count, then UTF-8.
    QString parseVarStr();
    /// A 32-bit length, then entries of key, length and value; only the keys in `expected` are decoded.
    /// Without `expected` the whole list is passed over.
    AWDProperties parseProperties(const ExpectedTypes* expected);
    /// One value of a type code, or an array when the length holds several.
    AWDProperties::Entry parseAttrValue(std::uint8_t type, std::uint32_t length);
    /// The attributes of a list by name, or none for a list of length 0. Truth values come back as truth values.
    std::optional<ValueMap> parseUserAttributes();

    /// The twelve numbers of a transform in matrix precision, as a 4 × 4 matrix. A transform with any entry that is
    /// not finite reads as the identity.
    engine::Matrix4 parseMatrix3D(bool precise);
    /// Six single-precision numbers a, b, c, d, tx, ty.
    std::array<double, 6> parseMatrix32RawData();

    /// The reader of a part of this block: from here, `length` bytes, which must lie within the block.
    BlockReader sub(std::uint32_t length) const;

private:
    const char* take(qsizetype count);

    const char* _data;
    qsizetype _position = 0;
    qsizetype _end;
};

/// True when every bit of `mask` is set in `flags`.
constexpr bool testFlags(unsigned flags, unsigned mask) {
    return (flags & mask) == mask;
}

} // namespace lm::scene
