#pragma once

#include "platform/core/object.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace lm::display {
class DisplayObject;
class Image;
class RenderTexture;
} // namespace lm::display

namespace lm::drawcanvas {

/// Stamps a shape along a segment into a render texture.
class IDrawFromToStrategy : public Object {
public:
    virtual void drawFromTo(display::RenderTexture& texture, QPointF from, QPointF to,
                            const display::DisplayObject& object, int antialiasing) = 0;
};

/// One stamp at every whole-pixel step of the segment, both ends included, in one batch.
class DrawFromToStrategy final : public IDrawFromToStrategy {
public:
    void drawFromTo(display::RenderTexture& texture, QPointF from, QPointF to, const display::DisplayObject& object,
                    int antialiasing) override;
    /// Where the stamps go: the integer line from `from` to `to`, the coordinates cut toward zero.
    static std::vector<QPoint> stampPositions(QPointF from, QPointF to);
};

/// Renders an area of a canvas image into a new picture.
class IDrawToBitmapDataStrategy : public Object {
public:
    virtual QImage drawToBitmapData(const QRectF& area, const display::Image& target) = 0;
};

/// The image alone, without its own placement, on transparency.
class DrawToBMDStrategy : public IDrawToBitmapDataStrategy {
public:
    QImage drawToBitmapData(const QRectF& area, const display::Image& target) override;
};

/// The same, then calls `renderer`, which a host sets to draw its 3D views again.
class DrawToBMDWith3dRendererStrategy final : public DrawToBMDStrategy {
public:
    QImage drawToBitmapData(const QRectF& area, const display::Image& target) override;
    Callback<> renderer;

protected:
    void onDispose() override;
};

/// One piece of a natural cubic spline: a + b·u + c·u² + d·u³ for u from 0 to 1.
struct Cubic {
    double a = 0, b = 0, c = 0, d = 0;
    double eval(double u) const { return ((d * u + c) * u + b) * u + a; }
};

/// The natural cubic spline through control points, as a polyline.
class NaturalCubic {
public:
    explicit NaturalCubic(std::vector<QPointF> controlPoints = {}, bool closed = true)
        : _controlPoints(std::move(controlPoints)), _closed(closed) {}

    const std::vector<QPointF>& controlPoints() const { return _controlPoints; }
    void setControlPoints(std::vector<QPointF> points) { _controlPoints = std::move(points); }
    bool closed() const { return _closed; }
    void setClosed(bool closed) { _closed = closed; }
    int steps() const { return _steps; }
    /// 0 or less is taken as 1.
    void setSteps(int steps) { _steps = steps <= 0 ? 1 : steps; }

    /// x0, y0, x1, y1 …; none with fewer than two points.
    std::optional<std::vector<double>> compute(const std::vector<QPointF>* points = nullptr,
                                               std::optional<bool> closed = {});
    std::optional<std::vector<QPointF>> curveAsPoints();
    std::optional<std::vector<double>> curveAsValues() { return compute(); }
    /// Moves to the first point and draws a line through the whole polyline, with the painter's pen.
    void paint(QPainter& painter);

private:
    static std::vector<Cubic> openCurve(const std::vector<double>& values);
    static std::vector<Cubic> closedCurve(const std::vector<double>& values);

    std::vector<QPointF> _controlPoints;
    bool _closed;
    int _steps = 4;
    std::vector<double> _lastOutput;
};

} // namespace lm::drawcanvas
