#include "connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace lm::service {
namespace {

constexpr int SocketTimeoutMs = 10'000;
constexpr std::size_t ReadAhead = 16 * 1024;
/// What the watcher reads of a head at a time: most heads whole.
constexpr std::size_t HeadPiece = 4 * 1024;
constexpr std::size_t LongestDrain = 64 * 1024 * 1024;

bool waitFor(int socket, short events, int timeoutMs) {
    pollfd entry{socket, events, 0};
    int ready;
    while ((ready = poll(&entry, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &ipv4.sin_addr, text.data(), text.size());
        port = ntohs(ipv4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ipv6.sin6_addr, text.data(), text.size());
        port = ntohs(ipv6.sin6_port);
    }
    ip = text.data();
}

} // namespace

Connection::~Connection() {
    close(_socket);
}

int Connection::readWait() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(_readDeadline - std::chrono::steady_clock::now());
    return int(std::clamp<std::int64_t>(left.count(), 0, SocketTimeoutMs));
}

bool Connection::is_readable() const {
    return bufferedSize() > 0 || waitFor(_socket, POLLIN, readWait());
}

bool Connection::is_writable() const {
    return waitFor(_socket, POLLOUT, SocketTimeoutMs);
}

ssize_t Connection::read(char* bytes, size_t size) {
    if (bufferedSize() == 0) {
        discardBuffer();
        if (!waitFor(_socket, POLLIN, readWait()))
            return -1;
        // A body goes straight to its place; the short reads of the head go through the buffer.
        if (size >= ReadAhead)
            return recv(_socket, bytes, size, 0);
        _buffer.resize(ReadAhead);
        const ssize_t received = recv(_socket, _buffer.data(), ReadAhead, 0);
        _buffer.resize(std::size_t(std::max<ssize_t>(received, 0)));
        if (received <= 0)
            return received;
    }
    const std::size_t count = std::min(size, bufferedSize());
    std::copy_n(_buffer.data() + _offset, count, bytes);
    _offset += count;
    return ssize_t(count);
}

ssize_t Connection::write(const char* bytes, size_t size) {
    if (!is_writable())
        return -1;
    return send(_socket, bytes, size, MSG_NOSIGNAL);
}

void Connection::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getpeername(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    describe(address, ip, port);
}

void Connection::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    describe(address, ip, port);
}

bool Connection::isPastDeadline() const {
    return _readDeadline != std::chrono::steady_clock::time_point::max() &&
           std::chrono::steady_clock::now() >= _readDeadline;
}

bool Connection::readAvailable(std::size_t limit, std::span<char> scratch) {
    if (_offset > 0) {
        _buffer.erase(0, _offset);
        _offset = 0;
    }
    while (_buffer.size() < limit) {
        const ssize_t received =
            recv(_socket, scratch.data(), std::min(limit - _buffer.size(), scratch.size()), MSG_DONTWAIT);
        if (received == 0)
            return false;
        if (received < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        _buffer.append(scratch.data(), std::size_t(received));
    }
    return true;
}

bool Connection::hasHead() const {
    const std::string_view unread = std::string_view(_buffer).substr(_offset);
    return unread.find("\r\n\r\n") != std::string_view::npos || unread.find("\n\n") != std::string_view::npos;
}

namespace {

/// The head at the start of what is unread, in lower case, and where it ends.
std::string lowerHead(std::string_view unread, std::size_t& end) {
    end = unread.find("\r\n\r\n");
    end = end == std::string_view::npos ? unread.find("\n\n") + 2 : end + 4;
    std::string head(unread.substr(0, std::min(end, unread.size())));
    std::ranges::transform(head, head.begin(), [](unsigned char byte) { return char(std::tolower(byte)); });
    return head;
}

/// Where the value of the header begins, or npos.
std::size_t headerValue(const std::string& head, std::string_view name) {
    const std::size_t at = head.find(name);
    return at == std::string::npos ? at : at + name.size();
}

} // namespace

Connection::Body Connection::body() const {
    const std::string_view unread = std::string_view(_buffer).substr(_offset);
    Body body;
    const std::string head = lowerHead(unread, body.headSize);
    const auto value = [&](std::string_view name) {
        const std::size_t at = headerValue(head, name);
        if (at == std::string::npos)
            return std::string_view();
        const std::string_view rest = std::string_view(head).substr(at);
        return rest.substr(0, rest.find('\n'));
    };
    const std::string_view length = value("\ncontent-length:");
    if (!length.empty())
        body.length = std::size_t(std::strtoull(std::string(length.substr(0, 24)).c_str(), nullptr, 10));
    body.waitsToContinue = value("\nexpect:").find("100-continue") != std::string_view::npos;
    body.hasToken = value("\napi-token:").find_first_not_of(" \t\r") != std::string_view::npos;
    const std::string_view line = unread.substr(0, unread.find('\n'));
    const std::size_t space = line.find(' ');
    body.method = std::string(line.substr(0, space));
    if (space != std::string_view::npos) {
        const std::string_view target = line.substr(space + 1);
        body.path = std::string(target.substr(0, std::min(target.find(' '), target.find('?'))));
    }
    return body;
}

void Connection::forgetContinue() {
    std::size_t end = 0;
    const std::string head = lowerHead(std::string_view(_buffer).substr(_offset), end);
    const std::size_t at = head.find("\nexpect:");
    if (at == std::string::npos)
        return;
    const std::size_t lineEnd = head.find('\n', at + 1);
    _buffer.erase(_offset + at + 1, lineEnd - at);
}

void Connection::compact() {
    _buffer.erase(0, _offset);
    _offset = 0;
    if (_buffer.empty())
        std::string().swap(_buffer);
    else
        _buffer.shrink_to_fit();
}

bool Connection::sendNow(std::string_view answer) {
    return send(_socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(answer.size());
}

void Connection::discardBuffer() {
    _buffer.clear();
    _offset = 0;
}

Connections::Connections(int mostWorkers, Serve serve, Screen screen)
    : _serve(std::move(serve)), _screen(std::move(screen)), _mostWorkers(std::max(mostWorkers, 1)) {
    if (pipe2(_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "Connections");
    _watcher = std::jthread([this] { runWatcher(); });
    const std::scoped_lock lock(_mutex);
    for (int index = 0; index < FewestWorkers; ++index)
        startWorker();
}

void Connections::startWorker() {
    // A system that has no room for one more thread leaves the request to the workers there are, or to the next try.
    try {
        std::jthread worker([this] { runWorker(); });
        const auto id = worker.get_id();
        _workers.emplace(id, std::move(worker));
    } catch (const std::system_error& error) {
        qWarning("No worker could be started: %s", error.what());
    }
}

void Connections::joinEnded() {
    std::vector<std::jthread> ended;
    const std::scoped_lock lock(_mutex);
    ended.swap(_ended);
}

int Connections::workerCount() {
    const std::scoped_lock lock(_mutex);
    return int(_workers.size());
}

Connections::~Connections() {
    stop();
    close(_wakePipe[0]);
    close(_wakePipe[1]);
}

void Connections::add(int socket) {
    // A system out of memory loses the one connection, not the service.
    std::unique_ptr<Connection> connection;
    try {
        connection = std::make_unique<Connection>(socket);
    } catch (const std::bad_alloc&) {
        close(socket);
        return;
    }
    const std::scoped_lock lock(_mutex);
    if (_isStopping)
        return;
    try {
        _arrivals.push_back({std::move(connection), Clock::now() + HeadDeadline});
    } catch (const std::bad_alloc&) {
        return;
    }
    wake();
}

void Connections::watch(std::unique_ptr<Connection> connection, Next next) {
    connection->setReadDeadline(Clock::time_point::max());
    connection->compact();
    Watched watched{std::move(connection), Clock::now() + (next == Next::Drain ? DrainTime : KeepAlive),
                    next == Next::Drain};
    if (watched.isDraining) {
        shutdown(watched.connection->socket(), SHUT_WR);
        watched.connection->discardBuffer();
    }
    const std::scoped_lock lock(_mutex);
    if (_isStopping)
        return;
    _arrivals.push_back(std::move(watched));
    wake();
}

void Connections::stop() {
    std::map<std::thread::id, std::jthread> workers;
    std::vector<std::jthread> ended;
    {
        const std::scoped_lock lock(_mutex);
        if (_isStopping)
            return;
        _isStopping = true;
        // Requests that are running end at their next read or write.
        for (const int socket : _busySockets)
            shutdown(socket, SHUT_RDWR);
        _ready.clear();
        _arrivals.clear();
        for (Idle* idle : _idle)
            idle->woken.notify_one();
        wake();
        // No worker starts or ends once stopping has begun.
        workers.swap(_workers);
        ended.swap(_ended);
    }
    _watcher = {};
}

void Connections::wake() {
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(_wakePipe[1], &byte, 1);
}

void Connections::runWatcher() {
    std::vector<Watched> watched;
    std::vector<pollfd> polls;
    std::vector<char> scratch(ReadAhead * 4);
    for (;;) {
        bool isShortOfWorkers = false;
        {
            const std::scoped_lock lock(_mutex);
            if (_isStopping)
                return;
            for (auto& arrival : _arrivals)
                watched.push_back(std::move(arrival));
            _arrivals.clear();
            // Requests that found no worker, when none could be started, try again.
            if (!_ready.empty() && _idle.empty() && int(_workers.size()) < _mostWorkers)
                startWorker();
            isShortOfWorkers = !_ready.empty() && _workers.empty();
        }

        std::vector<std::unique_ptr<Connection>> heads;
        const auto now = Clock::now();
        std::erase_if(watched, [&](Watched& entry) {
            if (isReady(entry, now)) {
                heads.push_back(std::move(entry.connection));
                return true;
            }
            return now >= entry.deadline;
        });
        for (auto& connection : heads)
            dispatch(std::move(connection));

        // Past what it may hold, the watcher leaves what more comes where it is, at the client's end.
        std::size_t held = 0, bodies = 0;
        for (const auto& entry : watched) {
            held += entry.connection->heldSize();
            bodies += entry.awaited > 0 ? entry.connection->heldSize() : 0;
        }
        auto soonest = now + (isShortOfWorkers ? std::chrono::milliseconds(100) : std::chrono::seconds(1));
        polls.assign(1, {_wakePipe[0], POLLIN, 0});
        for (const auto& entry : watched) {
            const bool isHeld = !entry.isDraining &&
                                (held >= MostWatchedBytes || (entry.awaited > 0 && bodies >= MostWatchedBodyBytes));
            polls.push_back({entry.connection->socket(), short(isHeld ? 0 : POLLIN), 0});
            soonest = std::min(soonest, entry.deadline);
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - now).count();
        if (poll(polls.data(), polls.size(), int(std::max<std::int64_t>(wait, 0))) < 0 && errno != EINTR)
            return;
        if (polls[0].revents != 0) {
            std::array<char, 256> bytes{};
            while (::read(_wakePipe[0], bytes.data(), bytes.size()) > 0) {
            }
        }

        for (std::size_t index = polls.size() - 1; index > 0; --index) {
            if (polls[index].revents == 0)
                continue;
            Watched& entry = watched[index - 1];
            // What this pass has read counts at once, so that many clients sending at the same moment do not all fit
            // in; one whose turn comes too late waits for the next, unless it is gone.
            const bool isFull = held >= MostWatchedBytes || (entry.awaited > 0 && bodies >= MostWatchedBodyBytes);
            if (!entry.isDraining && isFull && (polls[index].revents & (POLLERR | POLLHUP)) == 0)
                continue;
            const std::size_t before = entry.connection->heldSize();
            bool isGone;
            if (entry.isDraining) {
                isGone = !entry.connection->readAvailable(ReadAhead * 4, scratch);
                entry.drained += entry.connection->bufferedSize();
                entry.connection->discardBuffer();
                isGone = isGone || entry.drained > LongestDrain;
            } else if (entry.awaited > 0) {
                // A request that was whole when the client closed its side is still answered.
                isGone = !entry.connection->readAvailable(entry.awaited, scratch) &&
                         entry.connection->bufferedSize() < entry.awaited;
            } else {
                // A little at a time, so that what follows a head, the start of a body, is not read before anyone
                // knows whether there is room for it.
                isGone = !entry.connection->readAvailable(
                    std::min(LongestHead + 1, entry.connection->bufferedSize() + HeadPiece), scratch);
                // A head that was whole when the client closed its side is still answered.
                isGone = (isGone && !entry.connection->hasHead()) ||
                         (!entry.connection->hasHead() && entry.connection->bufferedSize() > LongestHead);
            }
            const std::size_t after = isGone ? 0 : entry.connection->heldSize();
            held = held + after - std::min(held + after, before);
            if (entry.awaited > 0)
                bodies = bodies + after - std::min(bodies + after, before);
            if (isGone)
                watched.erase(watched.begin() + std::ptrdiff_t(index - 1));
        }
    }
}

bool Connections::isReady(Watched& entry, Clock::time_point now) {
    if (entry.isDraining || (entry.awaited == 0 && !entry.connection->hasHead()))
        return false;
    if (entry.awaited == 0) {
        Connection::Body body = entry.connection->body();
        entry.deadline = now + bodyTime(body.length);
        entry.connection->setReadDeadline(entry.deadline);
        // A larger body goes to disk as it arrives, from a client that a worker can refuse from its head, unless the
        // head alone says that it is to be refused.
        if (body.length > LongestWatchedBody) {
            const std::string refusal = _screen ? _screen(body) : std::string();
            if (refusal.empty())
                return true;
            entry.connection->sendNow(refusal);
            entry.connection->setReadDeadline(Clock::time_point::max());
            shutdown(entry.connection->socket(), SHUT_WR);
            entry.connection->discardBuffer();
            entry.isDraining = true;
            entry.deadline = now + DrainTime;
            return false;
        }
        // A client that waits to be told to go on is told so here, and its body read as any other; a worker would
        // otherwise wait for it.
        if (body.waitsToContinue) {
            entry.connection->forgetContinue();
            if (body.length > 0 && !entry.connection->sendNow("HTTP/1.1 100 Continue\r\n\r\n"))
                return true;
            body = entry.connection->body();
        }
        entry.awaited = body.headSize + body.length;
    }
    // A body that did not come in time goes to a worker as well, which tells the client so.
    return entry.connection->bufferedSize() >= entry.awaited || now >= entry.deadline;
}

void Connections::dispatch(std::unique_ptr<Connection> connection) {
    std::vector<std::jthread> ended;
    const std::scoped_lock lock(_mutex);
    ended.swap(_ended);
    if (_idle.empty()) {
        _ready.push_back(std::move(connection));
        if (int(_workers.size()) < _mostWorkers && !_isStopping)
            startWorker();
        return;
    }
    Idle* idle = _idle.back();
    _idle.pop_back();
    idle->connection = std::move(connection);
    idle->woken.notify_one();
}

void Connections::runWorker() {
    Idle self;
    for (;;) {
        std::unique_ptr<Connection> connection;
        {
            std::unique_lock lock(_mutex);
            if (!_isStopping && _ready.empty()) {
                _idle.push_back(&self);
                const bool isWoken =
                    self.woken.wait_for(lock, WorkerIdleLife, [&] { return _isStopping || self.connection; });
                std::erase(_idle, &self);
                // Nothing came: ends, and is joined by whoever starts or stops workers next, unless it is one of the
                // few that stay.
                if (!isWoken) {
                    if (int(_workers.size()) <= FewestWorkers)
                        continue;
                    const auto found = _workers.find(std::this_thread::get_id());
                    _ended.push_back(std::move(found->second));
                    _workers.erase(found);
                    return;
                }
            }
            if (_isStopping)
                return;
            if (self.connection) {
                connection = std::move(self.connection);
            } else {
                connection = std::move(_ready.front());
                _ready.pop_front();
            }
            _busySockets.insert(connection->socket());
        }
        Next next = Next::Close;
        try {
            next = _serve(*connection);
        } catch (...) {
        }
        {
            const std::scoped_lock lock(_mutex);
            _busySockets.erase(connection->socket());
            if (_isStopping)
                return;
        }
        if (next == Next::Close)
            continue;
        watch(std::move(connection), next);
    }
}

} // namespace lm::service
