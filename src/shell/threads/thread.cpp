#include "shell/threads/thread.h"

#include "platform/codec/amf3.h"
#include "platform/runtime/worker.h"

namespace lm {

void Thread::init(runtime::WorkerPort& port, const WorkerProgram& program) {
    if (!runtime::Worker::isCurrent())
        return;
    Thread thread(port, program);
    while (const auto bytes = port.receive()) {
        try {
            if (const auto message = ThreadData::decode(*bytes))
                thread.handle(*message);
        } catch (...) {
            port.reportCurrentException();
        }
    }
    for (auto& [name, record] : thread._records)
        disposeAndClear(record.instance);
}

void Thread::handle(const ThreadData& message) {
    Record& record = _records[message.className];
    if (message.eventType == ThreadData::INIT_CLASS)
        initClass(message.className, record);
    else if (message.eventType == ThreadData::CALL_METHOD)
        _port.send(answer(message, record));
    else if (message.eventType == ThreadData::SHARE_PROPERTY)
        shareProperty(message.data.toString(), record);
}

void Thread::initClass(const QString& className, Record& record) {
    if (!record.instance)
        record.instance = _program.require(className).create();
    for (const auto& [name, value] : record.properties)
        setProperty(*record.instance, name, value);
    _port.send(ThreadData::create(ThreadData::READY, className).encode());
}

void Thread::shareProperty(const QString& name, Record& record) {
    const Value value = codec::decodeAmf3(_port.sharedProperty(name));
    if (record.instance)
        setProperty(*record.instance, name, value);
    else
        record.properties.set(name, value);
}

QByteArray Thread::answer(const ThreadData& call, const Record& record) const {
    const auto reply = [&call](const char* type, const Value& data) {
        return ThreadData::create(type, call.className, call.methodName, data).encode();
    };
    const auto fault = [&](const QString& message) {
        return reply(ThreadData::EXEC_FAULT,
                     QString("Error: %1\n\tat %2.%3()").arg(message, call.className, call.methodName));
    };
    try {
        return reply(ThreadData::EXEC_END, run(call, record));
    } catch (const std::exception& error) {
        return fault(QString::fromUtf8(error.what()));
    } catch (...) {
        return fault("An unknown exception.");
    }
}

Value Thread::run(const ThreadData& call, const Record& record) const {
    if (!record.instance)
        throw Error("The class has no instance yet.");
    const auto& methods = _program.require(call.className).methods;
    const auto method = methods.find(call.methodName);
    if (method == methods.end())
        throw Error("The class has no such method.");
    return method->second(*record.instance, call.data.items());
}

} // namespace lm
