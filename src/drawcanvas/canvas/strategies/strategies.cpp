/*
 * Computes where stamps fall along a segment, copies areas of an image into new pictures, and
 * turns control points into a smooth polyline. Stamp positions come from integer arithmetic alone,
 * so the same segment gives the same stamps wherever it is drawn. The spline treats x and y as two
 * separate series: it solves for the derivative at each point, builds one cubic per piece, and
 * samples the longer pieces.
 */
#include "drawcanvas/canvas/strategies/strategies.h"

#include "platform/core/numbers.h"
#include "platform/display/image.h"
#include "platform/display/pixels.h"
#include "platform/display/texture/render_texture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace lm::drawcanvas {
namespace {

int cut(double value) {
    if (!std::isfinite(value))
        return 0;
    // Cuts toward zero, so -2.7 becomes -2. The clamp comes before the cast, because converting a
    // double outside the range of int is undefined.
    return static_cast<int>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

int signOf(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

std::vector<QPoint> DrawFromToStrategy::stampPositions(QPointF from, QPointF to) {
    const int x0 = cut(from.x()), y0 = cut(from.y()), x1 = cut(to.x()), y1 = cut(to.y());
    const int sx = signOf(x1 - x0), sy = signOf(y1 - y0);
    const long long dx = std::llabs(static_cast<long long>(x1) - x0), dy = std::llabs(static_cast<long long>(y1) - y0);
    // A segment longer than the largest canvas is cut: nothing beyond it is kept anyway.
    const long long n = std::min<long long>(std::max(dx, dy), 1 << 16);
    std::vector<QPoint> positions;
    positions.reserve(std::size_t(n + 1));
    long long ex = 0, ey = 0;
    int x = x0, y = y0;
    // Each step adds dx and dy to the running sums, and a coordinate moves by one pixel when its
    // sum reaches n, the longer side. From (0, 0) to (4, 2), n is 4: x moves at each step and y at
    // every second one, giving (0,0), (1,0), (2,1), (3,1), (4,2). When both ends fall on the same
    // pixel, n is 0 and there is one stamp.
    for (long long k = 0; k <= n; ++k) {
        positions.emplace_back(x, y);
        ex += dx;
        ey += dy;
        if (n > 0 && ex >= n) {
            ex -= n;
            x += sx;
        }
        if (n > 0 && ey >= n) {
            ey -= n;
            y += sy;
        }
    }
    return positions;
}

void DrawFromToStrategy::drawFromTo(display::RenderTexture& texture, QPointF from, QPointF to,
                                    const display::DisplayObject& object, int antialiasing) {
    std::vector<QTransform> transforms;
    for (const QPoint position : stampPositions(from, to))
        transforms.push_back(QTransform::fromTranslate(position.x(), position.y()));
    texture.drawBatch(object, transforms, antialiasing);
}

QImage DrawToBMDStrategy::drawToBitmapData(const QRectF& area, const display::Image& target) {
    // At least one pixel each way, so an empty area still gives a picture. Without a texture it
    // stays transparent.
    QImage image = display::blankImage(area.size().expandedTo({1, 1}));
    if (const auto& texture = target.texture()) {
        QPainter painter(&image);
        painter.translate(-area.x(), -area.y());
        texture->draw(painter, QRectF(QPointF(), texture->size()));
    }
    return image;
}

QImage DrawToBMDWith3dRendererStrategy::drawToBitmapData(const QRectF& area, const display::Image& target) {
    QImage image = DrawToBMDStrategy::drawToBitmapData(area, target);
    renderer();
    return image;
}

void DrawToBMDWith3dRendererStrategy::onDispose() {
    renderer = nullptr;
    DrawToBMDStrategy::onDispose();
}

std::vector<Cubic> NaturalCubic::openCurve(const std::vector<double>& x) {
    // Needs at least two values, or the subtraction wraps or x[1] does not exist; compute checks
    // this beforehand.
    const std::size_t n = x.size() - 1;
    std::vector<double> gamma(n + 1), delta(n + 1), derivative(n + 1);
    // Solves for the derivatives D. Inside, D[i-1] + 4 D[i] + D[i+1] = 3 (x[i+1] - x[i-1]); the
    // end rows have 2 in place of 4, which makes the second derivative zero there. A forward pass
    // fills gamma and delta, and a backward pass yields D. For the values 0 and 10 both
    // derivatives come out as 10, a straight line.
    gamma[0] = 0.5;
    for (std::size_t i = 1; i < n; ++i)
        gamma[i] = 1 / (4 - gamma[i - 1]);
    gamma[n] = 1 / (2 - gamma[n - 1]);
    delta[0] = 3 * (x[1] - x[0]) * gamma[0];
    for (std::size_t i = 1; i < n; ++i)
        delta[i] = (3 * (x[i + 1] - x[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3 * (x[n] - x[n - 1]) - delta[n - 1]) * gamma[n];
    derivative[n] = delta[n];
    for (std::size_t i = n; i-- > 0;)
        derivative[i] = delta[i] - gamma[i] * derivative[i + 1];
    std::vector<Cubic> curve;
    // These coefficients make the piece start at x[i] and end at x[i+1] with the derivatives found
    // above.
    for (std::size_t i = 0; i < n; ++i)
        curve.push_back({x[i], derivative[i], 3 * (x[i + 1] - x[i]) - 2 * derivative[i] - derivative[i + 1],
                         2 * (x[i] - x[i + 1]) + derivative[i] + derivative[i + 1]});
    return curve;
}

std::vector<Cubic> NaturalCubic::closedCurve(const std::vector<double>& x) {
    const std::size_t n = x.size() - 1;
    // With just two points the system below is skipped and the derivatives stay zero.
    std::vector<double> derivative(n + 1, 0);
    if (n >= 2) {
        // The cyclic system D[i-1] + 4 D[i] + D[i+1] = 3 (x[i+1] - x[i-1]), solved by elimination with one
        // correction for the wrap-around.
        const std::size_t size = n + 1;
        std::vector<double> w(size), v(size), y(size), z(size);
        w[1] = v[1] = z[0] = 1.0 / 4;
        y[0] = z[0] * 3 * (x[1] - x[n]);
        double h = 4, f = 3 * (x[0] - x[n - 1]), g = 1;
        for (std::size_t k = 1; k < n; ++k) {
            v[k + 1] = z[k] = 1 / (4 - v[k]);
            w[k + 1] = -w[k] * z[k];
            y[k] = z[k] * (3 * (x[k + 1] - x[k - 1]) - y[k - 1]);
            h = h - g * w[k];
            g = -v[k] * g;
            f = f - g * y[k - 1];
        }
        g = 1 - g;
        h = h - g * w[n];
        f = f - g * y[n - 1];
        derivative[n] = f / h;
        derivative[n - 1] = y[n - 1] - (v[n] + w[n]) * derivative[n];
        for (std::size_t k = n - 1; k-- > 0;)
            derivative[k] = y[k] - v[k + 1] * derivative[k + 1] - w[k + 1] * derivative[n];
    }
    std::vector<Cubic> curve;
    for (std::size_t i = 0; i < n; ++i)
        curve.push_back({x[i], derivative[i], 3 * (x[i + 1] - x[i]) - 2 * derivative[i] - derivative[i + 1],
                         2 * (x[i] - x[i + 1]) + derivative[i] + derivative[i + 1]});
    // The extra piece from the last point back to the first, so a closed curve has as many pieces
    // as points and an open one has one fewer.
    curve.push_back({x[n], derivative[n], 3 * (x[0] - x[n]) - 2 * derivative[n] - derivative[0],
                     2 * (x[n] - x[0]) + derivative[n] + derivative[0]});
    return curve;
}

std::optional<std::vector<double>> NaturalCubic::compute(const std::vector<QPointF>* points,
                                                         std::optional<bool> closed) {
    const auto& control = points ? *points : _controlPoints;
    // Points passed in count as closed unless the caller says otherwise; the object's own points
    // follow its own setting.
    const bool isClosed = closed.value_or(points ? true : _closed);
    if (control.size() < 2)
        return {};
    std::vector<double> xs, ys;
    for (const auto& point : control) {
        xs.push_back(point.x());
        ys.push_back(point.y());
    }
    const auto curveX = isClosed ? closedCurve(xs) : openCurve(xs);
    const auto curveY = isClosed ? closedCurve(ys) : openCurve(ys);
    std::vector<double> output{curveX[0].eval(0), curveY[0].eval(0)};
    for (std::size_t i = 0; i < curveX.size(); ++i) {
        const bool isLast = i + 1 >= control.size();
        const QPointF start = control[i];
        const QPointF end = isLast ? control[0] : control[i + 1];
        // Reached as the last piece only on a closed curve, where the zero length makes the
        // closing piece a straight line to the first point.
        const double length = isLast ? 0 : std::hypot(end.x() - start.x(), end.y() - start.y());
        // Short pieces add just their end point, unrounded. For an open curve through (0,0),
        // (10,0), (50,0) with 4 steps, the first piece adds one point and the second four, so with
        // the start there are 12 numbers.
        if (length < 20) {
            output.insert(output.end(), {end.x(), end.y()});
            continue;
        }
        for (int j = 1; j <= _steps; ++j) {
            const double u = double(j) / _steps;
            // Rounds to whole pixels with halves going up: 2.5 becomes 3 and -2.5 becomes -2. At u
            // = 1 this is the rounded control point.
            output.insert(output.end(), {std::floor(curveX[i].eval(u) + 0.5), std::floor(curveY[i].eval(u) + 0.5)});
        }
    }
    _lastOutput = output;
    return output;
}

std::optional<std::vector<QPointF>> NaturalCubic::curveAsPoints() {
    const auto values = compute(nullptr, _closed);
    if (!values)
        return {};
    std::vector<QPointF> points;
    for (std::size_t i = 0; i + 1 < values->size(); i += 2)
        points.emplace_back((*values)[i], (*values)[i + 1]);
    return points;
}

void NaturalCubic::paint(QPainter& painter) {
    const auto values = compute(nullptr, _closed);
    if (!values)
        return;
    QPainterPath path({(*values)[0], (*values)[1]});
    for (std::size_t i = 0; i + 1 < values->size(); i += 2)
        path.lineTo((*values)[i], (*values)[i + 1]);
    // Qt also fills the path if the painter has a brush set.
    painter.drawPath(path);
}

} // namespace lm::drawcanvas
