#pragma once

#include <QtGlobal>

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

/// What a reader reckons each part of a value takes in memory, beyond the bytes of its texts and byte arrays, and what
/// a writer counts for it, so that both reckon one stream alike. Generous: a value's place in whatever holds it (which
/// grows by doubling), a container's own parts, a typed object's fields, the tables that make references work.
constexpr qsizetype SlotCost = 64;
constexpr qsizetype ContainerCost = 192;
constexpr qsizetype TypedObjectCost = 512;
constexpr qsizetype PieceCost = 32;
/// A text's or a name's place in the table of texts.
constexpr qsizetype TextEntryCost = 48;
/// A shareable value's place in the table of values.
constexpr qsizetype TableEntryCost = 128;

} // namespace lm::codec::amf3
