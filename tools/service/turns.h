#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace lm::service {

/// So many at once may go ahead; the others wait their turn in the order they came, so that none waits much longer
/// than the rest.
class Turns {
public:
    explicit Turns(int atOnce) : _admitted(std::uint64_t(atOnce)) {}

    void acquire() {
        std::unique_lock lock(_mutex);
        const std::uint64_t ticket = _next++;
        _turnChanged.wait(lock, [&] { return ticket < _admitted; });
    }
    void release() {
        {
            const std::scoped_lock lock(_mutex);
            ++_admitted;
        }
        _turnChanged.notify_all();
    }

    /// Holds a turn for its lifetime.
    class Held {
    public:
        explicit Held(Turns& turns) : _turns(turns) { _turns.acquire(); }
        ~Held() { _turns.release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        Turns& _turns;
    };

private:
    std::mutex _mutex;
    std::condition_variable _turnChanged;
    std::uint64_t _next = 0;
    std::uint64_t _admitted; ///< Tickets below this may go ahead.
};

} // namespace lm::service
