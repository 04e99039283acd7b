#pragma once

#include "platform/core/value.h"

namespace lm {

/// A moment. It is stored under the class alias "ExtendedDate" without any member, so one that is read back holds the
/// moment of reading.
class ExtendedDate : public Object {
public:
    /// From Unix seconds, as a number or a text, or from a date. Anything else gives the present moment.
    explicit ExtendedDate(const Value& value = {});

    const QDateTime& date() const { return _date; }
    /// The prefix followed by the local day, as in "09/12/2020".
    QString toDateString(const QString& prefix = {}) const;

private:
    QDateTime _date;
};

} // namespace lm
