#pragma once

#include "nembrel/log/log.h"

namespace lm::runtime {
class TcpConnection;
}

namespace lm::nembrel {

/// Writes each record's text form to the debug trace.
class TraceLogger : public ILogger {
public:
    static inline const QString LOGGER_NAME = "TraceLogger";
    static Ref<TraceLogger> getInstance();
    void sendMessages(MessageList& list) override;
    QString loggerName() const override { return LOGGER_NAME; }
};

/// A sink that sends each message as one text, ended by a zero byte, over TCP to a port of this machine. It reads
/// nothing back. While it has no connection its messages wait in the hub; every delivery tries to connect again
/// unless an attempt is running.
class SocketSink : public ILogger {
public:
    void sendMessages(MessageList& list) override;
    /// The host and port given are not used: the sink has its own.
    void connect(const QString& host = {}, quint16 port = 0);
    bool isConnected() const;
    bool isConnecting() const { return _isConnecting; }

    /// The text that goes out for a record, without its zero byte.
    virtual QByteArray wireForm(const Message& message) const = 0;

protected:
    void construct() override;
    virtual quint16 port() const = 0;
    virtual void onFailedAttempt() {}

private:
    void onConnect();

    Ref<runtime::TcpConnection> _connection;
    bool _isConnecting = false;
};

/// An XML document with one `Message` element, to the log receiver's port (1024 unless set).
class SocketLogger : public SocketSink {
public:
    static inline const QString LOGGER_NAME = "SocketLogger";
    static Ref<SocketLogger> getInstance();
    QByteArray wireForm(const Message& message) const override;
    QString loggerName() const override { return LOGGER_NAME; }

protected:
    quint16 port() const override;
};

/// An XML document with one `logEvent` element, to the log receiver's port.
class OldSocketLogger : public SocketSink {
public:
    static inline const QString LOGGER_NAME = "OldSocketLogger";
    static Ref<OldSocketLogger> getInstance();
    QByteArray wireForm(const Message& message) const override;
    QString loggerName() const override { return LOGGER_NAME; }

protected:
    quint16 port() const override;
};

/// The external log viewer's fold message, to its port (4444 unless set).
class SOSLogger : public SocketSink {
public:
    static inline const QString LOGGER_NAME = "SOSLogger";
    static Ref<SOSLogger> getInstance();
    QByteArray wireForm(const Message& message) const override;
    QString loggerName() const override { return LOGGER_NAME; }
    QString toString() const { return "nembrel.log.loggers.SOSLogger"; }

protected:
    quint16 port() const override;
    void onFailedAttempt() override;
};

/// The switches of the bracketed log line.
struct LineFormat {
    double levelFilter = 4;
    bool className = true, line = true, fileName = false, level = false, time = true, date = true;

    QString format(const Message& message) const;
};

/// Appends one bracketed line per message, at or above the level filter, to "log.txt" in the program's folder (or
/// to the file set).
class ZephyrLogger : public ILogger {
public:
    static inline const QString LOGGER_NAME = "ZephyrLogger";
    static Ref<ZephyrLogger> getInstance();
    void sendMessages(MessageList& list) override;
    QString loggerName() const override { return LOGGER_NAME; }

    static void setFilePath(const QString& path);
    static void setLevelFilter(double level) { getInstance()->_format.levelFilter = level; }
    static void showClassName(bool on) { getInstance()->_format.className = on; }
    static void showLine(bool on) { getInstance()->_format.line = on; }
    static void showFileName(bool on) { getInstance()->_format.fileName = on; }
    static void showLevel(bool on) { getInstance()->_format.level = on; }
    static void showTime(bool on) { getInstance()->_format.time = on; }
    static void showDate(bool on) { getInstance()->_format.date = on; }
    /// Where the lines go now.
    static QString target();

private:
    LineFormat _format;
};

/// Hands every record to the message console window.
class MSGLogger : public ILogger {
public:
    static inline const QString LOGGER_NAME = "MSGLogger";
    static Ref<MSGLogger> getInstance();
    void sendMessages(MessageList& list) override;
    QString loggerName() const override { return LOGGER_NAME; }

    /// Kept for symmetry with the file sink; the console shows every record whatever they say.
    LineFormat format;
};

} // namespace lm::nembrel
