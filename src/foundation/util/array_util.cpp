/*
 * Splits text into typed values, copies lists and draws random whole numbers, for which
 * `randomBelow` is the single source.
 */
#include "foundation/util/array_util.h"

#include "foundation/util/object_util.h"

#include <QRandomGenerator>

namespace lm {

std::vector<Value> ArrayUtil::parseToArray(const QString& text, const QString& delimiter) {
    std::vector<Value> values;
    std::ranges::transform(text.split(delimiter), std::back_inserter(values), ObjectUtil::castValue);
    return values;
}

std::vector<Value> ArrayUtil::clone(std::vector<Value> list, bool deep) {
    // `list` came by value and is already the shallow copy; a deep one replaces its elements in
    // place.
    if (deep)
        std::ranges::transform(list, list.begin(), ObjectUtil::clone);
    return list;
}

std::vector<int> ArrayUtil::getIntArray(int lowest, int highest, bool repeat, int length) {
    // In 64 bits, since the full range of int has 2^32 numbers.
    const std::int64_t count = std::int64_t(highest) - lowest + 1;
    // Without the cap, three distinct numbers from 1 to 3 could never fill a length of 10 and the
    // loop would not end.
    const std::int64_t wanted = repeat ? length : std::min<std::int64_t>(length, count);
    std::vector<int> numbers;
    while (count > 0 && std::ssize(numbers) < wanted) {
        const int number = static_cast<int>(lowest + randomBelow(count));
        if (repeat || !contains(numbers, number))
            numbers.push_back(number);
    }
    return numbers;
}

std::int64_t ArrayUtil::randomBelow(std::int64_t count) {
    // Answers 0 to `count` - 1. `count` must be positive, which the callers check first.
    return QRandomGenerator::global()->bounded(qint64(count));
}

} // namespace lm
