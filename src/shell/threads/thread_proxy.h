#pragma once

#include "platform/core/event_dispatcher.h"
#include "shell/threads/thread_data.h"
#include "shell/threads/worker_program.h"

namespace lm {

namespace runtime {
class Worker;
}

/// What a `ThreadProxy` raises.
class ThreadEvent : public Event {
public:
    static const EventType<ThreadEvent> READY, ON_METHOD_EXEC_SUCCESS, ON_METHOD_EXEC_FAULT;

    explicit ThreadEvent(const EventName& type, QString method = {}, Value data = {}, QString faultStacktrace = {})
        : Event(type), method(std::move(method)), data(std::move(data)), faultStacktrace(std::move(faultStacktrace)) {}

    const QString method;
    const Value data;
    /// The error's message, and the call in which it arose.
    const QString faultStacktrace;
};

inline constexpr EventType<ThreadEvent> ThreadEvent::READY{ThreadData::READY};
inline constexpr EventType<ThreadEvent> ThreadEvent::ON_METHOD_EXEC_SUCCESS{ThreadData::EXEC_END};
inline constexpr EventType<ThreadEvent> ThreadEvent::ON_METHOD_EXEC_FAULT{ThreadData::EXEC_FAULT};

/// Stands on the main thread for an object that lives in a worker. Arguments, results and property values cross as
/// copies. A proxy and its worker last until the program ends.
class ThreadProxy final : public EventDispatcher {
    struct Lock {};

public:
    /// The one proxy of that class; the program counts at the first call only. Throws inside a worker.
    static Ref<ThreadProxy> createThread(const QString& className, const WorkerProgram& program);

    /// Use `createThread`.
    ThreadProxy(Lock, QString runnableClassName, const WorkerProgram& program);

    /// Each call ends in one `ThreadEvent`, in the order of the calls. Those made before READY wait for it.
    void call(const QString& method, std::vector<Value> arguments = {});

    /// What was last set through this proxy; the worker is never asked.
    Value get(const QString& property) const { return _properties.get(property); }
    void set(const QString& property, const Value& value);

    bool isReady() const { return _isReady; }
    QString toString() const { return "[ThreadProxy] runnableClassName: " + _runnableClassName; }

private:
    void construct() override { holdSelf(); }
    void onDispose() override;
    void onMessage(const QByteArray& bytes);

    QString _runnableClassName;
    Ref<runtime::Worker> _worker;
    std::vector<QByteArray> _waitingCalls;
    ValueMap _properties;
    bool _isReady = false;
};

} // namespace lm
