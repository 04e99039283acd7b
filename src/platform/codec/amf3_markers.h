#pragma once

#include <cstdint>

namespace lm::codec::amf3 {

/// The byte that begins each value.
enum class Marker : std::uint8_t {
    Undefined,
    Null,
    False,
    True,
    Integer,
    Double,
    String,
    XmlDocument,
    Date,
    Array,
    Object,
    Xml,
    ByteArray,
    IntVector,
    UintVector,
    DoubleVector,
    ObjectVector,
    Dictionary
};

/// The low bits of an object's header; the number of sealed members stands above them.
constexpr std::uint32_t Inline = 1, InlineTraits = 2, Externalizable = 4, Dynamic = 8;

constexpr std::uint32_t U29Limit = 1u << 29;
constexpr int IntegerLimit = 1 << 28;

} // namespace lm::codec::amf3
