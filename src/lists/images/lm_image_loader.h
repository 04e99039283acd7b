#pragma once

#include "platform/kit/base/image_loader.h"

namespace lm {

/// The image control of thumbnails and previews: it caches what it downloads and can round the corners. Besides its
/// base's COMPLETE and FAILED it raises `FileEvent::PROGRESS`. Any new content ends the load of the one before.
class LMImageLoader : public kit::ImageLoader {
public:
    /// `cornerRadius` is the width of the corners' circle, in the picture's pixels. With a negative `cacheMinutes`
    /// nothing is stored, but what others have stored is used.
    explicit LMImageLoader(int cornerRadius = 0, int cacheMinutes = 30);

    static void removeFromCache(const QString& url);

    /// Decoded in a later turn; bytes that are no picture leave the present one. No bytes clear it.
    void setJpeg(const QByteArray& bytes);
    /// A null image clears the picture.
    void setBitmap(const QImage& bitmap);

private:
    void load(const QString& address) override;
    void onImageLoaded(const QImage& image) override;
    QImage rounded(const QImage& image) const;

    int _cornerRadius;
    int _cacheMinutes;
};

} // namespace lm
