#pragma once

#include "platform/core/value.h"

#include <algorithm>
#include <optional>

namespace lm {

struct ArrayUtil {
    ArrayUtil() = delete;

    /// The pieces, each as a flag or a number where it reads as one.
    static std::vector<Value> parseToArray(const QString& text, const QString& delimiter);
    static std::vector<Value> clone(std::vector<Value> list, bool deep = true);
    /// Random whole numbers, both ends included. Without `repeat` they are distinct, and so may be fewer than `length`.
    static std::vector<int> getIntArray(int lowest, int highest, bool repeat = false, int length = 10);

    template <class T>
    static bool contains(const std::vector<T>& list, const std::type_identity_t<T>& value) {
        return std::ranges::find(list, value) != list.end();
    }

    /// Removes the first element equal to the value. A null `Value` is never removed.
    template <class T>
    static bool remove(std::vector<T>& list, const std::type_identity_t<T>& value) {
        if constexpr (std::same_as<T, Value>)
            if (value.isNull())
                return false;
        const auto found = std::ranges::find(list, value);
        if (found == list.end())
            return false;
        list.erase(found);
        return true;
    }

    template <class T>
    static std::optional<T> randomChoose(const std::vector<T>& list) {
        return list.empty() ? std::nullopt : std::optional(list[randomBelow(std::ssize(list))]);
    }

    /// Takes the chosen element out of the list.
    template <class T>
    static std::optional<T> randomPick(std::vector<T>& list) {
        if (list.empty())
            return {};
        const auto chosen = list.begin() + randomBelow(std::ssize(list));
        std::optional<T> element = std::move(*chosen);
        list.erase(chosen);
        return element;
    }

private:
    static std::int64_t randomBelow(std::int64_t count);
};

} // namespace lm
