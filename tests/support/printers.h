#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Failures show texts as texts. Every test gets this through the precompiled header.

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toPercentEncoding(" {}[]<>\":,/=").toStdString() << '"';
}
