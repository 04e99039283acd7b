#pragma once

#include "platform/core/object.h"

#include <QDateTime>
#include <QHash>

#include <optional>

namespace lm::nembrel {

/// One log record of the framework: text, the logging class, file and line, a level (a smaller number is more
/// severe) and the moment it was made. Records are shared between the sinks' waiting lists and never change after
/// they are handed on.
class Message : public Object {
public:
    Message();

    static Ref<Message> create(const QString& message, double level, const QString& className = {},
                               const QString& fileName = {}, double line = 0);

    const QString& getMessage() const { return _message; }
    void setMessage(const QString& message) { _message = message; }
    const QString& getClassName() const { return _className; }
    void setClassName(const QString& name) { _className = name; }
    const QString& getFileName() const { return _fileName; }
    void setFileName(const QString& name) { _fileName = name; }
    double getLine() const { return _line; }
    void setLine(double line) { _line = line; }
    double getLevel() const { return _level; }
    void setLevel(double level) { _level = level; }

    /// The padded level name; none for a level without one.
    std::optional<QString> getLevelName() const;
    const QDateTime& getTimestamp() const { return _timestamp; }
    /// "1/3/2026": day, month from 1, year, without leading zeros.
    QString getDate() const;
    /// "09:05:07".
    QString getReadAbleTimestamp() const;
    QString toString() const;

    /// The expandable detail texts of an application log message, by link key.
    std::optional<QHash<QString, QString>> subMessages;
    bool active = false;

private:
    QString _message, _className, _fileName;
    double _line = 0;
    double _level;
    QDateTime _timestamp;
};

} // namespace lm::nembrel
