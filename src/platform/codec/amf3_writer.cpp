#include "platform/codec/amf3.h"
#include "platform/codec/amf3_markers.h"

#include <QScopedValueRollback>

namespace lm::codec {

using namespace amf3;

class Amf3Writer::Encoder {
public:
    explicit Encoder(Amf3Writer& output) : _output(output) {}

    void write(const Value& value) {
        const QScopedValueRollback nested(_depth, _depth + 1);
        if (_depth > MaxDepth)
            throw FormatError("AMF3: the value is nested too deeply");
        cost(SlotCost);

        using Kind = Value::Kind;
        switch (value.kind()) {
        case Kind::Undefined: return mark(Marker::Undefined);
        case Kind::Null: return mark(Marker::Null);
        case Kind::Bool: return mark(value.toBool() ? Marker::True : Marker::False);
        case Kind::Int:
        case Kind::Double: return writeNumber(value.toNumber());
        case Kind::Text: mark(Marker::String); return writeString(value.toString());
        case Kind::Bytes: return writeBytes(value.toBytes());
        case Kind::Xml: {
            begin(Marker::Xml, nullptr);
            const QByteArray utf8 = value.toString().toUtf8();
            costContent(2 * utf8.size());
            cost(PieceCost + TableEntryCost);
            return writeSized(utf8);
        }
        case Kind::Date:
            begin(Marker::Date, nullptr);
            cost(TableEntryCost);
            writeU29(Inline);
            return _output.write<double>(value.toNumber());
        case Kind::List: return writeList(value.asList());
        case Kind::Dictionary: return writeDictionary(value.asDictionary());
        case Kind::Map:
            if (begin(Marker::Object, value.asMap()))
                writeMembers(value.asMap()->alias, value.members());
            return;
        case Kind::Object: return writeObject(value.asObject());
        }
    }

    /// A byte array that nothing else shares: what another writer made.
    void writeBytes(const SplicedBytes& bytes) {
        costBytes(); // read as a value of its own
        costContent(bytes.size());
        writeMade(bytes); // it takes a place in the reader's table all the same
    }

private:
    /// What the reader will charge its budget for what is being written: the same reckoning, at the same places.
    void cost(qsizetype bytes) {
        if (_output.budget)
            _output.budget->charge(bytes);
    }
    /// What a text (twice its UTF-8 bytes) or a byte array (its length) takes, as its reader will charge it.
    void costContent(qsizetype bytes) {
        if (_output.budget)
            _output.budget->chargeContent(bytes);
    }
    void meet(const QString& alias) {
        if (_output.budget && !alias.isEmpty())
            _output.budget->meet(alias);
    }

public:
    /// The cost of a byte array as a value of its own but for its bytes, charged before its content is made.
    void costBytes() { cost(SlotCost + PieceCost + TableEntryCost); }

    void writeMade(const SplicedBytes& bytes) {
        mark(Marker::ByteArray);
        _objects.push_back(nullptr);
        writeCount(static_cast<std::size_t>(bytes.size()));
        _output.writeSpliced(bytes);
    }

private:
    void mark(Marker marker) { _output.write<std::uint8_t>(static_cast<std::uint8_t>(marker)); }

    void writeU29(std::size_t value) {
        if (value >= U29Limit)
            throw SizeError("AMF3: the value is too large for its length or count to be written");
        // Up to three groups of seven bits; a fourth byte carries eight.
        const int lastBits = value >= 1u << 21 ? 8 : 7;
        for (int shift = lastBits + 14; shift >= lastBits; shift -= 7)
            if (value >> shift || lastBits == 8)
                _output.write<std::uint8_t>(0x80 | (value >> shift & 0x7F));
        _output.write<std::uint8_t>(value & ((1u << lastBits) - 1));
    }

    void writeCount(std::size_t count) { writeU29(count << 1 | Inline); }

    void writeSized(const QByteArray& bytes) {
        writeCount(static_cast<std::size_t>(bytes.size()));
        _output.writeArray(bytes);
    }

    /// Copies of one byte array share its memory, so they are one array: written once, and referred to after that.
    /// A value that uses a large array many times would otherwise be written at its full size each time.
    void writeBytes(const QByteArray& bytes) {
        mark(Marker::ByteArray);
        const std::pair key(bytes.constData(), bytes.size());
        if (const auto known = _byteIndices.constFind(key); known != _byteIndices.cend())
            return writeU29(*known << 1); // its reader shares the array read before, at no cost
        const qsizetype freed = _depth == _freeDepth ? std::min(bytes.size(), _freeBytes) : 0;
        _freeBytes -= freed;
        costContent(bytes.size() - freed);
        cost(PieceCost + TableEntryCost);
        if (!bytes.isEmpty()) {
            _byteIndices.insert(key, _objects.size());
            _heldBytes.push_back(bytes); // so that no other array takes its place in memory
        }
        _objects.push_back(nullptr); // every array written in full takes a place in the reader's table
        writeSized(bytes);
    }

    void writeNumber(double number) {
        const int whole = toInt(number);
        const bool isNegativeZero = number == 0 && std::signbit(number);
        if (whole == number && whole >= -IntegerLimit && whole < IntegerLimit && !isNegativeZero) {
            mark(Marker::Integer);
            writeU29(static_cast<std::uint32_t>(whole) % U29Limit);
        } else {
            mark(Marker::Double);
            _output.write<double>(number);
        }
    }

    void writeString(const QString& text) {
        if (const auto known = _strings.constFind(text); known != _strings.cend())
            return writeU29(*known << 1);
        const QByteArray utf8 = text.toUtf8();
        costContent(2 * utf8.size());
        cost(text.isEmpty() ? PieceCost : PieceCost + TextEntryCost);
        if (!text.isEmpty())
            _strings.insert(text, static_cast<std::size_t>(_strings.size()));
        writeSized(utf8);
    }

    /// Begins a value that can be referred to. False when it was written before, and a reference took its place.
    bool begin(Marker marker, const Ref<const void>& identity) {
        mark(marker);
        if (const auto known = _objectIndices.constFind(identity.get()); known != _objectIndices.cend()) {
            writeU29(*known << 1);
            return false;
        }
        if (identity)
            _objectIndices.insert(identity.get(), _objects.size());
        _objects.push_back(identity);
        return true;
    }

    /// An object's own cost, once its traits are written, as its reader meets it.
    void costObject(const QString& alias) {
        meet(alias);
        cost((alias.isEmpty() ? ContainerCost : TypedObjectCost) + TableEntryCost);
    }

    /// `stored` for the members of an object, each of which takes a place in its index.
    template <class Members>
    void writeNamed(const Members& members, bool stored = false) {
        for (const auto& [name, value] : members) {
            if (name.isEmpty())
                continue; // The empty name ends the list.
            if (stored)
                cost(PieceCost);
            writeString(name);
            write(value);
        }
        writeString({});
    }

    void writeList(const Ref<ValueList>& list) {
        using Type = ValueList::Type;
        constexpr Marker markers[] = {Marker::Array, Marker::IntVector, Marker::UintVector, Marker::DoubleVector,
                                      Marker::ObjectVector};
        if (!begin(markers[static_cast<int>(list->type)], list))
            return;
        cost(ContainerCost + TableEntryCost);
        writeCount(list->items.size());
        if (list->type == Type::Array)
            writeNamed(list->named);
        else
            _output.write<std::uint8_t>(list->isFixed);
        if (list->type == Type::ObjectVector)
            writeString(list->elementAlias);

        for (const auto& item : list->items) {
            if (list->type == Type::IntVector || list->type == Type::UintVector) {
                cost(SlotCost);
                _output.write<std::uint32_t>(toUint32(item.toNumber()));
            } else if (list->type == Type::DoubleVector) {
                cost(SlotCost);
                _output.write<double>(item.toNumber());
            } else
                write(item);
        }
    }

    void writeDictionary(const Ref<ValueDictionary>& dictionary) {
        if (!begin(Marker::Dictionary, dictionary))
            return;
        cost(ContainerCost + TableEntryCost);
        writeCount(dictionary->entries.size());
        _output.write<std::uint8_t>(dictionary->hasWeakKeys);
        for (const auto& [key, value] : dictionary->entries) {
            write(key);
            write(value);
        }
    }

    void writeTraits(std::uint32_t flags, const QString& alias, const QStringList& names) {
        const auto [known, isNew] = _traits.try_emplace({flags, alias, names}, _traits.size());
        if (!isNew)
            return writeU29(known->second << 2 | Inline);
        cost(ContainerCost + TextEntryCost * names.size());
        writeU29(static_cast<std::size_t>(names.size()) << 4 | flags | InlineTraits | Inline);
        writeString(alias);
        for (const auto& name : names)
            writeString(name);
    }

    void writeMembers(const QString& alias, const std::vector<ValueMap::Member>& members) {
        if (alias.isEmpty()) {
            writeTraits(Dynamic, {}, {});
            costObject(alias);
            return writeNamed(members, true);
        }
        QStringList names;
        for (const auto& member : members)
            names << member.first;
        writeTraits(0, alias, names);
        costObject(alias);
        const QScopedValueRollback free(_freeBytes, _output.budget ? _output.budget->freeBytesIn(alias) : 0);
        const QScopedValueRollback at(_freeDepth, _depth + 1);
        cost(PieceCost * qsizetype(members.size()));
        for (const auto& member : members)
            write(member.second);
    }

    void writeObject(const Ref<Object>& object) {
        if (!begin(Marker::Object, object))
            return;
        const QString alias = classAliasOf(*object);
        const auto external = as<IExternalizable>(object);
        if (!external)
            return writeMembers(alias, Value(object).members());
        if (alias.isEmpty())
            throw FormatError("AMF3: the externalizable class " + object->className() + " has no alias");
        writeTraits(Externalizable, alias, {});
        costObject(alias);
        external->writeExternal(_output);
    }

    Amf3Writer& _output;
    int _depth = 0;
    /// What the byte arrays among the members of the object being written, at `_freeDepth`, may still take free.
    qsizetype _freeBytes = 0;
    int _freeDepth = -1;
    QHash<QString, std::size_t> _strings;
    std::map<std::tuple<std::uint32_t, QString, QStringList>, std::size_t> _traits;
    std::vector<Ref<const void>> _objects; ///< Held, so that a getter's temporary cannot pass its address on.
    QHash<const void*, std::size_t> _objectIndices;
    QHash<std::pair<const char*, qsizetype>, std::size_t> _byteIndices;
    std::vector<QByteArray> _heldBytes;
};

template <class Step>
void Amf3Writer::withEncoder(const Step& step) {
    if (_encoder)
        return step(*_encoder);
    Encoder encoder(*this);
    const QScopedValueRollback<Encoder*> outermost(_encoder, &encoder);
    step(encoder);
}

void Amf3Writer::writeValue(const Value& value) {
    withEncoder([&](Encoder& encoder) { encoder.write(value); });
}

void Amf3Writer::writeByteArray(const SplicedBytes& bytes) {
    withEncoder([&](Encoder& encoder) { encoder.writeBytes(bytes); });
}

void Amf3Writer::writeByteArray(const std::function<SplicedBytes()>& make) {
    withEncoder([&](Encoder& encoder) {
        encoder.costBytes();
        const SplicedBytes made = make();
        // Its reader charges the array's bytes before what it holds; the sum is the same.
        if (budget)
            budget->chargeContent(made.size());
        encoder.writeMade(made);
    });
}

void Amf3Writer::writeText(const QString& text) {
    ByteWriter::writeText(text);
    if (budget)
        budget->chargeContent(2 * text.toUtf8().size());
}

void Amf3Budget::allowFor(const QStringList& aliases, qsizetype bytes, qsizetype most) {
    const auto allowance = std::make_shared<Allowance>(Allowance{bytes, most});
    for (const auto& alias : aliases)
        _allowances.insert(alias, allowance);
}

void Amf3Budget::meet(const QString& alias) {
    if (const auto found = _allowances.constFind(alias); found != _allowances.cend() && (*found)->left > 0) {
        --(*found)->left;
        _bound += (*found)->bytes;
    }
}

void Amf3Budget::allowBytesIn(const QString& alias, qsizetype bytes, qsizetype most) {
    _bytesAllowances.insert(alias, {bytes, most});
}

qsizetype Amf3Budget::freeBytesIn(const QString& alias) {
    const auto found = _bytesAllowances.find(alias);
    if (found == _bytesAllowances.end() || found->left <= 0)
        return 0;
    --found->left;
    return found->bytes;
}

void Amf3Budget::chargeContent(qsizetype bytes) {
    const qsizetype allowed = std::min(bytes, _contentLeft);
    _contentLeft -= allowed;
    charge(bytes - allowed);
}

void Amf3Budget::charge(qsizetype bytes) {
    if ((_used += bytes) > _bound)
        throw SizeError(QString("AMF3: the values would take more than the %1 MiB that they may").arg(_bound >> 20));
}

SplicedBytes encodeAmf3Spliced(const Value& value) {
    Amf3Writer writer;
    writer.holdsLargeArrays = true;
    writer.writeValue(value);
    return writer.spliced();
}

QByteArray encodeAmf3(const Value& value) {
    Amf3Writer writer;
    writer.writeValue(value);
    return writer.bytes();
}

} // namespace lm::codec
