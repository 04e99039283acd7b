/*
 * Redraws images at another size, cropped into a rectangle or cut to a disc. Canvases come from
 * `transparentImage`, which throws when no image of that size can be made, and `drawn` paints a
 * source smoothly into an area of one. Strong reductions go through several halvings, because
 * smooth sampling looks at only a few neighbouring pixels and would skip the rest in one big step.
 */
#include "foundation/util/bitmap_util.h"

#include "foundation/util/math_util.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lm {
namespace {

QImage transparentImage(double width, double height) {
    QImage image(toInt(width), toInt(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Error(QString("Invalid bitmap size %1 x %2.").arg(numberText(width), numberText(height)));
    image.fill(Qt::transparent);
    return image;
}

/// Draws the whole source, smoothed, into `area` of the canvas.
QImage drawn(QImage canvas, const QImage& source, const QRectF& area) {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, source, source.rect());
    // The painter has to let go of the canvas before it is moved out as the result.
    painter.end();
    return canvas;
}

/// Fractions of a pixel are cut, but never down to nothing.
QImage scaled(const QImage& source, double factorX, double factorY) {
    // Without the allowance 49 * (8 / 49.0) comes out a pixel short.
    constexpr double Allowance = 1e-9;
    const QSizeF size(std::max(1.0, source.width() * factorX + Allowance),
                      std::max(1.0, source.height() * factorY + Allowance));
    // The canvas loses the fraction but the drawing area keeps it. At 10.5 the picture is drawn
    // 10.5 wide on 10 pixels and clipped, so its scale stays true.
    return drawn(transparentImage(size.width(), size.height()), source, {{}, size});
}

/// The factor from which repeated halving arrives exactly at `target`.
double firstStepFactor(double target) {
    // `target` must be above 0, or the doubling would never reach 1. 0.3 goes through 0.6 to 1.2
    // and answers 0.6, whereas 0.7 answers 1.4, a slight enlargement that one halving brings to
    // 0.7.
    double factor = target;
    while (factor < 1)
        factor *= 2;
    return target < 0.5 ? factor / 2 : factor;
}

double halfOverhang(double scaledSize, double size) {
    // The whole pixels to cut on one side: 105.7 on 100 leaves 5, and half of that is rounded down
    // to 2.
    return std::floor(std::trunc(scaledSize - size) / 2);
}

} // namespace

QImage BitmapUtil::resizeImage(const QImage& source, int width, int height, bool keepProportions) {
    if (source.isNull() || width <= 0 || height <= 0)
        throw Error("BitmapUtil.resizeImage: the source and the new size must not be empty.");
    double targetX = double(width) / source.width();
    double targetY = double(height) / source.height();
    // The smaller factor keeps the picture within both limits: 200 x 100 into 50 x 50 gives 0.25
    // and thus 50 x 25.
    if (keepProportions)
        targetX = targetY = std::min(targetX, targetY);

    if (targetX >= 1 && targetY >= 1) {
        const QSizeF size(source.width() * targetX, source.height() * targetY);
        // Rounding up keeps a last pixel that is only partly covered, so 6.67 gets 7. The minimum
        // stops a rounding error from adding a pixel beyond the requested size.
        QImage canvas = transparentImage(std::min<double>(std::ceil(size.width()), width),
                                         std::min<double>(std::ceil(size.height()), height));
        return drawn(std::move(canvas), source, {{}, size});
    }

    double factorX = firstStepFactor(targetX);
    double factorY = firstStepFactor(targetY);
    // A width of 100 reduced to 30 has the target 0.3: this step gives 60, the loop halves it to
    // 30, and the next factor, 0.15, ends it.
    QImage image = scaled(source, factorX, factorY);
    // Doubling and halving are exact in binary, so the factor meets its target without a
    // tolerance. An axis that has arrived stays at 1 while the other goes on.
    for (factorX /= 2, factorY /= 2; factorX >= targetX || factorY >= targetY; factorX /= 2, factorY /= 2)
        image = scaled(image, factorX >= targetX ? 0.5 : 1, factorY >= targetY ? 0.5 : 1);
    return image;
}

QImage ImageUtil::fit(const QImage& source, const QRectF& rectangle) {
    QImage canvas = transparentImage(rectangle.width(), rectangle.height());
    if (source.isNull())
        return canvas;
    const double factor = MathUtil::fitOut(source.width(), source.height(), rectangle.width(), rectangle.height());
    const QSizeF size = QSizeF(source.size()) * factor;
    // Moves the picture left by half its excess, so a width of 120 on 100 loses 10 pixels on
    // either side.
    const QPointF offset(-halfOverhang(size.width(), rectangle.width()),
                         1 - halfOverhang(size.height(), rectangle.height()));
    return drawn(std::move(canvas), source, {offset, size});
}

QImage ImageUtil::roundImage(const QImage& source, std::optional<QSizeF> size) {
    if (source.isNull())
        return {};
    // The width alone sets the diameter, so a source taller than wide shows its upper part.
    const double diameter = source.width();
    const double side = size ? size->width() : diameter;
    const double factor = size ? MathUtil::fitOut(diameter, diameter, size->width(), size->height()) : 1;
    const QImage picture = drawn(transparentImage(side, side), source, {{}, QSizeF(source.size()) * factor});

    QImage disc = transparentImage(side, side);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // As a brush the picture fills the ellipse from the same origin, and antialiasing softens the
    // rim.
    painter.setBrush(picture);
    painter.drawEllipse(QRectF(0, 0, diameter * factor, diameter * factor));
    painter.end();
    return disc;
}

} // namespace lm
