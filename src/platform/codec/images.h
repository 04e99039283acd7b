#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace lm::codec {

/// Each throws for a null image. The quality goes from 0 to 100.
QByteArray encodeJpeg(const QImage& image, int quality);
QByteArray encodePng(const QImage& image);

/// The longest side of a picture that the display and the 3D engine take.
inline constexpr int MaxPictureSide = 8192;
/// What one picture from outside may take once decoded, as it is shown: 4096 × 4096 pixels at 32 bits.
inline constexpr qsizetype MaxPictureBytes = qsizetype(4096) * 4096 * 4;
/// What the largest picture that the 3D engine takes needs decoded; for one picture that is not kept on a screen
/// among others, such as a photo that the user picks to cut a part of it.
inline constexpr qsizetype LargestPictureBytes = qsizetype(MaxPictureSide) * MaxPictureSide * 4;

/// What a picture's header says, read without decoding it.
struct PictureHeader {
    QSize size;
    /// How the decoder will lay its pixels out, when it says so before decoding.
    QImage::Format format = QImage::Format_Invalid;

    /// What decoding it and showing it take: at least 32 bits a pixel, for a picture of fewer bits is turned into
    /// 32 to be shown, and more for one of deeper pixels.
    qsizetype decodedBytes() const;
};

/// Null when the bytes hold no picture whose header can be read. `format` ("PNG") skips the guess from content.
std::optional<PictureHeader> readPictureHeader(QByteArrayView bytes, const char* format = nullptr);

/// The one way to decode a picture from outside bytes (PNG, JPEG, GIF), upright as its camera meant it. The header
/// is checked first: a side beyond `MaxPictureSide`, or a decoded size beyond `limit` (see `decodedBytes`), throws
/// `SizeError` before a pixel is decoded, whatever the depth at which the file stores its pixels. Bytes that are no
/// picture or a damaged one throw `FormatError`.
QImage decodePicture(QByteArrayView bytes, qsizetype limit = MaxPictureBytes, const char* format = nullptr);
/// The same, with a null image in place of either error.
QImage tryDecodePicture(QByteArrayView bytes, qsizetype limit = MaxPictureBytes, const char* format = nullptr);

} // namespace lm::codec
