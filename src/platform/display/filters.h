#pragma once

#include "platform/core/numbers.h"
#include "platform/core/object.h"

#include <QImage>

#include <array>

namespace lm::display {

/// An effect on an object and its descendants (`DisplayObject::setFilter`). Filters never change, so they can be
/// shared. The result is kept until the content changes: moving, turning or fading the object costs nothing more.
class Filter : public Object {
public:
    /// How far the effect reaches beyond the content, in the object's units.
    virtual double reach() const { return 0; }
    /// True when the result is drawn beneath the object, false when in its place.
    virtual bool isUnderlay() const { return false; }
    /// `content` is padded by the reach, at `scale` pixels to the unit.
    virtual QImage apply(QImage content, double scale) const = 0;
};

/// A soft silhouette beneath the object. A blur of 1 fades out over about five units.
class DropShadowFilter : public Filter {
public:
    explicit DropShadowFilter(double distance = 4, double angle = 0.785, Rgb color = 0x000000, double alpha = 0.5,
                              double blur = 1);

    double reach() const override;
    bool isUnderlay() const override { return true; }
    QImage apply(QImage content, double scale) const override;

private:
    QPointF _offset;
    Rgb _color;
    double _alpha;
    double _deviation;
};

class GlowFilter : public DropShadowFilter {
public:
    explicit GlowFilter(Rgb color = 0xFFFF00, double alpha = 1, double blur = 1)
        : DropShadowFilter(0, 0, color, alpha, blur) {}
};

/// Maps every pixel's colour. Each row (red, green, blue, alpha) holds four factors and an offset in 0 to 255.
class ColorMatrixFilter : public Filter {
public:
    using Matrix = std::array<double, 20>;

    explicit ColorMatrixFilter(const Matrix& matrix) : _matrix(matrix) {}

    /// −1 is grey, 0 no change.
    static Ref<ColorMatrixFilter> saturation(double amount);
    /// −1 is black, 1 white.
    static Ref<ColorMatrixFilter> brightness(double amount);
    /// Every pixel takes that colour and keeps its alpha: the object's flat shape.
    static Ref<ColorMatrixFilter> silhouette(Rgb color);

    QImage apply(QImage content, double scale) const override;

private:
    Matrix _matrix;
};

} // namespace lm::display
