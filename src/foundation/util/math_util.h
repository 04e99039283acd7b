#pragma once

#include <QPointF>

#include <initializer_list>

namespace lm {

/// Plane geometry, scaling factors and rounding.
struct MathUtil {
    MathUtil() = delete;

    /// The direction in degrees. Half a turn counts as 3.141593 radians, so a right angle is just short of 90.
    static double getAngle(QPointF from, QPointF to);
    static double degreeToRadian(double degrees);
    static double radianToDegree(double radians);
    static double getHipotenuse(QPointF a, QPointF b);
    static QPointF getMiddle(QPointF a, QPointF b);

    /// 0 for no values. Throws when a value is NaN.
    static double max(std::initializer_list<double> values);
    /// Both ends are included and come up half as often as the values between them.
    static int getRandomInteger(int lowest, int highest);
    static double round(double value, int digits);

    /// The factor that makes the source size fit inside the end size.
    static double fitIn(double sourceWidth, double sourceHeight, double endWidth, double endHeight);
    static double getScaleFactor(double sourceWidth, double sourceHeight, double endWidth, double endHeight);
    /// The factor that makes the source size cover the end size.
    static double fitOut(double sourceWidth, double sourceHeight, double endWidth, double endHeight);

    static double calcBezierValue(double a, double b, double c, double d, double t);
    static QPointF calcBezierPoint(QPointF a, QPointF b, QPointF c, QPointF d, double t);
};

} // namespace lm
