#include "platform/codec/byte_stream.h"
#include "platform/codec/images.h"

#include <gmock/gmock.h>

namespace lm::codec {
namespace {

QByteArray pngOf(QSize size, QImage::Format format) {
    QImage image(size, format);
    image.fill(0);
    return encodePng(image);
}

// A file may store its pixels at one bit each, but they are shown at 32: the bound holds for what is shown, and for
// deeper pixels at their own depth, and it is applied to the header before a pixel is decoded.
TEST(Pictures, AreBoundedAtTheDepthTheyAreShownAtBeforeTheyAreDecoded) {
    struct Case {
        const char* what;
        QSize size;
        QImage::Format format;
        qsizetype limit;
        bool opens;
    };
    const Case cases[] = {
        {"one bit, 4096 square: 64 MiB shown", {4096, 4096}, QImage::Format_Mono, MaxPictureBytes, true},
        {"one bit, a row more", {4096, 4097}, QImage::Format_Mono, MaxPictureBytes, false},
        {"one bit, 5790 square: 4 MiB stored, 128 MiB shown",
         {5790, 5790},
         QImage::Format_Mono,
         MaxPictureBytes,
         false},
        {"the same, for the engine's largest", {5790, 5790}, QImage::Format_Mono, LargestPictureBytes, true},
        {"a side beyond the largest, under any limit", {8193, 1}, QImage::Format_Mono, LargestPictureBytes, false},
        {"8 bits a channel, 4 MB under 5 MB", {1000, 1000}, QImage::Format_ARGB32, 5'000'000, true},
        {"16 bits a channel, 8 MB under 5 MB", {1000, 1000}, QImage::Format_RGBA64, 5'000'000, false},
    };
    for (const auto& [what, size, format, limit, opens] : cases) {
        const QByteArray png = pngOf(size, format);
        if (opens) {
            EXPECT_EQ(decodePicture(png, limit).size(), size) << what;
        } else {
            EXPECT_THROW(decodePicture(png, limit), SizeError) << what;
            EXPECT_TRUE(tryDecodePicture(png, limit).isNull()) << what;
        }
    }

    const auto header = readPictureHeader(pngOf({5790, 5790}, QImage::Format_Mono));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size, QSize(5790, 5790));
    EXPECT_EQ(header->decodedBytes(), qsizetype(5790) * 5790 * 4);
    EXPECT_FALSE(readPictureHeader("no picture"));
    EXPECT_THROW(decodePicture("no picture"), FormatError);
    EXPECT_THROW(decodePicture(pngOf({10, 10}, QImage::Format_RGB32).chopped(20)), FormatError);
}

} // namespace
} // namespace lm::codec
