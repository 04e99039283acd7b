#pragma once

#include "platform/codec/class_aliases.h"
#include "platform/core/value.h"

#include <optional>
#include <vector>

namespace lm::animator {

/// A list of records as an AMF3 object vector of their class, or null when there is no list.
template <class T>
Value objectVector(const std::optional<std::vector<Ref<T>>>& records) {
    if (!records)
        return nullptr;
    const auto list = make<ValueList>();
    list->type = ValueList::Type::ObjectVector;
    list->elementAlias = codec::classAliasOf(typeid(T));
    for (const auto& record : *records)
        list->items.emplace_back(record);
    return list;
}

/// The records of class `T` in a stored list, skipping anything else; none when the value is no list.
template <class T>
std::optional<std::vector<Ref<T>>> objectsFrom(const Value& value) {
    if (!value.isList())
        return std::nullopt;
    std::vector<Ref<T>> records;
    for (const auto& item : value.items())
        if (const auto record = item.asObject<T>())
            records.push_back(record);
    return records;
}

} // namespace lm::animator
