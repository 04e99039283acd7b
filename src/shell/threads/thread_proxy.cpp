#include "shell/threads/thread_proxy.h"

#include "platform/codec/amf3.h"
#include "platform/core/global.h"
#include "platform/runtime/worker.h"
#include "shell/threads/thread.h"

namespace lm {

using runtime::Worker;

namespace {
Global<std::map<QString, Ref<ThreadProxy>>> proxies;
} // namespace

Ref<ThreadProxy> ThreadProxy::createThread(const QString& className, const WorkerProgram& program) {
    if (Worker::isCurrent())
        throw Error("ThreadProxy must run in main thread! Current thread is a secondary worker.");
    const QString name = WorkerProgram::runnableName(className);
    auto& proxy = (*proxies)[name];
    if (!proxy || proxy->isDisposed())
        proxy = make<ThreadProxy>(Lock(), name, program);
    return proxy;
}

ThreadProxy::ThreadProxy(Lock, QString runnableClassName, const WorkerProgram& program)
    : _runnableClassName(std::move(runnableClassName)),
      _worker(make<Worker>([program](runtime::WorkerPort& port) { Thread::init(port, program); })) {
    _worker->on(Worker::MESSAGE, this, &ThreadProxy::onMessage);
    _worker->on(Worker::RUNNING, this,
                [this] { _worker->send(ThreadData::create(ThreadData::INIT_CLASS, _runnableClassName).encode()); });
}

void ThreadProxy::call(const QString& method, std::vector<Value> arguments) {
    const QByteArray message =
        ThreadData::create(ThreadData::CALL_METHOD, _runnableClassName, method, Value::list(std::move(arguments)))
            .encode();
    if (_isReady)
        _worker->send(message);
    else
        _waitingCalls.push_back(message);
}

void ThreadProxy::set(const QString& property, const Value& value) {
    _worker->setSharedProperty(property, codec::encodeAmf3(value));
    _properties.set(property, value);
    _worker->send(ThreadData::create(ThreadData::SHARE_PROPERTY, _runnableClassName, {}, property).encode());
}

void ThreadProxy::onMessage(const QByteArray& bytes) {
    const auto reply = ThreadData::decode(bytes);
    if (!reply)
        return;
    if (reply->eventType == ThreadData::READY) {
        // The waiting calls go first, so that none made by a listener overtakes them.
        _isReady = true;
        for (const QByteArray& message : std::exchange(_waitingCalls, {}))
            _worker->send(message);
        dispatchEvent(ThreadEvent(ThreadEvent::READY));
    } else if (reply->eventType == ThreadData::EXEC_END) {
        dispatchEvent(ThreadEvent(ThreadEvent::ON_METHOD_EXEC_SUCCESS, reply->methodName, reply->data));
    } else if (reply->eventType == ThreadData::EXEC_FAULT) {
        dispatchEvent(ThreadEvent(ThreadEvent::ON_METHOD_EXEC_FAULT, reply->methodName, {}, reply->data.toString()));
    }
}

void ThreadProxy::onDispose() {
    _worker->dispose();
    EventDispatcher::onDispose();
}

} // namespace lm
