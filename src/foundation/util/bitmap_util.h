#pragma once

#include <QImage>

#include <optional>

namespace lm {

struct BitmapUtil {
    BitmapUtil() = delete;

    /// A scaled copy. Shrinking goes in halving steps, which keeps fine lines. Throws for an empty source or size.
    static QImage resizeImage(const QImage& source, int width, int height, bool keepProportions = true);
};

struct ImageUtil {
    ImageUtil() = delete;

    /// A picture of the rectangle's size, covered by the scaled source: centred, then one pixel lower.
    static QImage fit(const QImage& source, const QRectF& rectangle);
    static QImage cover(const QImage& source, const QRectF& rectangle) { return fit(source, rectangle); }
    /// A square picture of the disc that spans the source's width; with a size, as wide as that. Null for null.
    static QImage roundImage(const QImage& source, std::optional<QSizeF> size = {});
};

} // namespace lm
