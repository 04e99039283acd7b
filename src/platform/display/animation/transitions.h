#pragma once

#include <QString>

namespace lm::display {

/// Maps the elapsed share of a tween (0 to 1) to the share of the way covered.
using Transition = double (*)(double);

namespace transitions {

inline const QString LINEAR = QStringLiteral("linear");
inline const QString EASE_IN = QStringLiteral("easeIn");
inline const QString EASE_OUT = QStringLiteral("easeOut");
inline const QString EASE_IN_OUT = QStringLiteral("easeInOut");
inline const QString EASE_OUT_BACK = QStringLiteral("easeOutBack");

/// "linear", or "easeIn", "easeOut", "easeInOut" or "easeOutIn", alone (cubic) or followed by "Back", "Elastic" or
/// "Bounce". Throws for any other name.
Transition named(const QString& name);

} // namespace transitions
} // namespace lm::display
