#pragma once

#include "platform/codec/byte_stream.h"
#include "platform/codec/class_aliases.h"
#include "platform/core/value.h"

#include <functional>
#include <memory>

namespace lm::codec {

/// The longest text or byte array, and the most items of a list, that AMF3 can hold: its lengths travel in 28 bits.
/// A writer that meets a longer one throws `SizeError`, having written nothing that a caller would keep.
inline constexpr qsizetype MaxAmf3Length = (qsizetype(1) << 28) - 1;

/// What the values read from one file may take in memory, their texts at two bytes a character (twice their UTF-8
/// bytes, the most that a `QString` of them takes) and their byte arrays at their length, each at every use that
/// builds it anew: a text or a byte array met by reference shares the storage of the one read before and costs
/// nothing more (a reader over memory that let go of an array that nothing held copies it out of the input again, in
/// its place). A part of a file that is read by a reader of its own (a slide's body) builds its texts anew, and pays
/// for them again, as does the byte array that holds it. It starts at a bound for what any file of its kind holds, and
/// each object met of a class that the file may hold many of (a slide, a note) raises it by what one may take, up to
/// the most of them that a file holds. Nothing else raises it: a large unused text or array buys nothing for the values
/// beside it. Each part of a file that is read by a reader of its own is charged to the file's one budget, so that no
/// part starts afresh.
///
/// A writer charges a budget set up alike, at the same places, and so refuses what its reader would refuse.
class Amf3Budget {
public:
    explicit Amf3Budget(qsizetype bound) : _bound(bound) {}
    /// Each object met under one of `aliases` raises the bound by `bytes`, for at most `most` of them together.
    void allowFor(const QStringList& aliases, qsizetype bytes, qsizetype most);
    /// The byte arrays that are members of an object under `alias` cost nothing up to `bytes` together, for at most
    /// `most` such objects: the one large value that such an object holds (a project's state) is bounded by a limit of
    /// its own, and buys nothing for the values beside it.
    void allowBytesIn(const QString& alias, qsizetype bytes, qsizetype most);
    /// What texts and byte arrays may take beside the bound, before they cost it: the few long texts and large arrays
    /// that any file of its kind may hold (a document pasted into a note), which buy nothing for the values beside
    /// them.
    void allowContent(qsizetype bytes) { _contentLeft = bytes; }
    /// An object under `alias` is met, before it is charged.
    void meet(const QString& alias);
    /// What the byte arrays of the object under `alias` that was just met may take free (see `allowBytesIn`).
    qsizetype freeBytesIn(const QString& alias);
    /// Throws `SizeError` once the values charged pass the bound.
    void charge(qsizetype bytes);
    /// What a text or a byte array takes, charged to what `allowContent` allows first.
    void chargeContent(qsizetype bytes);
    qsizetype used() const { return _used; }
    /// What is left of what `allowContent` allowed.
    qsizetype contentLeft() const { return _contentLeft; }
    qsizetype bound() const { return _bound; }

private:
    struct Allowance {
        qsizetype bytes;
        qsizetype left;
    };
    qsizetype _bound;
    qsizetype _used = 0;
    QHash<QString, std::shared_ptr<Allowance>> _allowances;
    QHash<QString, Allowance> _bytesAllowances;
    qsizetype _contentLeft = 0;
};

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
    /// The same, of what `make` makes, with what it charges to the budget after the array's own cost, as its reader
    /// charges the array before it reads what the array holds.
    void writeByteArray(const std::function<SplicedBytes()>& make);
    /// `ByteWriter::writeText`, charged to the budget as its reader charges what it reads.
    void writeText(const QString& text);

    /// For a file that its reader bounds by an `Amf3Budget`: one set up as the reader's, charged as the reader will
    /// charge its own for what is written (a value written again by reference costs only its reference, as it does
    /// when read), so that writing throws `SizeError` for a file that would not open again. Whoever writes a part
    /// with a writer of its own (a slide's body) hands it the same budget. Not owned.
    Amf3Budget* budget = nullptr;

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
    /// `ByteReader::readText`, charged to the limit and the budget at what the text takes.
    QString readText();

    /// A value that contains itself would never be freed, so it is refused unless the caller will break the cycle.
    bool acceptsCycles = false;
    /// For outside input: an object under an alias that no class was registered for is refused, not kept as a map.
    bool refusesUnknownAliases = false;
    /// For outside input: about how many bytes of memory the values read may take, their texts and byte arrays
    /// included, 0 for no bound. A value of one byte can cost a hundred, so a bound on the input's size alone bounds
    /// nothing.
    qsizetype memoryLimit = 0;
    /// For outside input: the budget of the file that this reader reads (a part of), charged with what the values
    /// take, their texts and arrays included. Whoever reads a part of the same file with a reader of its
    /// own hands it the same budget. Not owned; it outlives the read.
    Amf3Budget* budget = nullptr;
    /// What the values read so far are reckoned to take, their bytes included.
    qsizetype memoryUsed() const { return _memoryUsed; }
    /// Whether the value read last was a reference to one read before, and so the very value read then. Whoever builds
    /// something of it may take what was built then, rather than build it again at each use.
    bool lastWasReference() const { return _lastWasReference; }

private:
    class Decoder;
    /// Counts `bytes` towards the limit and the budget, as what a text or a byte array takes when `isContent`; throws
    /// `SizeError` past either.
    void charge(qsizetype bytes, bool isContent = false);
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
