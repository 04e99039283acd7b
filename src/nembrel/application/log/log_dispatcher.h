#pragma once

#include "nembrel/log/message.h"
#include "platform/core/event.h"
#include "platform/core/global.h"
#include "platform/core/value.h"

#include <source_location>

namespace lm::nembrel {

/// One HTML log message of the application, raised on the stage. It bubbles.
class ApplicationLogEvent : public Event {
public:
    static constexpr EventType<ApplicationLogEvent> NONE{"none", Bubbles};
    static constexpr EventType<ApplicationLogEvent> FATAL{"fatal", Bubbles};
    /// The error level's type is "log".
    static constexpr EventType<ApplicationLogEvent> ERROR{"log", Bubbles};
    static constexpr EventType<ApplicationLogEvent> WARNING{"warning", Bubbles};
    static constexpr EventType<ApplicationLogEvent> INFO{"info", Bubbles};
    static constexpr EventType<ApplicationLogEvent> DEBUG{"debug", Bubbles};
    static constexpr EventType<ApplicationLogEvent> CUSTOM_LEVEL{"custom_level", Bubbles};

    ApplicationLogEvent(const EventName& type, Ref<Message> message) : Event(type), _message(std::move(message)) {}
    const Ref<Message>& message() const { return _message; }
    ApplicationLogEvent clone() const { return {type(), _message}; }

    /// The type of a level; "custom_level" from 6 on.
    static const EventName& typeOf(int level);

private:
    Ref<Message> _message;
};

/// Filters, formats and raises the application's log messages. The first message that passes the filter brings the
/// application log console onto the stage.
struct LogDispatcher {
    LogDispatcher() = delete;

    /// Also each message as plain text on the debug output.
    static inline Global<bool> TRACE;
    static inline Global<bool> ACTIVE{[] { return true; }};
    /// The built-in levels 0 to 5, then the senders of the custom levels in the order they were first used.
    static inline Global<std::vector<Value>> LEVELS{[] { return std::vector<Value>{0, 1, 2, 3, 4, 5}; }};
    /// The highest level that is logged; 0 silences everything.
    static inline Global<int> LOG_FILTER{[] { return 999; }};

    /// Finds or adds the sender's level.
    static void dispatchCustomLevel(const Value& sender, const QString& caller, const std::vector<Value>& args);
    /// `caller` is "+++++" when unknown.
    static void dispatch(const QString& caller, int level, const std::vector<Value>& args);
    /// The shown form of a calling function: "nembrel.Application::setScene()".
    static QString callerOf(const std::source_location& where);
    /// The last log id given out.
    static int lastLogId();
};

/// A value of a log call, and where the call was made.
struct LogArgument {
    template <class T>
    LogArgument(const T& value, std::source_location where = std::source_location::current())
        : value(value), where(where) {}
    Value value;
    std::source_location where;
};

template <class... Rest>
void error(LogArgument first, const Rest&... rest) {
    LogDispatcher::dispatch(LogDispatcher::callerOf(first.where), 2, {first.value, Value(rest)...});
}
template <class... Rest>
void info(LogArgument first, const Rest&... rest) {
    LogDispatcher::dispatch(LogDispatcher::callerOf(first.where), 4, {first.value, Value(rest)...});
}
template <class... Rest>
void fatal(LogArgument first, const Rest&... rest) {
    LogDispatcher::dispatch(LogDispatcher::callerOf(first.where), 1, {first.value, Value(rest)...});
}
/// Under a level named by the sender: 0 to 5 (as numbers or texts) are the built-in ones, anything else a level of
/// its own.
template <class... Rest>
void log(LogArgument sender, const Rest&... rest) {
    LogDispatcher::dispatchCustomLevel(sender.value, LogDispatcher::callerOf(sender.where), {Value(rest)...});
}
inline void info(std::source_location where = std::source_location::current()) {
    LogDispatcher::dispatch(LogDispatcher::callerOf(where), 4, {});
}

QString green(const QString& text);
QString yellow(const QString& text);

} // namespace lm::nembrel
