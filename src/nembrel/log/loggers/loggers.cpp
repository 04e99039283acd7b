#include "nembrel/log/loggers/loggers.h"

#include "nembrel/util/console/msg.h"
#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/sockets.h"

namespace lm::nembrel {
namespace {

template <class T>
Ref<T> single() {
    static Global<Ref<T>> instance;
    if (!*instance)
        instance = make<T>();
    return *instance;
}

/// Texts go into markup escaped, and without the zero byte that ends a message on the wire.
QString clean(QString text) {
    return text.remove(QChar(0));
}

QString escaped(const QString& text) {
    return clean(text).toHtmlEscaped();
}

QString millis(const Message& message) {
    return QString::number(message.getTimestamp().toMSecsSinceEpoch());
}

Global<QString> filePath{[] { return QString("log.txt"); }};

} // namespace

Ref<TraceLogger> TraceLogger::getInstance() {
    return single<TraceLogger>();
}

void TraceLogger::sendMessages(MessageList& list) {
    while (!list.empty()) {
        const auto message = list.front();
        list.pop_front();
        trace(message->toString());
    }
}

void SocketSink::construct() {
    ILogger::construct();
    _connection = make<runtime::TcpConnection>();
    _connection->on(runtime::TcpConnection::CONNECT, this, &SocketSink::onConnect);
    _connection->on(runtime::TcpConnection::CLOSE, this, [this] { _isConnecting = false; });
    _connection->on(runtime::TcpConnection::IO_ERROR, this, [this] {
        // A failed attempt must not block every later one: the next delivery tries again.
        _isConnecting = false;
        onFailedAttempt();
    });
    connect();
}

bool SocketSink::isConnected() const {
    return _connection && _connection->isConnected();
}

void SocketSink::connect(const QString&, quint16) {
    if (isConnected() || _isConnecting)
        return;
    _isConnecting = true;
    _connection->connectTo(runtime::Loopback, port());
}

void SocketSink::sendMessages(MessageList& list) {
    while (!list.empty() && isConnected()) {
        const auto message = list.front();
        list.pop_front();
        _connection->write(wireForm(*message) + '\0');
    }
    connect();
}

void SocketSink::onConnect() {
    _isConnecting = false;
    if (MessageList* waiting = Log::getMessages(loggerName()))
        sendMessages(*waiting);
}

Ref<SocketLogger> SocketLogger::getInstance() {
    return single<SocketLogger>();
}

quint16 SocketLogger::port() const {
    return runtime::settings().logReceiverPort;
}

QByteArray SocketLogger::wireForm(const Message& message) const {
    QString xml = R"(<?xml version="1.0" encoding="UTF-8"?><Message)"
                  R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
                  R"( xsi:noNamespaceSchemaLocation="Message.xsd")";
    const auto attribute = [&](const char* name, const QString& value) {
        xml += QString(" %1=\"%2\"").arg(name, escaped(value));
    };
    if (!message.getMessage().isEmpty())
        attribute("message", message.getMessage());
    if (!message.getClassName().isEmpty())
        attribute("className", message.getClassName());
    if (!message.getFileName().isEmpty())
        attribute("fileName", message.getFileName());
    if (message.getLevel() != 0)
        attribute("level", numberText(message.getLevel()));
    attribute("timestamp", millis(message));
    if (message.getLine() != 0)
        attribute("line", numberText(message.getLine()));
    return (xml + "/>").toUtf8();
}

Ref<OldSocketLogger> OldSocketLogger::getInstance() {
    return single<OldSocketLogger>();
}

quint16 OldSocketLogger::port() const {
    return runtime::settings().logReceiverPort;
}

QByteArray OldSocketLogger::wireForm(const Message& message) const {
    return QString(
               R"(<?xml version="1.0" encoding="UTF-8"?><logEvent level="%1" timestamp="%2" logger="%3">%4</logEvent>)")
        .arg(numberText(message.getLevel()), millis(message), escaped(message.getFileName()),
             escaped(message.getMessage()))
        .toUtf8();
}

Ref<SOSLogger> SOSLogger::getInstance() {
    return single<SOSLogger>();
}

quint16 SOSLogger::port() const {
    return runtime::settings().logViewerPort;
}

void SOSLogger::onFailedAttempt() {
    trace("Error! Couldn't connect with SOSLogger!");
}

QByteArray SOSLogger::wireForm(const Message& message) const {
    const QString text = clean(message.getMessage());
    const QString title = text.size() <= 20 ? text : text.left(20) + "...";
    const double level = message.getLevel();
    const bool isNamed = level >= 0 && level < Log::LEVEL_DESCRIPTION.size() && level == std::floor(level);
    const QString key = isNamed ? Log::LEVEL_DESCRIPTION[int(level)] : "null";
    return ("!SOS<showFoldMessage key='" + key.toHtmlEscaped() + "'><title>" + title.toHtmlEscaped() +
            "</title><message>\tmessage: " + escaped(text) + "\n\tclass: " + escaped(message.getClassName()) +
            "\n\tfile: " + escaped(message.getFileName()) + "\n\ttime: " + millis(message) +
            "\n\tline: " + numberText(message.getLine()) + "\n</message></showFoldMessage>")
        .toUtf8();
}

QString LineFormat::format(const Message& message) const {
    QString line = "[" + message.getLevelName().value_or("null") + "]";
    if (date)
        line += "[" + message.getDate() + "]";
    if (time)
        line += "[" + message.getReadAbleTimestamp() + "]";
    if (className)
        line += "[" + message.getClassName().section('.', -1) + "]";
    if (this->line)
        line += "[line:" + numberText(message.getLine()) + "]";
    if (fileName)
        line += "[file:" + message.getFileName() + "]";
    if (level)
        line += "[level:" + numberText(message.getLevel()) + "]";
    return line + "[message: " + message.getMessage() + "]";
}

Ref<ZephyrLogger> ZephyrLogger::getInstance() {
    return single<ZephyrLogger>();
}

void ZephyrLogger::setFilePath(const QString& path) {
    filePath = path;
}

QString ZephyrLogger::target() {
    return *filePath == "log.txt" ? runtime::storagePath("log.txt") : *filePath;
}

void ZephyrLogger::sendMessages(MessageList& list) {
    while (!list.empty()) {
        const auto message = list.front();
        list.pop_front();
        if (message->getLevel() > _format.levelFilter)
            continue;
        const QByteArray line = (_format.format(*message) + "\r\n").toUtf8();
        const QString path = target();
        // The sink takes no answer from the file: a failed write goes unnoticed.
        try {
            if (runtime::exists(path))
                runtime::appendFile(path, line);
            else
                runtime::writeFile(path, line);
        } catch (const std::exception&) {
        }
    }
}

Ref<MSGLogger> MSGLogger::getInstance() {
    return single<MSGLogger>();
}

void MSGLogger::sendMessages(MessageList& list) {
    while (!list.empty()) {
        const auto message = list.front();
        list.pop_front();
        Msg::setMessage(message);
    }
}

} // namespace lm::nembrel
