#pragma once

#include "shell/threads/thread_data.h"
#include "shell/threads/worker_program.h"

namespace lm {

namespace runtime {
class WorkerPort;
}

/// The worker's side of a `ThreadProxy`: it makes the instance, runs the calls on it and answers.
class Thread {
public:
    /// A worker's whole life: serves the port until it closes. On the main thread it does nothing.
    static void init(runtime::WorkerPort& port, const WorkerProgram& program);

private:
    struct Record {
        /// Those set before the instance existed.
        ValueMap properties;
        Ref<Object> instance;
    };

    Thread(runtime::WorkerPort& port, const WorkerProgram& program) : _port(port), _program(program) {}

    void handle(const ThreadData& message);
    void initClass(const QString& className, Record& record);
    void shareProperty(const QString& name, Record& record);
    QByteArray answer(const ThreadData& call, const Record& record) const;
    Value run(const ThreadData& call, const Record& record) const;

    runtime::WorkerPort& _port;
    const WorkerProgram& _program;
    std::map<QString, Record> _records;
};

} // namespace lm
