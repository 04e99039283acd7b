/*
 * Keeps values in two places under one key: in memory for any lifetime, and on disk as well when
 * they are to live long enough. Reading asks memory first and falls back on the file, whose expiry
 * stands as text in a second file beside it. Bitmaps pass through the same store as a record of
 * size and raw pixels. Failures on disk are not reported; a value that cannot be read comes back
 * empty.
 */
#include "webapi/cache/cache_handler.h"

#include "platform/codec/amf3.h"
#include "platform/codec/digests.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "webapi/cache/mem_cache.h"

namespace lm {
namespace {

// In minutes.
constexpr int ShortestStayOnDisk = 30;

// The digest turns any key into a file name of fixed length without special characters. The memory
// cache uses the same path as its key.
QString pathOf(const QString& key) {
    return runtime::storagePath("cache/" + codec::md5Text(key));
}

} // namespace

bool CacheHandler::hasFileForKey(const QString& key) {
    const QString path = pathOf(key);
    if (MemCache::hasObject(path))
        return true;
    const qint64 expiry = runtime::tryReadText(path + EXPIRE_FILE_SUFFIX).value_or(QString()).toLongLong();
    // A missing or unreadable expiry reads as 0, which means that the file does not expire.
    if (expiry <= 0 || expiry >= Clock::date().toMSecsSinceEpoch())
        return runtime::exists(path);
    runtime::tryRemovePath(path);
    return false;
}

void CacheHandler::store(const QString& key, const Value& value, int minutes) {
    const QString path = pathOf(key);
    // The disk copy has to be deleted here, because the return below comes before any work on
    // files.
    if (minutes == 0)
        remove(key);
    MemCache::store(path, value, minutes);
    if (minutes < ShortestStayOnDisk)
        return;
    try {
        // The expiry goes first: a value without one would be kept for ever.
        runtime::writeFile(path + EXPIRE_FILE_SUFFIX,
                           QByteArray::number(Clock::date().addSecs(minutes * 60LL).toMSecsSinceEpoch()));
        runtime::writeFile(path, codec::encodeAmf3(value));
    } catch (const Error&) {
        // It is still served from memory.
    }
}

Value CacheHandler::restore(const QString& key) {
    const QString path = pathOf(key);
    // Checking first also deletes an expired file, so the read below never returns a stale value.
    if (!hasFileForKey(key) || MemCache::hasObject(path))
        return MemCache::restore(path);
    try {
        return codec::decodeAmf3(runtime::readFile(path));
    } catch (const Error&) {
        return {};
    }
}

void CacheHandler::remove(const QString& key) {
    runtime::tryRemovePath(pathOf(key));
    MemCache::remove(pathOf(key));
}

void CacheHandler::storeBitmap(const QString& key, const QImage& bitmap, int minutes) {
    // This format has four bytes to a pixel and no padding between rows, so a bitmap of 2 by 3
    // gives exactly 24 bytes. They are stored in the order alpha, red, green, blue on any machine.
    const QImage pixels = bitmap.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes(pixels.sizeInBytes(), Qt::Uninitialized);
    qToBigEndian<QRgb>(pixels.constBits(), bytes.size() / 4, bytes.data());
    const Value rectangle = Value::map({{"x", 0}, {"y", 0}, {"width", pixels.width()}, {"height", pixels.height()}});
    rectangle.asMap()->alias = "Rectangle";
    store(key, Value::map({{"rectangle", rectangle}, {"bytes", bytes}}), minutes);
}

QImage CacheHandler::restoreBitmap(const QString& key) {
    const Value record = restore(key);
    const QSize size(record["rectangle"]["width"].toInt(), record["rectangle"]["height"].toInt());
    const QByteArray bytes = record["bytes"].toBytes();
    // A missing record has the size 0 by 0 and ends here. The count must match too, since the copy
    // below fills the bitmap by the length of the bytes.
    if (size.isEmpty() || bytes.size() / 4 != qint64{size.width()} * size.height())
        return {};
    QImage bitmap(size, QImage::Format_ARGB32);
    qFromBigEndian<QRgb>(bytes.constData(), bytes.size() / 4, bitmap.bits());
    return bitmap;
}

} // namespace lm
