#pragma once

#include "platform/core/value.h"

#include <QHash>
#include <vector>

namespace lm::animator {

/// One entry of a `HashList`. The list hands out its own entries, so a later `set` shows through them.
class HashData : public Object {
public:
    explicit HashData(QString key = "", Value value = {}) : key(std::move(key)), value(std::move(value)) {}

    QString key;
    Value value;
};

/// A list in insertion order that is also looked up by key, exactly or ignoring case, with a few text attributes. The
/// element structure keeps its elements, groups and roots in these; lookups are linear, for lists of a few hundred.
class HashList {
public:
    std::size_t length() const { return _keys.size(); }
    /// A known key keeps its place and takes the new value. Answers the entry's index.
    std::size_t set(const QString& key, const Value& value);
    Ref<HashData> remove(const QString& key, bool caseInsensitive = false);
    /// -1 when absent. An exact match wins; without one, ignoring case, the latest key of those that match.
    int keyIndex(const QString& key, bool caseInsensitive = false) const;
    /// Null when absent.
    Value get(const QString& key, bool caseInsensitive = false) const;
    Ref<HashData> getByIndex(std::size_t index) const;
    /// The entry itself when it belongs to this list.
    Ref<HashData> getByValue(const Ref<HashData>& entry) const;

    void addAttr(const QString& name, const QString& value) { _attributes.insert(name, value); }
    /// Null when absent.
    QString getAttr(const QString& name) const { return _attributes.value(name); }
    void clear();

    std::vector<Ref<HashData>> list() const { return _entries; }
    const std::vector<QString>& keys() const { return _keys; }
    /// The same vector until the list changes: walking it every frame costs nothing.
    const std::vector<Value>& values() const;

private:
    std::vector<QString> _keys;
    std::vector<Ref<HashData>> _entries;
    QHash<QString, QString> _attributes;
    mutable std::optional<std::vector<Value>> _values;
};

} // namespace lm::animator
