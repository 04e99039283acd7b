/*
 * Runs a body on a background thread and carries byte messages between it and the thread that made
 * the worker. Messages for the body wait in a queue under a mutex, with a condition variable to
 * wake it; what the body sends goes back as queued Qt calls, so its events are dispatched from the
 * main loop. Disposal sets an ending flag, wakes the body and joins its thread before the state
 * they share is destroyed.
 */
#include "platform/runtime/worker.h"

#include "platform/codec/class_aliases.h"
#include "platform/core/errors.h"

#include <QHash>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace lm::runtime {

namespace {
thread_local bool isWorkerThread = false;
} // namespace

class Worker::Link final : public WorkerPort {
public:
    Link(Worker* worker, std::function<void(WorkerPort&)> body)
        : _worker(worker), _thread([this, body = std::move(body)] { run(body); }) {}

    // The join has to finish here, while the mutex, the queue and the port that the body uses
    // still exist. It blocks for as long as the body takes to return.
    ~Link() {
        change([this] { _isEnding = true; });
        _thread.join();
    }

    void post(const QByteArray& message) {
        change([&] { _inbox.push_back(message); });
    }

    void share(const QString& name, const QByteArray& value) {
        change([&] { _shared[name] = value; });
    }

    std::optional<QByteArray> receive() override {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _isEnding || !_inbox.empty(); });
        // The flag is tested before the queue: with three messages waiting at the end, the body
        // gets nothing and the three are dropped.
        if (_isEnding)
            return {};
        QByteArray message = std::move(_inbox.front());
        _inbox.pop_front();
        return message;
    }

    void send(const QByteArray& message) override {
        onMainThread([message](Worker& worker) { worker.dispatch(MESSAGE, message); });
    }

    QByteArray sharedProperty(const QString& name) override {
        const std::lock_guard lock(_mutex);
        return _shared.value(name);
    }

    void reportCurrentException() override {
        onMainThread([error = std::current_exception()](Worker&) { std::rethrow_exception(error); });
    }

private:
    void run(const std::function<void(WorkerPort&)>& body) {
        isWorkerThread = true;
        const codec::ThreadClassAliases aliases;
        onMainThread([](Worker& worker) { worker.dispatch(RUNNING); });
        try {
            body(*this);
        } catch (...) {
            reportCurrentException();
        }
    }

    void change(const auto& edit) {
        // Editing under the lock keeps the wake-up from falling between receive's check and its
        // wait.
        const std::lock_guard lock(_mutex);
        edit();
        _changed.notify_one();
    }

    void onMainThread(std::function<void(Worker&)> work) {
        const auto call = [this, work = std::move(work)] {
            if (const auto worker = _worker.lock())
                guarded([&] { work(*worker); });
        };
        QMetaObject::invokeMethod(&_mainThread, call, Qt::QueuedConnection);
    }

    Weak<Worker> _worker;
    /// Calls still queued for it die with it.
    QObject _mainThread;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<QByteArray> _inbox;
    QHash<QString, QByteArray> _shared;
    bool _isEnding = false;
    // Last, so that the members above are built before the thread starts to use them.
    std::thread _thread;
};

Worker::Worker(std::function<void(WorkerPort&)> body) : _link(std::make_unique<Link>(this, std::move(body))) {}

Worker::~Worker() = default;

bool Worker::isCurrent() {
    return isWorkerThread;
}

void Worker::send(const QByteArray& message) {
    if (_link)
        _link->post(message);
}

void Worker::setSharedProperty(const QString& name, const QByteArray& value) {
    if (_link)
        _link->share(name, value);
}

void Worker::onDispose() {
    _link.reset();
    EventDispatcher::onDispose();
}

} // namespace lm::runtime
