#include "services/kiln_zephyr_wrappers/extended_date.h"

namespace lm {

ExtendedDate::ExtendedDate(const Value& value) {
    const double milliseconds = value.isNumber() || value.isText() ? parseNumber(value.toString() + "000") : NaN;
    if (std::isfinite(milliseconds))
        _date = QDateTime::fromMSecsSinceEpoch(toInt64(milliseconds));
    else
        _date = value.kind() == Value::Kind::Date ? value.toDate() : Clock::date();
}

QString ExtendedDate::toDateString(const QString& prefix) const {
    return prefix + _date.toLocalTime().toString("dd/MM/yyyy");
}

} // namespace lm
