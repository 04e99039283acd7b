#include "platform/runtime/locale_formats.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

namespace lm::runtime {
namespace {

QLocale localeNamed(const QString& name) {
    QLocale locale(name);
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Qt knows a short and a long pattern; the medium one is the long one without the weekday and with a short month.
QString datePattern(const QLocale& locale, DateStyle style) {
    if (style == DateStyle::Short)
        return locale.dateFormat(QLocale::ShortFormat).replace(QRegularExpression("y+"), "yyyy");
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    if (style == DateStyle::Medium)
        pattern.remove(QRegularExpression(",? ?dddd,? ?")).replace("MMMM", "MMM");
    return pattern;
}

QString timePattern(const QLocale& locale, DateStyle style) {
    if (style == DateStyle::Long)
        return locale.timeFormat(QLocale::LongFormat);
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    return style == DateStyle::Medium ? pattern.replace(QRegularExpression("(.)mm"), "\\1mm\\1ss") : pattern;
}

} // namespace

QString decimalSeparator(const QString& locale) {
    return localeNamed(locale).decimalPoint();
}

QString formatNumber(double value, int fractionDigits, const QString& locale) {
    return localeNamed(locale).toString(value, 'f', std::max(fractionDigits, 0));
}

QString formatDateTime(const QDateTime& moment, DateStyle date, DateStyle time, const QString& locale) {
    const QLocale rules = localeNamed(locale);
    QStringList patterns;
    if (date != DateStyle::None)
        patterns << datePattern(rules, date);
    if (time != DateStyle::None)
        patterns << timePattern(rules, time);
    return rules.toString(moment.toLocalTime(), patterns.join(u' '));
}

Collator::Collator(const QString& locale) : _collator(std::make_shared<QCollator>(localeNamed(locale))) {}

int Collator::compare(const QString& a, const QString& b) const {
    return _collator->compare(a, b);
}

} // namespace lm::runtime
