/*
 * Stores keys and entries in two vectors that run in parallel, so one index serves both and each
 * insertion or removal must touch both. Keyed lookups go through a linear search, and a lazily
 * built copy of the values is dropped by whatever changes the list.
 */
#include "animator/model/hash_list.h"

#include <algorithm>

namespace lm::animator {

std::size_t HashList::set(const QString& key, const Value& value) {
    _values.reset();
    const auto found = std::ranges::find(_keys, key);
    if (found != _keys.end()) {
        const auto index = static_cast<std::size_t>(found - _keys.begin());
        // Changes the entry in place instead of replacing it, so holders of the entry see the new
        // value.
        _entries[index]->value = value;
        return index;
    }
    _keys.push_back(key);
    _entries.push_back(make<HashData>(key, value));
    return _keys.size() - 1;
}

int HashList::keyIndex(const QString& key, bool caseInsensitive) const {
    if (const auto found = std::ranges::find(_keys, key); found != _keys.end())
        return static_cast<int>(found - _keys.begin());
    // Walks backwards so that the latest match wins: with the keys "Ab" and "aB", "ab" finds index
    // 1.
    if (caseInsensitive)
        for (auto index = static_cast<int>(_keys.size()) - 1; index >= 0; --index)
            if (_keys[static_cast<std::size_t>(index)].compare(key, Qt::CaseInsensitive) == 0)
                return index;
    return -1;
}

Ref<HashData> HashList::remove(const QString& key, bool caseInsensitive) {
    const int index = keyIndex(key, caseInsensitive);
    if (index < 0)
        return nullptr;
    _values.reset();
    // Held before the erase so that it can be handed back; later entries move down by one index.
    auto entry = _entries[static_cast<std::size_t>(index)];
    _keys.erase(_keys.begin() + index);
    _entries.erase(_entries.begin() + index);
    return entry;
}

Value HashList::get(const QString& key, bool caseInsensitive) const {
    const int index = keyIndex(key, caseInsensitive);
    // A stored null and an absent key look the same here; keyIndex tells them apart.
    return index < 0 ? Value(nullptr) : _entries[static_cast<std::size_t>(index)]->value;
}

Ref<HashData> HashList::getByIndex(std::size_t index) const {
    return index < _entries.size() ? _entries[index] : nullptr;
}

Ref<HashData> HashList::getByValue(const Ref<HashData>& entry) const {
    return std::ranges::find(_entries, entry) != _entries.end() ? entry : nullptr;
}

void HashList::clear() {
    _keys.clear();
    _entries.clear();
    _attributes.clear();
    _values.reset();
}

const std::vector<Value>& HashList::values() const {
    if (!_values) {
        _values.emplace();
        for (const auto& entry : _entries)
            _values->push_back(entry->value);
    }
    return *_values;
}

} // namespace lm::animator
