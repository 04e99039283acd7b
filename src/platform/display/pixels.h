#pragma once

#include "platform/core/numbers.h"

#include <QImage>

class QPainter;

/// Work on device pixels, shared by textures, text and filters. Images are premultiplied ARGB.
namespace lm::display {

/// No picture that the display layer makes is wider or higher than this.
constexpr int LargestImageSide = 8192;

/// A transparent image of at least one pixel and at most `LargestImageSide` each way; fractions round up.
QImage blankImage(QSizeF size);

QColor toColor(Rgb color, double alpha = 1);

/// How many device pixels one unit of the painter's coordinates covers, along its x and its y axis.
QSizeF deviceScale(const QPainter& painter);

/// The nearest point or rectangle on whole device pixels. A turned painter has none, and gets its argument back.
QPointF snapped(const QPainter& painter, QPointF point);
QRectF snapped(const QPainter& painter, const QRectF& rect);

/// `snapped`, for a rectangle that is about to be filled. Edges on whole pixels need no anti-aliasing, so it is
/// switched off: software multisampling is slow, and spills half a pixel over a clip.
QRectF snapForFilling(QPainter& painter, const QRectF& rect);

/// Multiplies each pixel by a colour.
QImage tinted(QImage image, Rgb tint);

/// Close to a Gaussian blur with the given deviation in pixels. What lies outside counts as transparent.
QImage blurred(QImage image, double deviation);

} // namespace lm::display
