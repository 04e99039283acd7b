#pragma once

#include "platform/runtime/request_bounds.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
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

    /// Reads what has arrived without waiting, through `scratch`, so that the buffer grows only by what came. False
    /// when the client is gone.
    bool readAvailable(std::size_t limit, std::span<char> scratch);
    /// Whether what has been read holds a whole request line and headers.
    bool hasHead() const;
    /// What the head that has been read says of the body that follows it.
    struct Body {
        std::size_t headSize = 0;
        std::size_t length = 0;
        /// The client waits to be told to go on before it sends the body.
        bool waitsToContinue = false;
        /// Whether the head names a session of the current interface.
        bool hasToken = false;
        std::string method;
        /// The target without its query.
        std::string path;
    };
    Body body() const;
    /// Takes the header that asks to be told to go on out of the head that has been read, once that is done.
    void forgetContinue();
    /// After this, reads fail as a client gone, however slowly the bytes still come.
    void setReadDeadline(std::chrono::steady_clock::time_point deadline) { _readDeadline = deadline; }
    /// Whether a read failed, or would fail, because its deadline had passed.
    bool isPastDeadline() const;
    std::size_t bufferedSize() const { return _buffer.size() - _offset; }
    /// The memory that the buffer takes.
    std::size_t heldSize() const { return _buffer.capacity(); }
    void discardBuffer();
    /// Keeps only what has not been parsed yet, in no more memory than it needs.
    void compact();
    /// Sends a short answer without waiting; false when it did not all go.
    bool sendNow(std::string_view answer);

    int requests = 0;

private:
    /// How long a read may wait now; 0 once the deadline has passed.
    int readWait() const;

    int _socket;
    std::chrono::steady_clock::time_point _readDeadline = std::chrono::steady_clock::time_point::max();
    std::string _buffer;
    std::size_t _offset = 0;
};

/// Serves connections with worker threads, which only ever see a request once its head has arrived, and its body too
/// when that is no larger than a login's. Until then, and between the requests of a kept connection, one thread
/// watches all of them, so that slow and idle clients hold no worker; each one that does not finish its head in time,
/// or stays idle too long, is closed. A body must arrive at `SlowestBody` or faster, whoever reads it. What the
/// watching thread holds of all of them together is bounded.
///
/// Workers are started as requests need them, up to a bound, and end after a moment without work, so that an idle
/// service keeps no stack or cache of a busy spell.
class Connections {
public:
    /// What becomes of a connection after one request.
    enum class Next {
        Keep, ///< for another request
        Close,
        Drain, ///< The answer came before the body, which is read and dropped for a moment, so that the client sees it.
    };
    using Serve = std::function<Next(Connection&)>;
    /// Looks at a head whose body the watching thread will not read itself, and answers the whole answer with which to
    /// refuse it at once, or nothing to hand it to a worker.
    using Screen = std::function<std::string(const Connection::Body&)>;

    static constexpr std::chrono::seconds HeadDeadline{5};
    static constexpr std::chrono::seconds KeepAlive{5};
    static constexpr std::chrono::seconds DrainTime{2};
    static constexpr std::size_t LongestHead = 64 * 1024;
    /// A body of up to this many bytes, what a request may send before anyone knows who sends it, is read before a
    /// worker sees the request.
    static constexpr std::size_t LongestWatchedBody = runtime::RequestBounds::LargestField;
    /// What the watching thread may hold of all the bodies that it reads; past it, they wait at the client's end until
    /// some have gone to workers. Heads are still read, up to `MostWatchedBytes` with the bodies.
    static constexpr std::size_t MostWatchedBodyBytes = 128 * 1024 * 1024;
    static constexpr std::size_t MostWatchedBytes = 192 * 1024 * 1024;
    /// Bytes a second, after the time that a head has.
    static constexpr std::size_t SlowestBody = 16 * 1024;
    /// How long a body of that many bytes may take to arrive.
    static std::chrono::steady_clock::duration bodyTime(std::size_t length) {
        constexpr std::size_t Longest = std::size_t{1} << 40;
        return HeadDeadline + std::chrono::milliseconds(std::min(length, Longest) * 1000 / SlowestBody);
    }
    /// How long a worker waits for work before it ends, while more than `FewestWorkers` are left.
    static constexpr std::chrono::milliseconds WorkerIdleLife{1500};
    /// None: a worker that stayed would keep the allocator's cache of the small blocks freed in it, which lie all over
    /// pages that could otherwise be handed back; starting one for the first request after a pause costs little.
    static constexpr int FewestWorkers = 0;

    Connections(int mostWorkers, Serve serve, Screen screen = {});
    ~Connections();

    /// Takes over a socket that was just accepted, or closes it when there is no memory for it.
    void add(int socket);
    /// Closes every connection, waiting only for the requests that workers are running, which cannot read any more.
    void stop();
    /// How many worker threads there are now.
    int workerCount();
    /// Joins the workers that have ended, whose stacks stay until then.
    void joinEnded();

private:
    using Clock = std::chrono::steady_clock;
    struct Watched {
        std::unique_ptr<Connection> connection;
        Clock::time_point deadline;
        bool isDraining = false;
        std::size_t drained = 0;
        /// Once the head has arrived: the size of the head and of the body that is awaited with it.
        std::size_t awaited = 0;
    };
    /// Whether the connection's request may go to a worker now. Once its head has arrived, its deadline becomes that of
    /// its body; a head that asks to be told to go on is told so here, or refused by the screen. A body that has not
    /// arrived by its deadline goes to a worker too, which answers that it came too slowly.
    bool isReady(Watched& entry, Clock::time_point now);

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
    /// With the mutex held.
    void startWorker();
    void wake();

    Serve _serve;
    Screen _screen;
    std::mutex _mutex;
    bool _isStopping = false;
    std::vector<Watched> _arrivals;
    std::deque<std::unique_ptr<Connection>> _ready;
    std::vector<Idle*> _idle;
    std::set<int> _busySockets;
    int _wakePipe[2] = {-1, -1};
    int _mostWorkers;
    std::map<std::thread::id, std::jthread> _workers;
    /// Workers that have ended, to be joined.
    std::vector<std::jthread> _ended;
    std::jthread _watcher;
};

} // namespace lm::service
