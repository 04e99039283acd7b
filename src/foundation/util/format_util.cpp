/*
 * Turns numbers and dates into text by handing them to the runtime's locale functions, with date
 * and time styles fixed per method. The language goes through localeOf on the way, so an empty one
 * falls back to the session's tag. Parsing an SQL date is the exception and depends on no
 * language.
 */
#include "foundation/util/format_util.h"

#include "foundation/globals/session.h"
#include "platform/runtime/locale_formats.h"

namespace lm {
namespace {

using enum runtime::DateStyle;

QString localeOf(const QString& language) {
    // The session is read at each call, so a changed language tag shows in the next text
    // formatted.
    return language.isEmpty() ? session().languageTag : language;
}

} // namespace

QString NumberUtil::defaultDecimalSeparator(const QString& language) {
    return runtime::decimalSeparator(localeOf(language));
}

QString NumberUtil::formatNumber(double value, int fractionDigits, const QString& language) {
    return runtime::formatNumber(value, fractionDigits, localeOf(language));
}

QString NumberUtil::formatInt(int value, int fractionDigits, const QString& language) {
    return formatNumber(value, fractionDigits, language);
}

QString NumberUtil::formatUInt(unsigned value, int fractionDigits, const QString& language) {
    // Converting straight from unsigned keeps values above the int range, such as 3000000000,
    // which formatInt could not take.
    return formatNumber(value, fractionDigits, language);
}

QString DateUtil::toShortDateString(const QDateTime& date, const QString& language) {
    return runtime::formatDateTime(date, Short, None, localeOf(language));
}

QString DateUtil::toMediumDateString(const QDateTime& date, const QString& language) {
    return runtime::formatDateTime(date, Medium, None, localeOf(language));
}

QString DateUtil::toLongDateString(const QDateTime& date, const QString& language) {
    return runtime::formatDateTime(date, Long, None, localeOf(language));
}

QString DateUtil::toShortDateTimeString(const QDateTime& date, const QString& language) {
    return runtime::formatDateTime(date, Short, Short, localeOf(language));
}

QString DateUtil::toMediumDateTimeString(const QDateTime& date, const QString& language) {
    return runtime::formatDateTime(date, Medium, Short, localeOf(language));
}

QString DateUtil::toLongDateTimeString(const QDateTime& date, const QString& language) {
    return runtime::formatDateTime(date, Long, Medium, localeOf(language));
}

QString DateUtil::toShortDateSpeech(const QDateTime& date, const QString& language) {
    // Every ordinary space is replaced, not just the one before the time: "5 Mar 10:30" would
    // become "5 - Mar - 10:30".
    return toShortDateTimeString(date, language).replace(' ', " - ");
}

QDateTime DateUtil::fromSqlDate(const QString& text) {
    // Cutting at the first space turns "2016-03-05 14:20:00" into "2016-03-05". The single M and d
    // accept "2016-3-5" as well.
    return QDate::fromString(text.section(' ', 0, 0), u"yyyy-M-d").startOfDay();
}

} // namespace lm
