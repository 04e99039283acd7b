#include "nembrel/log/message.h"

#include "foundation/util/stage_util.h"
#include "nembrel/log/log.h"
#include "platform/core/clock.h"

namespace lm::nembrel {
namespace {

/// "Tue Mar 5 09:00:00 GMT+0100 2024".
QString fullDate(const QDateTime& moment) {
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QString("%1%2%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(std::abs(offset) / 60, 2, 10, QChar('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QChar('0'));
    return QLocale::c().toString(moment, "ddd MMM d HH:mm:ss") + " GMT" + zone + " " +
           QString::number(moment.date().year());
}

} // namespace

Message::Message() : _level(Log::INFO), _timestamp(Clock::date()) {
    if (StageUtil::STAGE.get())
        _fileName = StageUtil::URL;
}

Ref<Message> Message::create(const QString& message, double level, const QString& className, const QString& fileName,
                             double line) {
    auto record = make<Message>();
    record->_message = message;
    record->_level = level;
    record->_className = className;
    record->_fileName = fileName;
    record->_line = line;
    return record;
}

std::optional<QString> Message::getLevelName() const {
    if (_level >= 0 && _level < Log::LEVEL_LIST.size() && _level == std::floor(_level))
        return Log::LEVEL_LIST[int(_level)];
    return std::nullopt;
}

QString Message::getDate() const {
    const QDate date = _timestamp.date();
    return QString("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString Message::getReadAbleTimestamp() const {
    return _timestamp.time().toString("HH:mm:ss");
}

QString Message::toString() const {
    QString text;
    if (_level != 0)
        text += "[" + getLevelName().value_or("null") + "] ";
    if (_timestamp.isValid())
        text += "- " + fullDate(_timestamp) + " ";
    text += ": ";
    if (!_message.isEmpty())
        text += _message + " ";
    if (_line != 0)
        text += "at Line " + numberText(_line) + " ";
    if (!_className.isEmpty())
        text += "in class " + _className + " ";
    if (!_fileName.isEmpty())
        text += "(file: " + _fileName + ")";
    return text;
}

} // namespace lm::nembrel
