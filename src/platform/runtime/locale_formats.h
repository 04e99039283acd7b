#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class QCollator;

/// Numbers, dates and sort order by locale. Locale names are tags in any case, such as "en", "pt-br" or "pt_BR";
/// an unknown or empty one formats as English.
namespace lm::runtime {

enum class DateStyle { None, Short, Medium, Long };

QString decimalSeparator(const QString& locale);

/// Exactly `fractionDigits` digits after the separator, a leading zero, and no grouping of thousands.
QString formatNumber(double value, int fractionDigits, const QString& locale);

/// In local time; a space parts the date from the time. `None` leaves that half out.
QString formatDateTime(const QDateTime& moment, DateStyle date, DateStyle time, const QString& locale);

/// Orders texts as a dictionary of the locale does.
class Collator {
public:
    explicit Collator(const QString& locale);

    /// Negative when `a` comes first, positive when `b` does.
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

private:
    std::shared_ptr<const QCollator> _collator;
};

} // namespace lm::runtime
