#pragma once

#include "platform/core/object.h"

#include <QPointF>

namespace lm::gestures {

/// A finger on the screen, or the mouse while its button is held. Locations are in stage pixels.
struct Touch {
    int id = 0;
    QPointF location;
    /// Where it was before its last move.
    QPointF previousLocation;
    QPointF beginLocation;

    QPointF travel() const { return location - beginLocation; }
};

inline double lengthOf(QPointF vector) {
    return std::hypot(vector.x(), vector.y());
}

} // namespace lm::gestures
