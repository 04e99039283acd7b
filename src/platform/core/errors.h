#pragma once

#include "platform/core/event_dispatcher.h"

#include <stdexcept>

namespace lm {

/// What the program throws: for misuse, and for malformed input. The message names the class and what went wrong.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int id = 0) : std::runtime_error(message.toStdString()), _id(id) {}

    QString message() const { return QString::fromUtf8(what()); }
    /// Zero unless the error has a well-known number.
    int id() const { return _id; }

private:
    int _id;
};

struct Warning {
    QString source; ///< "Class.method()"
    QString message;
};

/// Where the platform reports what it cannot hand to a caller. With nobody listening it goes to the console.
class Problems final : public EventDispatcher {
public:
    static constexpr EventType<Error> UNCAUGHT_ERROR{"uncaughtError"};
    static constexpr EventType<Warning> WARNING{"warning"};

    void reportUncaught(const Error& error);
    void warn(const QString& source, const QString& message);

private:
    template <class Payload>
    void report(const EventType<Payload>& type, const Payload& payload, const QString& line);

    bool _isReporting = false;
};

Problems& problems();

/// Call inside a `catch` block.
void reportCurrentException();

/// The boundary around every frame, timer and input handler: an exception is reported and the program runs on.
template <class F>
void guarded(F&& work) {
    try {
        work();
    } catch (...) {
        reportCurrentException();
    }
}

} // namespace lm
