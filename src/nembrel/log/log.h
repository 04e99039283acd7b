#pragma once

#include "nembrel/log/message.h"

#include <deque>

namespace lm::nembrel {

/// The messages that a sink has not delivered yet, oldest first.
using MessageList = std::deque<Ref<Message>>;

/// The notice that the hub hands a sink after each new message; `source` is the sink's own waiting list.
struct ChangeEvent {
    static inline const QString VALUE_CHANGED = "valueChanged";
    QString type = VALUE_CHANGED;
    MessageList* source = nullptr;
};

/// A destination of log messages. `sendMessages` delivers what it can now and removes each delivered message from
/// the front of the list.
class ILogger : public Object {
public:
    virtual void sendMessages(MessageList& list) = 0;
    virtual void valueChanged(const ChangeEvent& event) {
        if (event.source)
            sendMessages(*event.source);
    }
    virtual QString loggerName() const = 0;
};

/// The log hub: each registered sink has its own waiting list, so a sink that cannot deliver for a while finds its
/// messages there later, at most the buffer size of them, the oldest dropped first.
class Log : public Object {
public:
    static constexpr double NONE = 0, FATAL = 1, ERROR = 2, WARNING = 3, INFO = 4, DEBUG = 5;
    static inline const QStringList LEVEL_LIST{"NONE   ", "FATAL  ", "ERROR  ", "WARNING", "INFO   ", "DEBUG  "};
    static inline const QStringList LEVEL_DESCRIPTION{"none", "fatal", "error", "warning", "info", "debug"};

    /// Made on first use; registers no sink.
    static Log& getInstance();
    /// Whether the hub was made.
    static bool exists();

    /// Level DEBUG, no class or file, and line −1 unless given.
    static void addMessage(const QString& message, double level = DEBUG, const QString& className = {},
                           const QString& fileName = {}, double line = -1);
    /// Four values: the text, class name, file name and line, at level DEBUG.
    static void addMessage(const QString& message, const QString& className, const QString& fileName, double line);

    /// False when that sink was already registered.
    static bool addLogger(const QString& name);
    /// False when it was not registered; its waiting messages are dropped, its connection stays.
    static bool removeLogger(const QString& name);
    static Ref<ILogger> getLogger(const QString& name);
    /// The live waiting list, or null when the sink is not registered.
    static MessageList* getMessages(const QString& name);

    /// Takes effect with the next message.
    void setBufferSize(int size) { _bufferSize = size; }

private:
    void add(const Ref<Message>& message);

    std::vector<Ref<ILogger>> _sinks;
    std::vector<std::unique_ptr<MessageList>> _lists;
    int _bufferSize = 20;
};

/// The one instance of each sink by its name; any other name gives the socket sink.
struct LoggerFactory {
    LoggerFactory() = delete;
    static Ref<ILogger> createLogger(const QString& name);
};

/// The framework's debug trace: written to the debug output and kept, for tests, until the run ends.
void trace(const QString& text);
const QStringList& traceLines();

} // namespace lm::nembrel
