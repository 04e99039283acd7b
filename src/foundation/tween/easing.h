#pragma once

#include <QString>

namespace lm {

/// One of the standard easing equations, as a map from elapsed time to progress, both running from 0 to 1.
class Easing {
public:
    /// `family` is "back", "bounce", "circ", "cubic", "elastic", "expo", "linear", "quad", "quart", "quint" or "sine"
    /// in any letter case; any other gives quadratic "easeInOut". `ease` is "easeIn" or "easeOut"; any other text
    /// gives the family's "easeInOut".
    Easing(const QString& family, const QString& ease);

    /// Exactly 0 and 1 at the two ends.
    double operator()(double time) const;

private:
    using Curve = double (*)(double);
    enum class Direction { In, Out, InOut };

    Curve _curve;
    Direction _direction = Direction::InOut;
};

} // namespace lm
