/*
 * Adds a picture cache and rounded corners to the base image loader. An address is looked up in
 * the cache first and goes to the base only on a miss; what the base loads is rounded, perhaps
 * stored, and shown. Bytes and bitmaps handed in directly bypass the cache.
 */
#include "lists/images/lm_image_loader.h"

#include "model/events/list_events.h"
#include "platform/codec/images.h"
#include "platform/display/pixels.h"
#include "webapi/cache/cache_handler.h"

#include <QPainter>

namespace lm {

namespace {

/// A file on this machine is as quick to read as the cache, and may be saved over at any time. Texture files are never
/// cached.
bool isCacheable(const QString& address) {
    return address.startsWith("http", Qt::CaseInsensitive) && !address.endsWith("atf", Qt::CaseInsensitive);
}

} // namespace

LMImageLoader::LMImageLoader(int cornerRadius, int cacheMinutes)
    : _cornerRadius(cornerRadius), _cacheMinutes(cacheMinutes) {
    // Passes the base's progress on as a file event, for listeners that know only that kind.
    on(LOAD_PROGRESS, this, [this](const Progress& progress) {
        dispatchEvent(FileEvent(FileEvent::PROGRESS, nullptr, static_cast<double>(progress.bytesLoaded),
                                static_cast<double>(progress.bytesTotal)));
    });
}

void LMImageLoader::removeFromCache(const QString& url) {
    CacheHandler::remove(CacheHandler::imageKey(url));
}

void LMImageLoader::setJpeg(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return setBitmap({});
    // The loader may be gone by the time this runs, so only a weak reference is kept.
    beginLoad().after(0ms, [self = Weak<LMImageLoader>(this), bytes] {
        const auto loader = self.lock();
        if (const QImage image = codec::tryDecodePicture(bytes); loader && !image.isNull())
            loader->setBitmap(image);
    });
}

void LMImageLoader::setBitmap(const QImage& bitmap) {
    // Ends any load under way and clears the picture, so a null image needs nothing more.
    setSource(QString());
    if (!bitmap.isNull())
        showImage(rounded(bitmap));
}

void LMImageLoader::load(const QString& address) {
    const QImage cached =
        isCacheable(address) ? CacheHandler::restoreBitmap(CacheHandler::imageKey(address)) : QImage();
    if (cached.isNull())
        ImageLoader::load(address);
    else
        showImage(cached);
}

void LMImageLoader::onImageLoaded(const QImage& image) {
    const QImage picture = rounded(image);
    // Zero minutes still stores; only a negative time does not.
    if (_cacheMinutes >= 0 && isCacheable(address()))
        CacheHandler::storeBitmap(CacheHandler::imageKey(address()), picture, _cacheMinutes);
    showImage(picture);
}

QImage LMImageLoader::rounded(const QImage& image) const {
    if (_cornerRadius <= 0)
        return image;
    QImage result = display::blankImage(image.size());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The picture serves as the brush, so that only the rounded shape is filled with it and the
    // corners stay blank.
    painter.setBrush(image);
    // The member is the corner circle's diameter: a value of 20 gives a radius of 10.
    painter.drawRoundedRect(image.rect(), _cornerRadius / 2.0, _cornerRadius / 2.0);
    return result;
}

} // namespace lm
