#include "platform/codec/images.h"

#include "platform/codec/byte_stream.h"

#include <QBuffer>
#include <QImageReader>

namespace lm::codec {
namespace {

QByteArray encode(const QImage& image, const char* format, int quality) {
    QBuffer buffer;
    if (!image.save(&buffer, format, quality))
        throw FormatError(QString(format) + ": the picture could not be encoded");
    return buffer.data();
}

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    return encode(image, "JPEG", quality);
}

QByteArray encodePng(const QImage& image) {
    return encode(image, "PNG", -1);
}

QImage decodeImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace lm::codec
