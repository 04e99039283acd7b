#pragma once

#include "platform/core/value.h"

namespace lm {

/// Values in memory for some minutes. An expired one stays until the next sweep, which comes every minute while there
/// is anything to sweep.
struct MemCache {
    MemCache() = delete;

    static bool hasObject(const QString& key);
    static void store(const QString& key, Value value, int minutes = 0);
    /// Undefined when there is none.
    static Value restore(const QString& key);
    static void remove(const QString& key);
};

} // namespace lm
