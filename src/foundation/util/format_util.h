#pragma once

#include <QDateTime>

namespace lm {

/// Numbers in a language's notation, without grouping. An empty `language` stands for the user's.
struct NumberUtil {
    NumberUtil() = delete;

    static QString defaultDecimalSeparator(const QString& language = {});
    static QString formatNumber(double value, int fractionDigits = 2, const QString& language = {});
    static QString formatInt(int value, int fractionDigits = 2, const QString& language = {});
    static QString formatUInt(unsigned value, int fractionDigits = 2, const QString& language = {});
};

/// Dates in local time and a language's notation. An empty `language` stands for the user's.
struct DateUtil {
    DateUtil() = delete;

    static QString toShortDateString(const QDateTime& date, const QString& language = {});
    static QString toMediumDateString(const QDateTime& date, const QString& language = {});
    static QString toLongDateString(const QDateTime& date, const QString& language = {});
    static QString toShortDateTimeString(const QDateTime& date, const QString& language = {});
    static QString toMediumDateTimeString(const QDateTime& date, const QString& language = {});
    static QString toLongDateTimeString(const QDateTime& date, const QString& language = {});
    /// The short date and time with dashes at which a speech engine pauses.
    static QString toShortDateSpeech(const QDateTime& date, const QString& language = {});

    /// The start of the local day "2016-03-05"; a time after it is ignored. Invalid for any other text.
    static QDateTime fromSqlDate(const QString& text);
};

} // namespace lm
