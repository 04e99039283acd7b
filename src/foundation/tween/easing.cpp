/*
 * Looks up an easing curve by family name and evaluates it for one of three directions. Only the
 * accelerating curve of each family is stored; the call operator derives the others by mirroring
 * it, and answers the two ends itself.
 */
#include "foundation/tween/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lm {
namespace {

using std::numbers::pi;

constexpr double Overshoot = 1.70158;
constexpr double Period = 0.3;

double quad(double t) {
    return t * t;
}

// Dips below 0 before it rises: with `Overshoot`, t = 0.5 gives about -0.088.
double back(double t, double overshoot) {
    return t * t * ((overshoot + 1) * t - overshoot);
}

double elastic(double t, double period) {
    return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - period / 4) * 2 * pi / period);
}

double bounce(double t) {
    struct Hop {
        double until, peakTime, peak;
    };
    // Each hop is a parabola around its peak. For t = 0.5, `time` is 1.375, which selects the
    // second hop and gives 1 - 0.015625 - 0.75 = 0.234375.
    static constexpr Hop Hops[] = {{1, 0, 0}, {2, 1.5, 0.75}, {2.5, 2.25, 0.9375}, {3, 2.625, 0.984375}};
    const double time = (1 - t) * 2.75;
    // The search must find a hop, since its result is dereferenced. Curves are called with t above
    // 0 and up to 1, so `time` stays below 2.75 and within the last limit.
    const Hop& hop = *std::ranges::find_if(Hops, [time](const Hop& each) { return time < each.until; });
    return 1 - quad(time - hop.peakTime) - hop.peak;
}

/// A family is its "easeIn" curve; the other two directions mirror it.
struct Family {
    QStringView name;
    double (*in)(double);
    /// The first half of "easeInOut", where it differs from `in`.
    double (*firstHalf)(double) = nullptr;
};

// Names must be lower case, because the constructor lowers the requested family before comparing.
constexpr Family Families[] = {
    {u"back", [](double t) { return back(t, Overshoot); }, [](double t) { return back(t, Overshoot * 1.525); }},
    {u"bounce", bounce},
    {u"circ", [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {u"cubic", [](double t) { return std::pow(t, 3); }},
    {u"elastic", [](double t) { return elastic(t, Period); }, [](double t) { return elastic(t, Period * 1.5); }},
    {u"expo", [](double t) { return std::exp2(10 * (t - 1)); }},
    {u"linear", [](double t) { return t; }},
    {u"quad", quad},
    {u"quart", [](double t) { return std::pow(t, 4); }},
    {u"quint", [](double t) { return std::pow(t, 5); }},
    {u"sine", [](double t) { return 1 - std::cos(t * pi / 2); }},
};

} // namespace

Easing::Easing(const QString& family, const QString& ease) : _curve(quad) {
    const QString name = family.toLower();
    const auto found = std::ranges::find(Families, QStringView(name), &Family::name);
    if (found == std::end(Families))
        return;
    _curve = found->in;
    if (ease == u"easeIn")
        _direction = Direction::In;
    else if (ease == u"easeOut")
        _direction = Direction::Out;
    else if (found->firstHalf)
        _curve = found->firstHalf;
}

double Easing::operator()(double time) const {
    // Written as a negation so that NaN also ends at 1.
    if (!(time < 1))
        return 1;
    if (time <= 0)
        return 0;
    if (_direction == Direction::In)
        return _curve(time);
    if (_direction == Direction::Out)
        return 1 - _curve(1 - time);
    // With quad, time 0.25 gives 0.25 / 2 = 0.125 and time 0.75 gives 1 - 0.125 = 0.875.
    return time < 0.5 ? _curve(2 * time) / 2 : 1 - _curve(2 - 2 * time) / 2;
}

} // namespace lm
