/*
 * Converts a value of varying kind to what the caller asks for, and reaches into lists, maps and
 * objects by name or index. Conversions and lookups that do not fit give a neutral result, such as
 * NaN, empty text or an empty Value, whereas set throws when there is nothing to write to.
 * ValueMap keeps its members in order of insertion beside an index from name to position, and each
 * change has to keep the two in step.
 */
#include "platform/core/value.h"

#include "platform/core/errors.h"
#include "platform/core/property_table.h"

namespace lm {

Value Value::list(std::vector<Value> items) {
    return make<ValueList>(std::move(items));
}

Value Value::map(std::initializer_list<std::pair<QString, Value>> members) {
    const auto map = make<ValueMap>();
    // A name given twice keeps its first position and takes the last value.
    for (const auto& [name, value] : members)
        map->set(name, value);
    return map;
}

bool Value::toBool() const {
    // Only emptiness counts, so the texts "0" and "false" are true.
    if (isText())
        return !toString().isEmpty();
    // NaN is replaced by 0 and therefore counts as false.
    if (isNull() || isBool() || isNumber())
        return valueOr(toNumber(), 0) != 0;
    return true;
}

double Value::toNumber() const {
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(_data);
    case Kind::Int: return std::get<int>(_data);
    case Kind::Double: return std::get<double>(_data);
    // Blank text gives 0 and "12 px" gives NaN, since the whole text must be a number.
    case Kind::Text: return parseNumber(toString());
    case Kind::Date: return toDate().isValid() ? static_cast<double>(toDate().toMSecsSinceEpoch()) : NaN;
    default: return NaN;
    }
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Bool: return toBool() ? "true" : "false";
    case Kind::Int:
    case Kind::Double: return numberText(toNumber());
    case Kind::Text: return std::get<QString>(_data);
    case Kind::Bytes: return QString::fromUtf8(toBytes());
    case Kind::Date: return toDate().toString(Qt::ISODateWithMs);
    case Kind::Xml: return std::get<XmlText>(_data).text;
    // Nested lists leave an empty place: [1, [2, 3], 4] gives "1,,4".
    case Kind::List: {
        QStringList texts;
        for (const auto& item : asList()->items)
            texts << (item.isList() ? QString() : item.toString()); // A list can contain itself.
        return texts.join(',');
    }
    default: return {};
    }
}

QByteArray Value::toBytes() const {
    return kind() == Kind::Bytes ? std::get<QByteArray>(_data) : QByteArray();
}

QDateTime Value::toDate() const {
    return kind() == Kind::Date ? std::get<QDateTime>(_data) : QDateTime();
}

Value Value::operator[](const QString& name) const {
    if (const auto map = asMap())
        return map->get(name);
    if (const auto list = asList())
        return list->named.get(name);
    const auto object = asObject();
    const auto* property = object ? object->properties().find(name) : nullptr;
    // Unlike getProperty, an unknown name does not throw here; it reads the same as a member
    // without a getter.
    return property && property->get ? property->get(*object) : Value();
}

Value Value::operator[](int index) const {
    const auto list = asList();
    // The index is checked for its sign before it is cast to an unsigned type.
    return list && index >= 0 && index < std::ssize(list->items) ? list->items[static_cast<std::size_t>(index)]
                                                                 : Value();
}

bool Value::contains(const QString& name) const {
    if (const auto map = asMap())
        return map->contains(name);
    const auto object = asObject();
    // True also for a member that can only be written, although reading it gives an empty Value.
    return object && object->properties().find(name);
}

// Const because the change goes to the map or object referred to, not to this value.
void Value::set(const QString& name, Value value) const {
    if (const auto map = asMap())
        map->set(name, std::move(value));
    else if (const auto object = asObject())
        setProperty(*object, name, value);
    else
        throw Error("Value: cannot set \"" + name + "\" on a value that has no members");
}

std::vector<Value> Value::items() const {
    return isList() ? asList()->items : std::vector<Value>();
}

std::vector<std::pair<QString, Value>> Value::members() const {
    // A copy, so the caller may change the map while going through the result.
    if (const auto map = asMap())
        return {map->begin(), map->end()};
    std::vector<std::pair<QString, Value>> members;
    if (const auto object = asObject())
        for (const auto& property : object->properties())
            if (property.get)
                members.emplace_back(property.name, property.get(*object));
    return members;
}

bool Value::operator==(const Value& other) const {
    // The integer 1 equals the double 1.0, and NaN does not equal itself. Otherwise the kinds must
    // match too: the text "1" is not the number 1.
    return isNumber() && other.isNumber() ? toNumber() == other.toNumber() : _data == other._data;
}

Value ValueMap::get(const QString& name) const {
    const auto found = _positions.find(name);
    return found == _positions.end() ? Value() : _members[*found].second;
}

void ValueMap::set(const QString& name, Value value) {
    if (const auto found = _positions.constFind(name); found != _positions.cend()) {
        _members[*found].second = std::move(value);
        return;
    }
    // Must come before the append, while the size is still the index that the new member will get.
    _positions.insert(name, _members.size());
    _members.emplace_back(name, std::move(value));
}

void ValueMap::remove(const QString& name) {
    if (!contains(name))
        return;
    const std::size_t position = _positions.take(name);
    _members.erase(_members.begin() + static_cast<std::ptrdiff_t>(position));
    // Closes the gap, as the comparison counts as 1 or 0: after position 1 is removed, 0, 2, 3
    // become 0, 1, 2.
    for (auto& later : _positions)
        later -= later > position;
}

void ValueMap::clear() {
    _positions.clear();
    // The old members are destroyed only on return, so a destructor that comes back to this map
    // finds it already empty.
    const auto removed = std::exchange(_members, {});
}

} // namespace lm
