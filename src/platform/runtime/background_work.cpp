/*
 * Runs a work in one of three ways: on a worker, from a timer on the main thread, or from a queue
 * that `runHeld` empties. Each way ends in `Job::end`, which disposes the job and then hands
 * `onDone` a function that gives the bytes or throws the work's error. From a worker, progress
 * arrives as messages the size of a double, and an empty message marks the end.
 */
#include "platform/runtime/background_work.h"

#include "platform/core/global.h"
#include "platform/runtime/worker.h"

#include <cstring>
#include <deque>

namespace lm::runtime {
namespace {

/// What the worker leaves for the main thread; the message that says so comes after it.
struct Result {
    QByteArray bytes;
    std::exception_ptr error;

    // Moves the bytes out, so only the first call gets them.
    QByteArray take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(bytes);
    }
};

/// A work on its way, from its start until its outcome is reported.
class Job final : public Object {
public:
    Job(BackgroundWork::Work work, Callback<double> onProgress, Callback<BackgroundWork::Outcome> onDone)
        : _work(std::move(work)), _onProgress(std::move(onProgress)), _onDone(std::move(onDone)) {}

    void runHere() {
        const auto self = ref(this);
        Result result;
        try {
            // Progress is not thinned here: each fraction goes straight to the callback.
            result.bytes = _work([this](double fraction) { _onProgress(fraction); });
        } catch (...) {
            result.error = std::current_exception();
        }
        end(result);
    }

    void runSoon() {
        // `start` drops its reference on return, so the job must hold itself while the timer
        // waits.
        holdSelf();
        after(0ms, [this] { runHere(); });
    }

    void runAway() {
        holdSelf();
        // Shared by both sides, so the worker can still write its result if the job goes first.
        const auto result = std::make_shared<Result>();
        _worker = make<Worker>([work = std::move(_work), result](WorkerPort& port) {
            // Below any fraction, so a first report of 0 is sent. After it 0.004 is dropped and
            // 0.006 sent; a step backwards is dropped too, while 1 always passes.
            double shown = -1;
            const auto progress = [&](double fraction) {
                // Enough for a bar, and far fewer messages than a compressor has steps.
                if (fraction - shown < 0.005 && fraction < 1)
                    return;
                shown = fraction;
                QByteArray message(sizeof fraction, Qt::Uninitialized);
                std::memcpy(message.data(), &fraction, sizeof fraction);
                port.send(message);
            };
            try {
                result->bytes = work(progress);
            } catch (...) {
                result->error = std::current_exception();
            }
            // Sent after a failure too, or the job would never end.
            port.send({});
        });
        _worker->on(Worker::MESSAGE, this, [this, result](const QByteArray& message) {
            if (message.size() == sizeof(double)) {
                double fraction;
                std::memcpy(&fraction, message.constData(), sizeof fraction);
                return _onProgress(fraction);
            }
            end(*result);
        });
    }

private:
    void end(Result& result) {
        const auto self = ref(this);
        // The worker has returned, or is about to: disposing it waits for no more than that.
        dispose();
        // The outcome refers to `result` without owning it, so it must be called within `onDone`,
        // not kept for later.
        _onDone([&result] { return result.take(); });
    }

    void onDispose() override {
        if (_worker)
            _worker->dispose();
        Object::onDispose();
    }

    BackgroundWork::Work _work;
    Callback<double> _onProgress;
    Callback<BackgroundWork::Outcome> _onDone;
    Ref<Worker> _worker;
};

struct Held {
    BackgroundWork::Mode mode = BackgroundWork::Mode::Away;
    // These references alone keep the waiting jobs alive.
    std::deque<Ref<Job>> jobs;
};
Global<Held> held;

} // namespace

void BackgroundWork::start(Work work, Callback<double> onProgress, Callback<Outcome> onDone) {
    const auto job = make<Job>(std::move(work), std::move(onProgress), std::move(onDone));
    switch (held->mode) {
    case Mode::Away: return job->runAway();
    case Mode::ByTheClock: return job->runSoon();
    case Mode::Held: held->jobs.push_back(job);
    }
}

void BackgroundWork::setModeForTests(Mode mode) {
    // Affects later starts only; jobs already queued still wait for `runHeld`.
    held->mode = mode;
}

int BackgroundWork::heldCount() {
    return int(held->jobs.size());
}

void BackgroundWork::runHeld() {
    while (!held->jobs.empty()) {
        const auto job = held->jobs.front();
        // Removed before it runs, so `heldCount` leaves it out, and a work that its callbacks
        // queue is done in this same loop.
        held->jobs.pop_front();
        job->runHere();
    }
}

} // namespace lm::runtime
