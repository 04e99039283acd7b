#pragma once

#include <QByteArray>
#include <QImage>

namespace lm::codec {

/// Each throws for a null image. The quality goes from 0 to 100.
QByteArray encodeJpeg(const QImage& image, int quality);
QByteArray encodePng(const QImage& image);

} // namespace lm::codec
