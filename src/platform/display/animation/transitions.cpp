/*
 * Finds an easing function by its name. Each family is written only as its "easeIn" curve; the
 * templates derive the other three from it at compile time, so a result is a plain function
 * pointer without state. A curve starts at 0 and ends at 1 but may leave that range in between.
 */
#include "platform/display/animation/transitions.h"

#include "platform/core/errors.h"

#include <cmath>
#include <numbers>

namespace lm::display::transitions {
namespace {

double linear(double t) {
    return t;
}
double cubic(double t) {
    return t * t * t;
}

// Runs backwards first: t = 0.2 gives about -0.046.
double back(double t) {
    constexpr double Overshoot = 1.70158;
    return t * t * ((Overshoot + 1) * t - Overshoot);
}

double elastic(double t) {
    constexpr double Period = 0.3;
    // The ends are returned as they are, because the formula misses 0 by about 0.0005 at t = 0.
    if (t <= 0 || t >= 1)
        return t;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - Period / 4) * 2 * std::numbers::pi / Period);
}

double bounce(double t) {
    const double u = 2.75 * (1 - t);
    const auto arc = [u](double centre, double floor) { return 1 - (u - centre) * (u - centre) - floor; };
    if (u < 1)
        return arc(0, 0);
    if (u < 2)
        return arc(1.5, 0.75);
    return u < 2.5 ? arc(2.25, 0.9375) : arc(2.625, 0.984375);
}

// Turns the curve about its middle: cubic at 0.25 becomes 1 - 0.75³ = 0.578.
template <Transition In>
double mirrored(double t) {
    return 1 - In(1 - t);
}

// Each curve is squeezed into one half: cubic "easeInOut" at 0.75 is 0.5 + 0.875 / 2 = 0.9375.
template <Transition First, Transition Second>
double joined(double t) {
    return t < 0.5 ? First(2 * t) / 2 : 0.5 + Second(2 * t - 1) / 2;
}

template <Transition In>
Transition fromFamily(const QString& name, const char* suffix) {
    const std::pair<const char*, Transition> members[] = {{"easeIn", In},
                                                          {"easeOut", mirrored<In>},
                                                          {"easeInOut", joined<In, mirrored<In>>},
                                                          {"easeOutIn", joined<mirrored<In>, In>}};
    for (const auto& [prefix, transition] : members)
        if (name == QLatin1String(prefix) + QLatin1String(suffix))
            return transition;
    return nullptr;
}

} // namespace

Transition named(const QString& name) {
    if (name == LINEAR)
        return linear;
    for (Transition found : {fromFamily<cubic>(name, ""), fromFamily<back>(name, "Back"),
                             fromFamily<elastic>(name, "Elastic"), fromFamily<bounce>(name, "Bounce")})
        if (found)
            return found;
    throw Error("Unknown transition: " + name);
}

} // namespace lm::display::transitions
