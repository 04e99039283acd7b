#pragma once

#include <QByteArray>
#include <QImage>

namespace lm::codec {

/// Each throws for a null image. The quality goes from 0 to 100.
QByteArray encodeJpeg(const QImage& image, int quality);
QByteArray encodePng(const QImage& image);
/// Any format that Qt reads, upright as the picture's orientation says (a photo, whichever way the camera was held).
/// Null when the bytes are no picture.
QImage decodeImage(const QByteArray& bytes);

} // namespace lm::codec
