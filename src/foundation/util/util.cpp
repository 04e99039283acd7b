/*
 * Holds unrelated helpers for delayed calls, time and hex texts, and scaling. Only the delayed
 * calls share state: `doLater` files each timer under a fresh id, by which `stopDoLaterAction`
 * finds it.
 */
#include "foundation/util/util.h"

#include "foundation/util/math_util.h"
#include "platform/core/global.h"
#include "platform/display/display_object.h"

#include <map>

namespace lm {
namespace {

struct DelayedCalls {
    std::map<int, Timer> timers;
    int nextId = 0;
};

Global<DelayedCalls> delayedCalls;

} // namespace

int Util::doLater(Callback<> call, Millis delay) {
    // Timers that have run are swept out here, at the next request, rather than when they fire.
    std::erase_if(delayedCalls->timers, [](const auto& entry) { return !entry.second.isPending(); });
    const int id = delayedCalls->nextId++;
    delayedCalls->timers[id] = Clock::after(delay, std::move(call));
    return id;
}

void Util::stopDoLaterAction(int id) {
    if (auto entry = delayedCalls->timers.extract(id))
        entry.mapped().cancel();
}

QStringList Util::convertTime(double seconds) {
    const TimeParts time = convertTimeToNumbers(seconds);
    QStringList texts;
    for (const int part : {time.hours, time.minutes, time.seconds})
        texts << QString::number(part).rightJustified(2, '0');
    // The join is evaluated before the append, so it covers just the three parts: 3725 seconds
    // give "01", "02", "05" and "01:02:05".
    return texts << texts.join(':');
}

Util::TimeParts Util::convertTimeToNumbers(double seconds) {
    // Negative times count as zero.
    const int whole = std::max(toInt(seconds), 0);
    return {whole / 3600, whole / 60 % 60, whole % 60};
}

QString Util::getHexString(std::int64_t number, int digits, bool withPrefix) {
    // The sign is taken off before padding so that it doesn't use up a digit: -10 with 4 digits
    // becomes "000a", then "-0x000a".
    const QString hex = QString::number(number, 16).remove('-').rightJustified(digits, '0');
    return QString(number < 0 ? "-" : "") + (withPrefix ? "0x" : "") + hex;
}

void Util::fitToBox(display::DisplayObject& object, double width, double height) {
    const double factor = MathUtil::fitIn(object.width(), object.height(), roundHalfUp(width), roundHalfUp(height));
    object.setSize(object.width() * factor, object.height() * factor);
}

} // namespace lm
