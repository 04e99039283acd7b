/*
 * Computes angles, distances, scaling factors, rounding and cubic Bezier curves as functions of
 * their arguments; only the random integer draws on shared state, Qt's global generator.
 */
#include "foundation/util/math_util.h"

#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace lm {

double MathUtil::getAngle(QPointF from, QPointF to) {
    return std::atan2(to.y() - from.y(), to.x() - from.x()) / 3.141593 * 180;
}

double MathUtil::degreeToRadian(double degrees) {
    return toRadians(degrees);
}

double MathUtil::radianToDegree(double radians) {
    return toDegrees(radians);
}

double MathUtil::getHipotenuse(QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF MathUtil::getMiddle(QPointF a, QPointF b) {
    return (a + b) / 2;
}

double MathUtil::max(std::initializer_list<double> values) {
    // NaN compares false with everything, so std::max could pass over it or return it depending on
    // its position.
    if (std::ranges::any_of(values, [](double value) { return std::isnan(value); }))
        throw Error("Error - nembrel.util.MathUtil.max() \n\tOne of the given values is not a number!");
    // std::max must not be given an empty list.
    return values.size() == 0 ? 0 : std::max(values);
}

int MathUtil::getRandomInteger(int lowest, int highest) {
    // Subtracting as double avoids an int overflow for far-apart ends.
    const double span = double(highest) - lowest;
    // For 1 to 3 the span is 2: draws below 0.5 give 1, those from 0.5 to below 1.5 give 2, the
    // rest 3.
    return toInt(lowest + roundHalfUp(QRandomGenerator::global()->generateDouble() * span));
}

double MathUtil::round(double value, int digits) {
    const double factor = std::pow(10.0, digits);
    return roundHalfUp(value * factor) / factor;
}

double MathUtil::fitIn(double sourceWidth, double sourceHeight, double endWidth, double endHeight) {
    const double byWidth = endWidth / sourceWidth;
    // 400 x 200 into 100 x 100 gives 0.25, as the height of 50 fits; fitOut gives 0.5, as 50 falls
    // short. Source sides must not be zero.
    return sourceHeight * byWidth > endHeight ? endHeight / sourceHeight : byWidth;
}

double MathUtil::getScaleFactor(double sourceWidth, double sourceHeight, double endWidth, double endHeight) {
    return fitIn(sourceWidth, sourceHeight, endWidth, endHeight);
}

double MathUtil::fitOut(double sourceWidth, double sourceHeight, double endWidth, double endHeight) {
    const double byWidth = endWidth / sourceWidth;
    return sourceHeight * byWidth < endHeight ? endHeight / sourceHeight : byWidth;
}

double MathUtil::calcBezierValue(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    // The four weights add up to 1; the curve starts at a for t = 0 and ends at d for t = 1.
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

QPointF MathUtil::calcBezierPoint(QPointF a, QPointF b, QPointF c, QPointF d, double t) {
    return {calcBezierValue(a.x(), b.x(), c.x(), d.x(), t), calcBezierValue(a.y(), b.y(), c.y(), d.y(), t)};
}

} // namespace lm
