#pragma once

#include <QByteArray>
#include <QHash>

#include <chrono>
#include <mutex>

namespace lm::service {

/// How often each client may do something: a burst of `burst` times, then `perSecond`.
class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(double burst, double perSecond) : _burst(burst), _perSecond(perSecond) {}

    /// Whether the client may, now; counts it when so.
    bool allows(const QByteArray& client, Clock::time_point now = Clock::now()) {
        const std::scoped_lock lock(_mutex);
        // Only a great many sessions come this far; they all start afresh.
        if (_clients.size() > LargestCount)
            _clients.clear();
        auto found = _clients.find(client);
        if (found == _clients.end())
            found = _clients.insert(client, {_burst, now});
        Bucket& bucket = *found;
        const double seconds = std::chrono::duration<double>(now - bucket.time).count();
        bucket.time = now;
        bucket.left = std::min(_burst, bucket.left + seconds * _perSecond);
        if (bucket.left < 1)
            return false;
        bucket.left -= 1;
        return true;
    }

private:
    static constexpr qsizetype LargestCount = 10'000;
    struct Bucket {
        double left;
        Clock::time_point time;
    };

    double _burst;
    double _perSecond;
    std::mutex _mutex;
    QHash<QByteArray, Bucket> _clients;
};

} // namespace lm::service
