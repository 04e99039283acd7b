#pragma once

#include "platform/core/value.h"

namespace lm {

/// Keeps what was fetched for some minutes: in memory and, from 30 minutes up, in the storage folder too, where it
/// survives a restart. A file that has vanished or cannot be read is a miss. Nothing here throws.
struct CacheHandler {
    CacheHandler() = delete;

    static constexpr auto EXPIRE_FILE_SUFFIX = "-expiration";
    /// The key under which the image at an address is cached.
    static QString imageKey(const QString& url) { return "LMImageLoader-" + url; }

    static bool hasFileForKey(const QString& key);
    static void store(const QString& key, const Value& value, int minutes = 0);
    /// Undefined for a miss.
    static Value restore(const QString& key);
    static void remove(const QString& key);

    static void storeBitmap(const QString& key, const QImage& bitmap, int minutes = 0);
    /// Null for a miss.
    static QImage restoreBitmap(const QString& key);
};

} // namespace lm
