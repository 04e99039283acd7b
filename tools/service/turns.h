#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace lm::service {

/// So many at once may go ahead; the others wait their turn in the order they came, so that none waits much longer
/// than the rest. Each turn that ends wakes the one that waited longest and no other, however many wait.
class Turns {
public:
    explicit Turns(int atOnce) : _atOnce(atOnce), _free(atOnce) {}

    /// Changes how many may go ahead at once. Those that went ahead beyond a lowered bound go on, and none follows them
    /// until fewer than the bound are left.
    void setAtOnce(int atOnce) {
        const std::scoped_lock lock(_mutex);
        _free += atOnce - std::exchange(_atOnce, atOnce);
        for (; _free > 0 && !_waiting.empty(); --_free)
            admitFirst();
    }
    /// Whether any wait for a turn.
    bool isWaitedFor() {
        const std::scoped_lock lock(_mutex);
        return !_waiting.empty();
    }

    void acquire() {
        std::unique_lock lock(_mutex);
        if (_free > 0 && _waiting.empty()) {
            --_free;
            return;
        }
        Waiter self;
        _waiting.push_back(&self);
        self.woken.wait(lock, [&] { return self.isAdmitted; });
    }
    void release() {
        const std::scoped_lock lock(_mutex);
        // Below zero while more hold a turn than the bound, since it was lowered.
        if (_waiting.empty() || _free < 0)
            ++_free;
        else
            admitFirst();
    }

    class Aside;

    /// Holds a turn for its lifetime, which the thread can give up for a while with `Aside`.
    class Held {
    public:
        explicit Held(Turns& turns) : _turns(turns), _outer(std::exchange(held, this)) { _turns.acquire(); }
        ~Held() {
            _turns.release();
            held = _outer;
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        friend class Aside;
        Turns& _turns;
        Held* _outer;
    };

    /// Gives up the turn that the thread holds, if any, for its lifetime, and waits for one again at its end: for work
    /// that waits long for something bounded otherwise, which should not keep others from the processors meanwhile.
    class Aside {
    public:
        Aside() : _held(held) {
            if (_held)
                _held->_turns.release();
        }
        ~Aside() {
            if (_held)
                _held->_turns.acquire();
        }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        Held* _held;
    };

private:
    struct Waiter {
        std::condition_variable woken;
        bool isAdmitted = false;
    };

    /// With the mutex held. Woken with it held: the waiter, which lives on its own stack, cannot leave before.
    void admitFirst() {
        Waiter* next = _waiting.front();
        _waiting.pop_front();
        next->isAdmitted = true;
        next->woken.notify_one();
    }

    /// The innermost turn that the thread holds.
    static inline thread_local Held* held = nullptr;

    std::mutex _mutex;
    std::deque<Waiter*> _waiting;
    int _atOnce;
    int _free;
};

} // namespace lm::service
