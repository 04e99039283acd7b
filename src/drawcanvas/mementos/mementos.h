#pragma once

#include "drawcanvas/canvas/draw/render_state.h"
#include "foundation/designpatterns/memento.h"

#include <QImage>
#include <QRectF>

#include <cmath>
#include <limits>

namespace lm::drawcanvas {

class BrushController;

/// The brush's saved state, and how brush settings travel in commands, strokes, recordings and canvas events.
class BrushSettings : public IMemento {
public:
    static constexpr double Unset = std::numeric_limits<double>::quiet_NaN();

    /// From a brush; without one every number is unset, the colour 0 and the blend mode empty. Defined beside the
    /// brush, which these saved states do not otherwise know.
    static Ref<BrushSettings> from(const BrushController* brush);

    double size = Unset;
    std::uint32_t color = 0;
    QString blendMode;
    double alpha = Unset;
    /// The size as a share of the brush's largest; not part of the plain form.
    double sizeFactor = Unset;

    /// Exactly `size`, `color`, `alpha` and `blendMode`.
    Value toObject() const;
    /// The four keys of `toObject`, each checked; the size factor stays.
    void restoreFromObject(const Value& form);
    /// All five, as the stroke and recording forms store the settings object.
    Value toStoredObject() const;
    QString toString() const;
    Ref<BrushSettings> copy() const;
};

/// The saved drawing of a render canvas: render states for the vector canvas, pixels for the bitmap one.
class CanvasMemento : public IMemento {
public:
    QImage bitmapData;
    QRectF bounds;
    std::optional<RenderStateList> renderStates;

    /// The stored form, a sealed object "CanvasMemento"; only the render states and bounds are stored.
    Value toValue() const;
    /// Null when the form is not one, or a state in it breaks the invariants; such states are not taken.
    static Ref<CanvasMemento> fromValue(const Value& form);

    static constexpr std::size_t MaxStates = 100'000;

protected:
    void onDispose() override;
};

/// The canvas root's background and draw switch.
class DrawCanvasMemento : public IMemento {
public:
    std::uint32_t backgroundColor = 0xFFFFFF;
    bool backgroundVisible = true;
    bool isDrawEnabled = true;
};

/// Where the pointer was and how it looked.
class MouseMemento : public IMemento {
public:
    double x = 0;
    double y = 0;
    std::uint32_t color = 0;
    double size = std::numeric_limits<double>::quiet_NaN();
    bool brushPointerVisible = false;

    Value toObject() const;
};

/// A finite number from a plain form, or the fallback.
inline double finiteOr(const Value& value, double fallback) {
    const double number = value.toNumber();
    return std::isfinite(number) ? number : fallback;
}

/// An unsigned 0xRRGGBB from a plain form.
std::uint32_t colorFrom(const Value& value, std::uint32_t fallback = 0);
/// A point from a map with `x` and `y`; unset when either is missing or not finite.
std::optional<QPointF> pointFrom(const Value& value);
Value pointValue(QPointF point);
Value rectValue(const QRectF& rect);
std::optional<QRectF> rectFrom(const Value& value);
/// Whole milliseconds from a plain form: 0 for a value that is no number or negative, at most 2³² − 1.
Millis millisFrom(const Value& value);

} // namespace lm::drawcanvas
