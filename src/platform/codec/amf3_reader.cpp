#include "platform/codec/amf3.h"
#include "platform/codec/amf3_markers.h"
#include "platform/core/property_table.h"

#include <QScopedValueRollback>

namespace lm::codec {

using namespace amf3;

namespace {

template <class Table>
const auto& lookUp(const Table& table, std::size_t index) {
    if (index >= table.size())
        throw FormatError("AMF3: a reference names nothing that was read before");
    return table[index];
}

} // namespace

class Amf3Reader::Decoder {
public:
    explicit Decoder(Amf3Reader& input) : _input(input) {}

    Value read() {
        const QScopedValueRollback nested(_depth, _depth + 1);
        reach(_depth);
        charge(SlotCost);
        _input._lastWasReference = false;

        switch (const auto marker = static_cast<Marker>(_input.read<std::uint8_t>())) {
        case Marker::Undefined: return {};
        case Marker::Null: return nullptr;
        case Marker::False: return false;
        case Marker::True: return true;
        case Marker::Integer: return static_cast<std::int32_t>(readU29() << 3) >> 3;
        case Marker::Double: return _input.read<double>();
        case Marker::String: return readString();
        default: return readShareable(marker);
        }
    }

private:
    struct Traits {
        std::uint32_t flags;
        QString alias;
        QStringList sealedNames;
    };
    struct Shareable {
        Value value;
        /// How many levels lie below it, once it has been read. References count towards the depth limit by this.
        std::optional<int> height;
        /// A byte array read from memory is kept by its place in the input, and its copy only while something else
        /// holds that too (see `_heldBytes`).
        qsizetype at = -1;
        qsizetype length = 0;
    };

    void reach(int depth) {
        if (depth > MaxDepth)
            throw FormatError("AMF3: the value is nested too deeply");
        _deepest = std::max(_deepest, depth);
    }

    static_assert(SlotCost >= 2 * sizeof(Value) && TextEntryCost >= 2 * sizeof(QString) &&
                  TableEntryCost >= 2 * sizeof(Shareable));

    void charge(qsizetype bytes) { _input.charge(bytes); }

    /// Charges what `length` bytes of the input will take once read, `perByte` for each, before they are read: over a
    /// stream, a length that the budget cannot pay for is refused before the stream is made to produce it. In memory
    /// a length beyond the input is damage, not size.
    void chargeAhead(std::uint32_t length, qsizetype perByte, qsizetype freed = 0) {
        if (!_input.isStream() && length > _input.remaining())
            throw FormatError("ByteReader: the data ends too early");
        _input.charge(perByte * (qsizetype(length) - freed), true);
        charge(PieceCost);
    }

    std::uint32_t readU29() {
        std::uint32_t value = 0;
        for (int i = 0; i < 3; ++i) {
            const auto byte = _input.read<std::uint8_t>();
            value = value << 7 | (byte & 0x7F);
            if (byte < 0x80)
                return value;
        }
        return value << 8 | _input.read<std::uint8_t>();
    }

    /// A text takes at most two bytes for each of its UTF-8 bytes as a `QString`.
    QString readUtf8(std::uint32_t length) {
        chargeAhead(length, 2);
        const QByteArray bytes = _input.readBytes(length);
        return length ? QString::fromUtf8(bytes.constData(), bytes.size()) : QString("");
    }

    QString readString() {
        const auto header = readU29();
        if (!(header & Inline))
            return lookUp(_strings, header >> 1);
        const QString text = readUtf8(header >> 1);
        if (header >> 1) {
            charge(TextEntryCost);
            _strings.push_back(text);
        }
        return text;
    }

    Value readShareable(Marker marker) {
        if (marker > Marker::Dictionary)
            throw FormatError("AMF3: unknown type marker " + QString::number(static_cast<int>(marker)));
        const auto header = readU29();
        if (!(header & Inline)) {
            if ((header >> 1) >= _objects.size())
                lookUp(_objects, header >> 1); // throws
            auto& known = _objects[header >> 1];
            if (known.at >= 0)
                known.value = referredBytes(header >> 1);
            if (!known.height && !_input.acceptsCycles)
                throw FormatError("AMF3: a value contains itself");
            reach(_depth + known.height.value_or(0));
            _input._lastWasReference = true;
            return known.value;
        }
        const std::size_t index = _objects.size();
        const int deepestOutside = std::exchange(_deepest, _depth);
        readInline(marker, header);
        _input._lastWasReference = false; // whatever its content referred to
        _objects[index].height = _deepest - _depth;
        reach(deepestOutside);
        if (_objects[index].at >= 0)
            return std::exchange(_placedBytes, {});
        return _objects[index].value;
    }

    /// A value is entered before its content is read, so that the content can refer back to it.
    template <class T>
    T enter(T value) {
        charge(TableEntryCost);
        _objects.push_back({value});
        return value;
    }

    void readInline(Marker marker, std::uint32_t header) {
        using Type = ValueList::Type;
        const std::uint32_t count = header >> 1;
        switch (marker) {
        case Marker::XmlDocument:
        case Marker::Xml: enter(XmlText{readUtf8(count)}); break;
        case Marker::Date: enter(readDate()); break;
        case Marker::ByteArray: {
            const qsizetype at = _input.position();
            const qsizetype freed = _depth == _freeDepth ? std::min(qsizetype(count), _freeBytes) : 0;
            _freeBytes -= freed;
            chargeAhead(count, 1, freed);
            QByteArray bytes = _input.readBytes(count);
            if (_input.isStream()) {
                enter(std::move(bytes));
            } else {
                charge(TableEntryCost);
                hold(_objects.size(), bytes);
                _objects.push_back({{}, std::nullopt, at, qsizetype(count)});
                _placedBytes = std::move(bytes);
            }
            break;
        }
        case Marker::Array: readList(Type::Array, count); break;
        case Marker::IntVector: readList(Type::IntVector, count); break;
        case Marker::UintVector: readList(Type::UintVector, count); break;
        case Marker::DoubleVector: readList(Type::DoubleVector, count); break;
        case Marker::ObjectVector: readList(Type::ObjectVector, count); break;
        case Marker::Dictionary: readDictionary(count); break;
        default: readObject(readTraits(header));
        }
    }

    /// A byte array read from memory, met by reference: the copy read then, or, when nothing held that any more, a copy
    /// out of the input in its place. The table keeps it from then on, as a reader over a stream does. Only one copy
    /// lives at a time, and it was charged when the array was read, so a reference costs nothing more.
    QByteArray referredBytes(std::size_t index) {
        const QByteArray held = _heldBytes.take(index);
        const qsizetype at = std::exchange(_objects[index].at, -1);
        return held.isEmpty() ? _input.copyAt(at, _objects[index].length) : held;
    }

    void hold(std::size_t index, const QByteArray& bytes) {
        if (bytes.isEmpty())
            return;
        // Let go of the copies that nothing else holds any more, each time there are twice as many as after the last.
        if (std::size_t(_heldBytes.size()) >= _nextRelease) {
            for (auto held = _heldBytes.begin(); held != _heldBytes.end();)
                held = held->isDetached() ? _heldBytes.erase(held) : std::next(held);
            _nextRelease = std::max<std::size_t>(16, 2 * std::size_t(_heldBytes.size()));
        }
        _heldBytes.insert(index, bytes);
    }

    QDateTime readDate() {
        constexpr double FarthestDate = 8.64e15;
        const double millis = _input.read<double>();
        return std::abs(millis) <= FarthestDate ? QDateTime::fromMSecsSinceEpoch(toInt64(millis)) : QDateTime();
    }

    template <class Store>
    void readNamed(Store store) {
        for (QString name; !(name = readString()).isEmpty();)
            store(name, read());
    }

    // No count is trusted: containers grow item by item, and every item takes at least a byte of the input.
    void readList(ValueList::Type type, std::uint32_t count) {
        using Type = ValueList::Type;
        charge(ContainerCost);
        const auto list = enter(make<ValueList>());
        list->type = type;
        if (type == Type::Array)
            readNamed([&](const QString& name, const Value& value) { list->named.set(name, value); });
        else
            list->isFixed = _input.read<std::uint8_t>();
        if (type == Type::ObjectVector)
            list->elementAlias = readString();

        const bool holdsNumbers = type == Type::IntVector || type == Type::UintVector || type == Type::DoubleVector;
        while (count--) {
            if (holdsNumbers)
                charge(SlotCost);
            list->items.push_back(type == Type::IntVector      ? Value(_input.read<std::int32_t>())
                                  : type == Type::UintVector   ? Value(_input.read<std::uint32_t>())
                                  : type == Type::DoubleVector ? Value(_input.read<double>())
                                                               : read());
        }
    }

    void readDictionary(std::uint32_t count) {
        charge(ContainerCost);
        const auto dictionary = enter(make<ValueDictionary>());
        dictionary->hasWeakKeys = _input.read<std::uint8_t>();
        while (count--) {
            const Value key = read();
            dictionary->entries.emplace_back(key, read());
        }
    }

    Traits readTraits(std::uint32_t header) {
        if (!(header & InlineTraits))
            return lookUp(_traits, header >> 2);
        charge(ContainerCost);
        Traits traits{header, readString()};
        for (auto count = header & Externalizable ? 0 : header >> 4; count--;) {
            charge(TextEntryCost);
            traits.sealedNames << readString();
        }
        return _traits.emplace_back(traits);
    }

    void readObject(const Traits& traits) {
        if (_input.budget && !traits.alias.isEmpty())
            _input.budget->meet(traits.alias);
        charge(traits.alias.isEmpty() ? ContainerCost : TypedObjectCost);
        const auto object = traits.alias.isEmpty() ? nullptr : createByClassAlias(traits.alias);
        if (!traits.alias.isEmpty() && !object && _input.refusesUnknownAliases)
            throw FormatError("AMF3: no class is registered as \"" + traits.alias + '"');
        const Value target = enter(object ? Value(object) : Value::map());
        if (!object)
            target.asMap()->alias = traits.alias;
        if (traits.flags & Externalizable) {
            const auto external = as<IExternalizable>(object);
            if (!external)
                throw FormatError("AMF3: no class can read the externalizable \"" + traits.alias + '"');
            return external->readExternal(_input);
        }

        const QScopedValueRollback free(
            _freeBytes, _input.budget && !traits.alias.isEmpty() ? _input.budget->freeBytesIn(traits.alias) : 0);
        const QScopedValueRollback at(_freeDepth, _depth + 1);
        const auto store = [&](const QString& name, const Value& value) {
            if (!object || object->properties().find(name)) {
                charge(PieceCost); // the name's place in the map's index
                target.set(name, value);
            }
        };
        for (const auto& name : traits.sealedNames)
            store(name, read());
        if (traits.flags & Dynamic)
            readNamed(store);
    }

    Amf3Reader& _input;
    int _depth = 0;
    /// What the byte arrays among the members of the object being read, at `_freeDepth`, may still take free.
    qsizetype _freeBytes = 0;
    int _freeDepth = -1;
    int _deepest = 0;
    std::vector<QString> _strings;
    std::vector<Traits> _traits;
    std::vector<Shareable> _objects;
    /// The byte array just read that the table keeps by its place.
    Value _placedBytes;
    /// The copies of the byte arrays read from memory, by their place in the table, while something else may hold them
    /// as well: one that only the table held would make a record that is mostly byte arrays (a lesson's slides) take
    /// twice its size until the read ends. A reference shares the copy, or copies the bytes out of the input again.
    QHash<std::size_t, QByteArray> _heldBytes;
    std::size_t _nextRelease = 16;
};

void Amf3Reader::charge(qsizetype bytes, bool isContent) {
    _memoryUsed += bytes;
    if (memoryLimit > 0 && _memoryUsed > memoryLimit)
        throw SizeError("AMF3: the values would take more memory than allowed");
    if (budget)
        isContent ? budget->chargeContent(bytes) : budget->charge(bytes);
}

QString Amf3Reader::readText() {
    const auto length = read<std::uint16_t>();
    const QByteArrayView bytes = readView(length);
    charge(2 * qsizetype(length), true);
    return QString::fromUtf8(bytes);
}

Value Amf3Reader::readValue() {
    if (_decoder)
        return _decoder->read();
    Decoder decoder(*this);
    const QScopedValueRollback<Decoder*> outermost(_decoder, &decoder);
    try {
        return decoder.read();
    } catch (const FormatError&) {
        throw;
    } catch (const Error& error) {
        throw FormatError(error.message());
    }
}

Value decodeAmf3(const QByteArray& bytes) {
    return Amf3Reader(bytes).readValue();
}

Value deepClone(const Value& value) {
    Amf3Reader reader(encodeAmf3(value));
    reader.acceptsCycles = true;
    return reader.readValue();
}

} // namespace lm::codec
