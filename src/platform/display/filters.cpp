/*
 * Turns a picture of an object into a shadow or a recoloured picture. The shadow filter fixes its
 * offset and blur width at construction, and `reach` and `apply` both use them: one for the
 * padding, the other, times the scale, for the drawing. The colour matrix factories fill four rows
 * of five numbers, which `apply` runs over the pixels.
 */
#include "platform/display/filters.h"

#include "platform/display/pixels.h"

#include <QPainter>

#include <span>

namespace lm::display {

// The deviation grows with the root of the blur: 1 gives 2, 4 gives 4. A negative blur counts as
// 0, since its root would be NaN.
DropShadowFilter::DropShadowFilter(double distance, double angle, Rgb color, double alpha, double blur)
    : _offset(distance * std::cos(angle), distance * std::sin(angle)), _color(color), _alpha(alpha),
      _deviation(2 * std::sqrt(std::max(blur, 0.0))) {}

// Three deviations hold nearly all of a Gaussian blur. With the default arguments the offset is
// about 2.83 each way and the deviation 2, so the reach is ceil(6 + 2.83) = 9.
double DropShadowFilter::reach() const {
    return std::ceil(3 * _deviation + std::max(std::abs(_offset.x()), std::abs(_offset.y())));
}

QImage DropShadowFilter::apply(QImage content, double scale) const {
    QImage silhouette = blankImage(content.size());
    QPainter painter(&silhouette);
    painter.drawImage(_offset * scale, content);
    // Keeps the alpha drawn so far and replaces the colour, so the content must be drawn before
    // the fill.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(silhouette.rect(), toColor(_color, _alpha));
    // The painter must let go of the image before it is moved away.
    painter.end();
    return blurred(std::move(silhouette), _deviation * scale);
}

Ref<ColorMatrixFilter> ColorMatrixFilter::saturation(double amount) {
    constexpr std::array Luma{0.299, 0.587, 0.114};
    Matrix matrix{};
    // Each row adds up to 1, so greys stay as they are. At −1 the diagonal's own part vanishes and
    // the three rows become the same weights, which gives grey.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix[5 * row + column] = (row == column ? 1 + amount : 0) - amount * Luma[column];
    // Row 3, column 3: alpha passes through unchanged.
    matrix[18] = 1;
    return make<ColorMatrixFilter>(matrix);
}

Ref<ColorMatrixFilter> ColorMatrixFilter::brightness(double amount) {
    const double shift = 255 * amount;
    return make<ColorMatrixFilter>(Matrix{1, 0, 0, 0, shift, 0, 1, 0, 0, shift, 0, 0, 1, 0, shift, 0, 0, 0, 1, 0});
}

Ref<ColorMatrixFilter> ColorMatrixFilter::silhouette(Rgb color) {
    const auto channel = [color](int shift) { return double((color >> shift) & 0xFF); };
    return make<ColorMatrixFilter>(
        Matrix{0, 0, 0, 0, channel(16), 0, 0, 0, 0, channel(8), 0, 0, 0, 0, channel(0), 0, 0, 0, 1, 0});
}

QImage ColorMatrixFilter::apply(QImage content, double) const {
    // `bits()` detaches a shared image, so other holders keep their pixels. The cast needs 32-bit
    // premultiplied pixels.
    for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(content.bits()), content.sizeInBytes() / 4)) {
        // Clear pixels stay clear, even if the matrix has an alpha offset.
        if (qAlpha(pixel) == 0)
            continue;
        // The factors and offsets apply to straight colours; on premultiplied ones an offset would
        // weigh more on faint pixels.
        const QRgb p = qUnpremultiply(pixel);
        const auto channel = [&](int row) {
            const double* m = &_matrix[5 * row];
            return std::clamp(roundToInt(m[0] * qRed(p) + m[1] * qGreen(p) + m[2] * qBlue(p) + m[3] * qAlpha(p) + m[4]),
                              0, 255);
        };
        pixel = qPremultiply(qRgba(channel(0), channel(1), channel(2), channel(3)));
    }
    return content;
}

} // namespace lm::display
