#pragma once

#include "platform/codec/byte_stream.h"
#include "platform/codec/class_aliases.h"
#include "platform/core/value.h"

namespace lm::codec {

/// The longest text or byte array, and the most items of a list, that AMF3 can hold: its lengths travel in 28 bits.
/// A writer that meets a longer one throws `SizeError`, having written nothing that a caller would keep.
inline constexpr qsizetype MaxAmf3Length = (qsizetype(1) << 28) - 1;

/// Writes AMF3 values between plain bytes. Each outermost value stands alone: it refers to nothing written before it.
/// Within it, what is shared in memory (a list, map, dictionary or object, and copies of one byte array) is written
/// once and referred to after that, so a value costs what it holds, however often it uses one thing.
///
/// An object whose class has an alias, and a map that carries one, are written sealed under it. Other objects and maps
/// are written as anonymous dynamic objects.
class Amf3Writer : public ByteWriter {
public:
    void writeValue(const Value& value);
    /// A byte array of what another writer made, as `writeValue` would write it joined. Nothing refers to it after.
    void writeByteArray(const SplicedBytes& bytes);

private:
    class Encoder;
    /// The step with the encoder of the outermost value, made for it when this is the outermost.
    template <class Step>
    void withEncoder(const Step& step);
    Encoder* _encoder = nullptr; ///< Set while a value is being written.
};

/// Reads what `Amf3Writer` writes. An object of an unknown alias becomes a map that keeps the alias, so writing it
/// again loses nothing. Members that a known class does not have are skipped.
class Amf3Reader : public ByteReader {
public:
    using ByteReader::ByteReader;
    Value readValue();

    /// A value that contains itself would never be freed, so it is refused unless the caller will break the cycle.
    bool acceptsCycles = false;
    /// For outside input: an object under an alias that no class was registered for is refused, not kept as a map.
    bool refusesUnknownAliases = false;
    /// For outside input: about how many bytes of memory the values read may take, 0 for no bound. A value of one byte
    /// can cost a hundred, so a bound on the input's size alone bounds nothing.
    qsizetype memoryLimit = 0;
    /// With `memoryLimit`: what each byte read so far adds to it. The bound then follows what has really been read,
    /// which suits a reader over a stream, whose size nobody knows before it ends: values that would take many times
    /// their bytes fail early, while a large file of ours costs only what its values take.
    qsizetype memoryPerByte = 0;
    /// What the values read so far are reckoned to take.
    qsizetype memoryUsed() const { return _memoryUsed; }
    /// Whether the value read last was a reference to one read before, and so the very value read then. Whoever builds
    /// something of it may take what was built then, rather than build it again at each use.
    bool lastWasReference() const { return _lastWasReference; }

private:
    class Decoder;
    Decoder* _decoder = nullptr; ///< Set while a value is being read.
    qsizetype _memoryUsed = 0;
    bool _lastWasReference = false;
};

/// For a class that lays out its stored form itself. It needs a class alias.
class IExternalizable {
public:
    virtual ~IExternalizable() = default;
    virtual void writeExternal(Amf3Writer& output) const = 0;
    virtual void readExternal(Amf3Reader& input) = 0;
};

QByteArray encodeAmf3(const Value& value);
/// The same bytes, but its large byte arrays (pictures, say) held apart, to be joined later, on any thread.
SplicedBytes encodeAmf3Spliced(const Value& value);
/// Decodes the first value; bytes after it are ignored.
Value decodeAmf3(const QByteArray& bytes);

/// A copy that shares nothing with the original. It keeps registered classes, shared references and cycles; like any
/// cycle of strong references, those last until the caller breaks them.
Value deepClone(const Value& value);

} // namespace lm::codec
