#pragma once

#include "platform/core/object.h"

#include <QStringList>

namespace lm {

namespace display {
class DisplayObject;
}

struct Util {
    Util() = delete;

    struct TimeParts {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    /// A delayed call with an id (0, 1, 2 and so on, never reused). An object's own `after` is usually handier.
    static int doLater(Callback<> call, Millis delay);
    /// Ignores an id that is not pending.
    static void stopDoLaterAction(int id);

    /// Hours, minutes and seconds as texts of at least two digits, then the three joined by ":".
    static QStringList convertTime(double seconds);
    static TimeParts convertTimeToNumbers(double seconds);

    /// Lower case, padded with zeros and never cut; a minus sign comes first of all.
    static QString getHexString(std::int64_t number, int digits, bool withPrefix = true);

    /// Scales the object, keeping its proportions, so that it just fits the box.
    static void fitToBox(display::DisplayObject& object, double width, double height);
};

} // namespace lm
