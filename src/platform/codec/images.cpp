/*
 * Encodes pictures as JPEG or PNG and decodes picture data under a limit on its size. Decoding
 * opens a `Reading`, takes the header first, and lets the same reader go on to the pixels only
 * when the sides and the estimated memory are admitted. `tryDecodePicture` turns a `FormatError`
 * into a null image and lets unrelated exceptions pass.
 */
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
    // The buffer grew in steps as it was written; what is kept, such as every slide's thumbnail, takes its size only.
    QByteArray bytes = std::move(buffer.buffer());
    bytes.squeeze();
    return bytes;
}

/// A reader over the bytes, which it does not copy: they must outlive it.
struct Reading {
    Reading(QByteArrayView bytes, const char* format)
        : data(QByteArray::fromRawData(bytes.data(), bytes.size())), buffer(&data), reader(&buffer, format) {
        reader.setAutoTransform(true);
    }

    std::optional<PictureHeader> header() {
        const QSize size = reader.size();
        if (!size.isValid())
            return std::nullopt;
        // Qt gives the size as stored, while `read` turns the picture, so the sides are swapped
        // here. The flag is also part of the 270° and mirrored quarter turns: for each, 4000 ×
        // 3000 becomes 3000 × 4000.
        const bool turns = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        return PictureHeader{turns ? size.transposed() : size, reader.imageFormat()};
    }

    // The order matters: the buffer points to `data` and the reader to the buffer, and members are
    // built in this order and destroyed in reverse.
    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
};

} // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    return encode(image, "JPEG", quality);
}

QByteArray encodePng(const QImage& image) {
    return encode(image, "PNG", -1);
}

qsizetype PictureHeader::decodedBytes() const {
    // Bits are rounded up to whole bytes, and a pixel counts for at least 4: 4000 × 3000 pixels
    // come to 48,000,000 bytes at 1 or 32 bits each, and to 96,000,000 at 64.
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qsizetype(std::max(size.width(), 0)) * std::max(size.height(), 0) * std::max(4, (bits + 7) / 8);
}

std::optional<PictureHeader> readPictureHeader(QByteArrayView bytes, const char* format) {
    return Reading(bytes, format).header();
}

QImage decodePicture(QByteArrayView bytes, qsizetype limit, const char* format) {
    Reading reading(bytes, format);
    const std::optional<PictureHeader> header = reading.header();
    if (!header)
        throw FormatError("Picture: the data holds no picture that can be read");
    // Checked before the pixels are decoded, since a small file can name huge sides.
    if (header->size.width() > MaxPictureSide || header->size.height() > MaxPictureSide ||
        header->decodedBytes() > limit)
        throw SizeError(QStringLiteral("Picture: %1 × %2 pixels are more than a picture may have here")
                            .arg(header->size.width())
                            .arg(header->size.height()));
    // The decoder's own bound, in whole MiB, must not refuse what the check above admits.
    reading.reader.setAllocationLimit(int(std::min<qsizetype>(limit / (1 << 20) + 1, 1 << 20)));
    QImage image = reading.reader.read();
    if (image.isNull())
        throw FormatError("Picture: " + reading.reader.errorString());
    return image;
}

QImage tryDecodePicture(QByteArrayView bytes, qsizetype limit, const char* format) {
    try {
        return decodePicture(bytes, limit, format);
    } catch (const FormatError&) {
        return {};
    }
}

} // namespace lm::codec
