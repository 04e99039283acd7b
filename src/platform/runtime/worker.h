#pragma once

#include "platform/core/event_dispatcher.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lm::runtime {

/// A worker's own end of its connection. Use it on the worker's thread only.
class WorkerPort {
public:
    /// Waits for the next message; nothing once the worker is to end.
    virtual std::optional<QByteArray> receive() = 0;
    virtual void send(const QByteArray& message) = 0;
    /// What the main thread last stored under that name.
    virtual QByteArray sharedProperty(const QString& name) = 0;
    /// Call inside a `catch` block: the main thread reports the exception as uncaught.
    virtual void reportCurrentException() = 0;

protected:
    ~WorkerPort() = default;
};

/// A background thread that shares nothing with the main one but the bytes that they send each other, in order.
///
/// Its code may make plain objects and use the codecs, with class aliases of its own. It must keep away from every
/// `Global` and singleton, and so from timers, settings and the log. Disposing the worker drops the messages on their
/// way and waits for the one in hand.
class Worker final : public EventDispatcher {
public:
    /// Both come from the loop.
    static constexpr EventType<> RUNNING{"workerRunning"};
    static constexpr EventType<QByteArray> MESSAGE{"workerMessage"};

    /// Starts the thread. The body must return when `receive()` gives nothing.
    explicit Worker(std::function<void(WorkerPort&)> body);
    ~Worker() override;

    /// Whether the caller runs in a worker.
    static bool isCurrent();

    void send(const QByteArray& message);
    void setSharedProperty(const QString& name, const QByteArray& value);

private:
    class Link;

    void onDispose() override;

    std::unique_ptr<Link> _link;
};

} // namespace lm::runtime
