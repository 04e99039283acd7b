/*
 * Holds the copied bytes, text and picture in one `Content` for the whole program, with the
 * picture's size beside it. Setting one kind leaves the others alone, while `cleanAllData`
 * replaces them together. A reader of the bytes asks for their type, gets the matching
 * deserializer and calls it on them.
 */
#include "shell/clipboard/clipboard.h"

#include "platform/codec/amf3.h"
#include "platform/core/global.h"
#include "shell/clipboard/math_function_vo.h"

#include <QtEndian>

namespace lm {

namespace {

struct Content {
    Ref<QByteArray> data;
    QString dataType;
    QString text;
    QImage bitmap;
};

Global<Content> content;
// Kept outside `Content`, because cleaning replaces the whole of that and the size has to survive
// it.
Global<QSize> bitmapSize{[] { return QSize(0, 0); }};

Ref<Object> readMathFunction(const QByteArray& bytes) {
    // The aliases have to be known before decoding, which finds classes by them.
    MathFunctionVO::registerAliases();
    return codec::decodeAmf3(bytes).asObject<MathFunctionVO>();
}

} // namespace

void Clipboard::saveByteArrayToClipboard(Ref<QByteArray> bytes, const QString& dataType) {
    content->data = std::move(bytes);
    content->dataType = dataType;
}

Ref<QByteArray> Clipboard::data() {
    return content->data;
}

QString Clipboard::dataType() {
    return content->dataType;
}

Clipboard::Deserializer Clipboard::deserializerForDataType(const QString& dataType) {
    return dataType == ClipboardDataTypes::MATH_FUNCTION_VO ? readMathFunction : nullptr;
}

QString Clipboard::text() {
    return content->text;
}

void Clipboard::setText(const QString& text) {
    content->text = text;
}

QImage Clipboard::bitmapdata() {
    return content->bitmap;
}

void Clipboard::setBitmapdata(const QImage& bitmap) {
    // With 32 bits a pixel the rows have no padding, which `bitmapdataByteArray` relies on. The
    // copy detaches the picture from pixel memory that the caller may own.
    content->bitmap = bitmap.convertToFormat(QImage::Format_ARGB32).copy();
    bitmapSize = bitmap.size();
}

QByteArray Clipboard::bitmapdataByteArray() {
    const QImage& bitmap = content->bitmap;
    if (bitmap.isNull())
        return {};
    QByteArray pixels(bitmap.sizeInBytes(), Qt::Uninitialized);
    // A pixel is one number, 0xAARRGGBB, in the machine's byte order; big-endian order puts alpha
    // first on any machine. A picture of 2 by 3 pixels gives 24 bytes, converted as 6 numbers, and
    // 0x80FF0010 becomes the bytes 80 FF 00 10.
    qToBigEndian<quint32>(bitmap.constBits(), pixels.size() / 4, pixels.data());
    return pixels;
}

int Clipboard::bitmapdataWidth() {
    return bitmapSize->width();
}

int Clipboard::bitmapdataHeight() {
    return bitmapSize->height();
}

void Clipboard::cleanAllData() {
    content = Content();
}

} // namespace lm
