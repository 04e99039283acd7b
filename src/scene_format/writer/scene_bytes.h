#pragma once

/// What the parts of the scene file's writer share: the byte builder, the typed property lists and method entries,
/// and a sub-geometry's parts. Only the writer's own sources include this.

#include "scene_format/encoder.h"
#include "scene_format/file_format.h"
#include "scene_format/scene_bounds.h"

#include "platform/core/errors.h"

#include <QtEndian>

#include <map>
#include <span>
#include <variant>

namespace lm::scene {

/// A sub-geometry of the file: the original vertices it takes (all, in order, when `vertices` is empty) and its
/// indices in its own numbering.
struct LM_AWDEncoder::Part {
    std::vector<std::uint32_t> vertices;
    std::vector<std::uint32_t> indices;
    bool whole = true;
};

/// Builds little-endian bytes, with nested elements whose lengths are filled in when they close.
class SceneBytes {
public:
    template <class T>
    void put(T value) {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        bytes.append(buffer, sizeof(T));
    }
    void u8(unsigned value) { put<std::uint8_t>(static_cast<std::uint8_t>(value)); }
    void u16(unsigned value) { put<std::uint16_t>(static_cast<std::uint16_t>(value)); }
    void u32(std::uint32_t value) { put<std::uint32_t>(value); }
    void number(bool precise, double value) {
        if (precise)
            put<double>(value);
        else
            put<float>(static_cast<float>(value));
    }
    void shortString(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        if (utf8.size() > 0xFFFF)
            throw Error("A name of more than 65535 bytes does not fit a scene file");
        u16(static_cast<unsigned>(utf8.size()));
        bytes.append(utf8);
    }
    void longString(const QByteArray& utf8) {
        u32(static_cast<std::uint32_t>(utf8.size()));
        bytes.append(utf8);
    }

    void begin() {
        _elements.push_back(bytes.size());
        u32(0);
    }
    void end() {
        const qsizetype start = _elements.back();
        _elements.pop_back();
        qToLittleEndian(static_cast<std::uint32_t>(bytes.size() - start - 4), bytes.data() + start);
    }
    void emptyList() { u32(0); }

    QByteArray bytes;

private:
    std::vector<qsizetype> _elements;
};

/// One method entry of a material or method block: keys with their types, values and the values at which a key is
/// left out.
struct MethodKey {
    std::uint16_t key;
    std::uint8_t type;
    std::vector<double> value;
    std::optional<std::vector<double>> absentMeans;
};
struct Method {
    std::uint16_t kind;
    std::vector<MethodKey> keys;
};

inline std::uint8_t clampedByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(toInt(value), 0, 255));
}

/// The typed entries of one property list, written between `begin` and `end` of the writer.
class Properties {
public:
    Properties(SceneBytes& writer, bool propertyPrecision, bool matrixPrecision)
        : _writer(writer), _property(propertyPrecision), _matrix(matrixPrecision) {
        _writer.begin();
    }
    ~Properties() noexcept(false) { _writer.end(); }

    void real(std::uint16_t key, double value) { reals(key, {value}, _property); }
    void matrixReal(std::uint16_t key, double value) { reals(key, {value}, _matrix); }
    void reals(std::uint16_t key, const std::vector<double>& values, bool precise) {
        head(key, values.size() * (precise ? 8 : 4));
        for (const double value : values)
            _writer.number(precise, value);
    }
    void float32(std::uint16_t key, double value) { reals(key, {value}, false); }
    void u8(std::uint16_t key, unsigned value) {
        head(key, 1);
        _writer.u8(value);
    }
    void u16(std::uint16_t key, unsigned value) {
        head(key, 2);
        _writer.u16(value);
    }
    void u32(std::uint16_t key, std::uint32_t value) {
        head(key, 4);
        _writer.u32(value);
    }
    void i32(std::uint16_t key, int value) {
        head(key, 4);
        _writer.put<std::int32_t>(value);
    }
    void flag(std::uint16_t key, bool value) { u8(key, value ? 1 : 0); }
    void color(std::uint16_t key, std::uint32_t value) { u32(key, value); }
    void text(std::uint16_t key, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        _writer.u16(key);
        _writer.longString(utf8);
    }
    /// A method key by its type code.
    void typed(const MethodKey& entry, bool propertyPrecision) {
        switch (entry.type) {
        case awd::BADDR:
        case awd::COLOR:
        case awd::UINT32: return u32(entry.key, toUint32(entry.value.front()));
        case awd::UINT16:
            return u16(entry.key, static_cast<unsigned>(std::clamp(toInt(entry.value.front()), 0, 0xFFFF)));
        case awd::UINT8: return u8(entry.key, clampedByte(entry.value.front()));
        case awd::BOOL: return flag(entry.key, entry.value.front() != 0);
        default: return reals(entry.key, entry.value, propertyPrecision);
        }
    }

private:
    void head(std::uint16_t key, std::size_t length) {
        _writer.u16(key);
        _writer.u32(static_cast<std::uint32_t>(length));
    }

    SceneBytes& _writer;
    bool _property;
    bool _matrix;
};

/// One key of a property list that is a field of a value object, with the type it is written as (`FLOAT32` at the
/// list's property width, `UINT16` clamped, `BOOL`, `COLOR`, `INT32` or `AWDSTRING`). A key with an `absent` value is
/// left out when the field holds that value or is unset; one without is always written.
template <class VO>
struct FieldKey {
    std::uint16_t key;
    std::uint8_t type;
    std::variant<double VO::*, std::uint32_t VO::*, int VO::*, bool VO::*, QString VO::*> field;
    std::optional<double> absent = std::nullopt;
};

/// Writes the keys of `table` that `object` holds, in the table's order.
template <class VO>
void writeFieldKeys(Properties& properties, const VO& object, std::span<const FieldKey<VO>> table) {
    for (const FieldKey<VO>& entry : table) {
        if (const auto* text = std::get_if<QString VO::*>(&entry.field)) {
            properties.text(entry.key, object.**text);
            continue;
        }
        const double value = std::visit(
            [&](auto member) -> double {
                if constexpr (std::is_same_v<decltype(member), QString VO::*>)
                    return 0;
                else
                    return static_cast<double>(object.*member);
            },
            entry.field);
        if (entry.absent && (!isSet(value) || value == *entry.absent))
            continue;
        switch (entry.type) {
        case awd::UINT16: properties.u16(entry.key, static_cast<unsigned>(std::clamp(toInt(value), 0, 0xFFFF))); break;
        case awd::BOOL: properties.flag(entry.key, value != 0); break;
        case awd::COLOR: properties.color(entry.key, toUint32(value)); break;
        case awd::INT32: properties.i32(entry.key, toInt(value)); break;
        default: properties.real(entry.key, value); break;
        }
    }
}

} // namespace lm::scene
