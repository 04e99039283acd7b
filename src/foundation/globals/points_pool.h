#pragma once

#include "platform/core/owner.h"

#include <QPointF>
#include <vector>

namespace lm {

/// Reusable shared points and point lists, for code that needs them on every pointer move. A point that nobody else has
/// to see is better a plain `QPointF`. The pool keeps no record of what it hands out.
struct PointsPool {
    PointsPool() = delete;
    using Points = std::vector<QPointF>;

    /// Fixes the batch sizes, smaller on tablets, and fills both pools.
    static void init();
    /// From now on everything handed out is new, and nothing is taken back.
    static void destroy();

    static Ref<QPointF> getPoint(double x = 0, double y = 0);
    static Ref<QPointF> clone(QPointF point) { return getPoint(point.x(), point.y()); }
    static void returnToPool(Ref<QPointF> point);

    /// A list comes back with the points that it held when it was returned.
    static Ref<Points> getPointsVector();
    static void returnToVectorPool(Ref<Points> points);
};

} // namespace lm
