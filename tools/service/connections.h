#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace lm::service {

/// One client's connection, with what has been read of it and not yet parsed.
class Connection final : public httplib::Stream {
public:
    explicit Connection(int socket) : _socket(socket) {}
    ~Connection() override;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* bytes, size_t size) override;
    ssize_t write(const char* bytes, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _socket; }

    /// Reads what has arrived without waiting. False when the client is gone.
    bool readAvailable(std::size_t limit);
    /// Whether what has been read holds a whole request line and headers.
    bool hasHead() const;
    std::size_t bufferedSize() const { return _buffer.size() - _offset; }
    void discardBuffer();

    int requests = 0;

private:
    int _socket;
    std::string _buffer;
    std::size_t _offset = 0;
};

/// Serves connections with a few worker threads, which only ever see a request once its head has arrived. Until then,
/// and between the requests of a kept connection, one thread watches all of them, so that slow and idle clients hold no
/// worker; each one that does not finish its head in time, or stays idle too long, is closed.
class Connections {
public:
    /// What becomes of a connection after one request.
    enum class Next {
        Keep, ///< for another request
        Close,
        Drain, ///< The answer came before the body, which is read and dropped for a moment, so that the client sees it.
    };
    using Serve = std::function<Next(Connection&)>;

    static constexpr std::chrono::seconds HeadDeadline{5};
    static constexpr std::chrono::seconds KeepAlive{5};
    static constexpr std::chrono::seconds DrainTime{2};
    static constexpr std::size_t LongestHead = 64 * 1024;

    Connections(int workers, Serve serve);
    ~Connections();

    /// Takes over a socket that was just accepted.
    void add(int socket);
    /// Closes every connection, waiting only for the requests that workers are running, which cannot read any more.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Watched {
        std::unique_ptr<Connection> connection;
        Clock::time_point deadline;
        bool isDraining = false;
        std::size_t drained = 0;
    };

    /// A worker that waits for a request of its own.
    struct Idle {
        std::condition_variable woken;
        std::unique_ptr<Connection> connection;
    };

    void watch(std::unique_ptr<Connection> connection, Next next);
    /// Hands the connection to the worker that became idle last, so that the same few do the work while there is
    /// little, and the others keep no memory warm.
    void dispatch(std::unique_ptr<Connection> connection);
    void runWatcher();
    void runWorker();
    void wake();

    Serve _serve;
    std::mutex _mutex;
    bool _isStopping = false;
    std::vector<Watched> _arrivals;
    std::deque<std::unique_ptr<Connection>> _ready;
    std::vector<Idle*> _idle;
    std::set<int> _busySockets;
    int _wakePipe[2] = {-1, -1};
    std::vector<std::jthread> _threads;
};

} // namespace lm::service
