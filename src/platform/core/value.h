#pragma once

#include "platform/core/numbers.h"
#include "platform/core/object.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <variant>
#include <vector>

namespace lm {

class ValueMap;
struct ValueList;
struct ValueDictionary;

/// An XML document carried as its text.
struct XmlText {
    QString text;
    bool operator==(const XmlText&) const = default;
};

/// A dynamic value, for the data boundary only: AMF3, JSON, the settings store, properties by name.
///
/// Lists, maps, dictionaries and objects are shared: a copy of the value names the same one. Reading never fails: a
/// missing member is undefined, so `answer["data"]["id"].toInt()` is safe on any input.
class Value {
public:
    enum class Kind { Undefined, Null, Bool, Int, Double, Text, Bytes, Date, Xml, List, Map, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) : _data(nullptr) {}
    template <std::same_as<bool> B>
    Value(B value) : _data(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I value) {
        if (std::in_range<int>(value))
            _data = static_cast<int>(value);
        else
            _data = static_cast<double>(value);
    }
    Value(double value) : _data(value) {}
    Value(const char* text) : _data(QString::fromUtf8(text)) {}
    /// A null `QString` gives the empty text; pass `nullptr` for null.
    Value(QString text) : _data(std::move(text)) {}
    Value(QByteArray bytes) : _data(std::move(bytes)) {}
    Value(QDateTime date) : _data(std::move(date)) {}
    Value(XmlText xml) : _data(std::move(xml)) {}
    /// An empty reference gives null.
    template <class T>
    Value(Ref<T> shared) : _data(nullptr) {
        if (shared)
            _data = Ref<std::conditional_t<std::derived_from<T, Object>, Object, T>>(std::move(shared));
    }

    static Value list(std::vector<Value> items = {});
    /// `Value::map({{"title", title}, {"count", 3}})`
    static Value map(std::initializer_list<std::pair<QString, Value>> members = {});

    Kind kind() const { return static_cast<Kind>(_data.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    /// Null or undefined.
    bool isNull() const { return kind() <= Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Double; }
    bool isText() const { return kind() == Kind::Text; }
    bool isList() const { return kind() == Kind::List; }
    bool isMap() const { return kind() == Kind::Map; }

    /// False for undefined, null, false, 0, NaN and the empty text.
    bool toBool() const;
    /// Texts are parsed, null is 0, a date is its milliseconds; what has no number is NaN.
    double toNumber() const;
    int toInt() const { return lm::toInt(toNumber()); }
    /// Numbers and flags are printed and lists joined by commas. Null, undefined and maps give a null `QString`.
    QString toString() const;
    QByteArray toBytes() const;
    QDateTime toDate() const;

    /// Each is null when the value is of another kind.
    Ref<ValueList> asList() const { return shared<ValueList>(); }
    Ref<ValueMap> asMap() const { return shared<ValueMap>(); }
    Ref<ValueDictionary> asDictionary() const { return shared<ValueDictionary>(); }
    template <class T = Object>
    Ref<T> asObject() const {
        return as<T>(shared<Object>());
    }

    /// A map's member or an object's property.
    Value operator[](const QString& name) const;
    Value operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    Value operator[](int index) const;
    bool contains(const QString& name) const;
    /// Writes a map's member or an object's property; throws on anything else.
    void set(const QString& name, Value value) const;
    /// Copies, so they can be walked on a temporary. Each is empty when the value is of another kind.
    std::vector<Value> items() const;
    std::vector<std::pair<QString, Value>> members() const;

    /// Numbers compare by value, shared things by identity.
    bool operator==(const Value& other) const;

private:
    template <class T>
    Ref<T> shared() const {
        const auto* found = std::get_if<Ref<T>>(&_data);
        return found ? *found : nullptr;
    }

    std::variant<std::monostate, std::nullptr_t, bool, int, double, QString, QByteArray, QDateTime, XmlText,
                 Ref<ValueList>, Ref<ValueMap>, Ref<ValueDictionary>, Ref<Object>>
        _data;
};

/// Named members in the order of their insertion.
class ValueMap {
public:
    using Member = std::pair<QString, Value>;

    Value get(const QString& name) const;
    void set(const QString& name, Value value);
    void remove(const QString& name);
    void clear();
    bool contains(const QString& name) const { return _positions.contains(name); }
    std::size_t size() const { return _members.size(); }
    auto begin() const { return _members.begin(); }
    auto end() const { return _members.end(); }

    /// Set it to store a plain record as a sealed object of that class alias.
    QString alias;

private:
    std::vector<Member> _members;
    QHash<QString, std::size_t> _positions;
};

/// An array, or a vector with one element type.
struct ValueList {
    enum class Type { Array, IntVector, UintVector, DoubleVector, ObjectVector };

    std::vector<Value> items;
    Type type = Type::Array;
    ValueMap named;       ///< An array's members beside its items.
    QString elementAlias; ///< An object vector's element class; "*" for any.
    bool isFixed = false; ///< A vector whose length may not change.
};

/// Pairs with keys of any kind.
struct ValueDictionary {
    std::vector<std::pair<Value, Value>> entries;
    bool hasWeakKeys = false;
};

} // namespace lm
