/*
 * Helpers for snapping to device pixels and for making, tinting and blurring images. Snapping maps
 * through the painter's combined transform, rounds there and maps back, so callers stay in their
 * own coordinates. Tinting and blurring first convert to premultiplied ARGB, because they then
 * work on the raw 32-bit pixels in place.
 */
#include "platform/display/pixels.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace lm::display {
namespace {

/// From the painter's coordinates to device pixels.
QTransform toDevice(const QPainter& painter) {
    return painter.combinedTransform();
}

// Moves, scales and mirrorings pass. Any rotation, even by 90 degrees, fails, and so does a scale
// of 0, which could not be mapped back.
bool isUpright(const QTransform& transform) {
    return transform.type() <= QTransform::TxScale && transform.isInvertible();
}

// Halves go up on both sides of zero: -2.5 becomes -2, where std::round would give -3. Shapes thus
// round alike wherever they lie.
QPointF rounded(QPointF point) {
    return {std::floor(point.x() + 0.5), std::floor(point.y() + 0.5)};
}

/// A box blur of one row or column. The two outermost samples weigh `edge`/256, so the radius can be a fraction.
void blurLine(QRgb* first, qsizetype stride, int count, int radius, int edge, std::vector<QRgb>& padded) {
    // The line is copied because it is overwritten while still being read. Sample 0 lands at
    // radius + 1; the zeros around it are the transparent outside and keep `before` and `after`
    // within the buffer at both ends.
    padded.assign(count + 2 * radius + 3, 0);
    for (int i = 0; i < count; ++i)
        padded[i + radius + 1] = first[i * stride];

    const auto channel = [](QRgb pixel, int c) { return int(pixel >> (8 * c) & 0xFF); };
    // With radius 1 and edge 64 the weight is 896. A lone 255 becomes 73 on itself and its direct
    // neighbours and 18 two pixels away, which adds up to 255 again.
    const int weight = 256 * (2 * radius + 1) + 2 * edge;
    std::array<int, 4> sums{};
    for (int i = 1; i <= 2 * radius + 1; ++i)
        for (int c = 0; c < 4; ++c)
            sums[c] += channel(padded[i], c);
    for (int i = 0; i < count; ++i) {
        const QRgb before = padded[i], oldest = padded[i + 1], after = padded[i + 2 * radius + 2];
        QRgb pixel = 0;
        for (int c = 0; c < 4; ++c) {
            pixel |= QRgb((256 * sums[c] + edge * (channel(before, c) + channel(after, c)) + weight / 2) / weight)
                     << (8 * c);
            // Slides the window by one sample, so the cost per pixel does not grow with the
            // radius.
            sums[c] += channel(after, c) - channel(oldest, c);
        }
        first[i * stride] = pixel;
    }
}

} // namespace

QImage blankImage(QSizeF size) {
    // The small tolerance keeps a length such as 20.0000001 from taking a 21st pixel. Zero,
    // negative and NaN lengths fail the test and give 1.
    const auto side = [](double length) {
        return length > 1 ? int(std::min<double>(std::ceil(length - 1e-6), LargestImageSide)) : 1;
    };
    QImage image(side(size.width()), side(size.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor toColor(Rgb color, double alpha) {
    QColor result = QColor::fromRgb(color);
    result.setAlphaF(alpha > 0 ? float(std::min(alpha, 1.0)) : 0);
    return result;
}

QSizeF deviceScale(const QPainter& painter) {
    const QTransform t = toDevice(painter);
    // The lengths of the mapped unit vectors, so a rotation does not change the result.
    return {std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())};
}

QPointF snapped(const QPainter& painter, QPointF point) {
    const QTransform transform = toDevice(painter);
    return isUpright(transform) ? transform.inverted().map(rounded(transform.map(point))) : point;
}

QRectF snapped(const QPainter& painter, const QRectF& rect) {
    const QTransform transform = toDevice(painter);
    if (!isUpright(transform) || rect.isEmpty())
        return rect;
    const QRectF exact = transform.mapRect(rect);
    // Edges are rounded, not the size, so rectangles that share an edge still meet: 10.4 to 20.6
    // becomes 10 to 21. A side from 10.1 to 10.4 would round to nothing and is widened to one
    // pixel; one under 0.1 may vanish.
    QRectF whole(rounded(exact.topLeft()), rounded(exact.bottomRight()));
    // A hairline must not round away.
    whole.setSize(whole.size().expandedTo({exact.width() < 0.1 ? 0. : 1., exact.height() < 0.1 ? 0. : 1.}));
    return transform.inverted().mapRect(whole);
}

QRectF snapForFilling(QPainter& painter, const QRectF& rect) {
    // The hint is set either way and stays on the painter after the call.
    painter.setRenderHint(QPainter::Antialiasing, !isUpright(toDevice(painter)));
    return snapped(painter, rect);
}

QImage tinted(QImage image, Rgb tint) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (tint == 0xFFFFFF)
        return image;
    // Adding 127 rounds to nearest, and a tint channel of 255 leaves the value as it is. No factor
    // exceeds 1, so colours stay within their alpha, as premultiplied pixels must.
    const auto times = [](int a, int b) { return (a * b + 127) / 255; };
    for (QRgb& p : std::span(reinterpret_cast<QRgb*>(image.bits()), image.sizeInBytes() / 4))
        p = qRgba(times(qRed(p), qRed(tint)), times(qGreen(p), qGreen(tint)), times(qBlue(p), qBlue(tint)), qAlpha(p));
    return image;
}

QImage blurred(QImage image, double deviation) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!(deviation > 0))
        return image;

    // Three box blurs, each with a third of the variance.
    const double variance = std::pow(std::min(deviation, 200.0), 2) / 3;
    // A box of this radius has variance r(r + 1)/3; this is the largest whole radius that does not
    // exceed the target. `edge` adds the rest. For deviation 2 the variance is 1.33, the radius 1
    // and the edge 0.375, passed on as 96 of 256.
    const int radius = int(std::sqrt(3 * variance + 0.25) - 0.5);
    const double edge =
        (2 * radius + 1) * (variance - radius * (radius + 1) / 3.0) / (2 * (std::pow(radius + 1, 2) - variance));

    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int width = image.width(), height = image.height();
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            blurLine(pixels + qsizetype(y) * width, 1, width, radius, int(edge * 256), scratch);
        for (int x = 0; x < width; ++x)
            blurLine(pixels + x, width, height, radius, int(edge * 256), scratch);
    }
    return image;
}

} // namespace lm::display
