/*
 * Answers real HTTP requests from scripts that the test sets, and records each request. The
 * constructor binds a port, starts the listening thread and returns once the server runs. `serve`
 * then works on the server's threads: it records the request, finds the answer by path and sends
 * it whole or through `trickle`. One mutex guards the scripts, the records and the release flag,
 * which those threads share with the test.
 */
#include "support/test_server.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace lm::test {
namespace {

// Reads the bytes as UTF-8. Bodies and file contents therefore go into a `QByteArray` instead,
// which keeps them as they came.
QString text(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

TestServer::Request record(const httplib::Request& received) {
    TestServer::Request request{text(received.method), text(received.path), text(received.target),
                                QByteArray::fromStdString(received.body)};
    // A map holds one value for each name, so a repeated field keeps the last: `a=1&a=2` leaves
    // "2".
    for (const auto& [name, value] : received.params)
        request.fields[text(name)] = text(value);
    for (const auto& [name, part] : received.files)
        request.parts[text(name)] = {text(part.filename), QByteArray::fromStdString(part.content)};
    // `Request::header` lowers the name it looks for, so the keys must be lowered too.
    for (const auto& [name, value] : received.headers)
        request.headers[text(name).toLower()] = text(value);
    return request;
}

} // namespace

struct TestServer::State {
    // Holds the mutex to its end, also while the scripted function runs. Such a function must not
    // call `requests`, `answer` or `release` on the same server: the mutex is not recursive, and
    // the call would wait for ever.
    void serve(const httplib::Request& received, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        requests.push_back(record(received));
        const auto answering = answers.value(
            requests.back().path, [](const Request&) { return Answer{.status = 404, .body = "no such page"}; });
        const Answer answer = answering(requests.back());
        // Keeps the server from compressing, so that answers announce their true length.
        const_cast<httplib::Request&>(received).headers.erase("Accept-Encoding");
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers.asKeyValueRange())
            response.set_header(name.toStdString(), value.toStdString());
        if (answer.delivery == Delivery::Whole)
            return response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
        // The provider runs after this function has returned, so it captures the answer by value.
        response.set_content_provider(
            answer.body.size(), answer.contentType.toStdString(),
            [this, answer](size_t, size_t, httplib::DataSink& sink) { return trickle(answer, sink); });
    }

    // The full length has been announced already. Of a body of 5 bytes the client gets 2; then a
    // cut ends the transfer with 3 still owed, while a stall waits and sends them later.
    bool trickle(const Answer& answer, httplib::DataSink& sink) {
        const auto half = answer.body.size() / 2;
        sink.write(answer.body.data(), half);
        if (answer.delivery == Delivery::Cuts)
            return false;
        std::unique_lock lock(mutex);
        // The flag is never reset, so an answer that would stall after `release` passes straight
        // through.
        released.wait(lock, [this] { return isReleased; });
        return sink.write(answer.body.data() + half, answer.body.size() - half);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;

    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    QMap<QString, std::function<Answer(const Request&)>> answers;
    std::vector<Request> requests;
};

TestServer::TestServer() : _state(std::make_unique<State>()) {
    httplib::Server& server = _state->server;
    const httplib::Server::Handler serve = [this](const auto& request, auto& response) {
        _state->serve(request, response);
    };
    server.Get(".*", serve).Post(".*", serve).Put(".*", serve).Delete(".*", serve);
    // A stalled answer occupies one of these six threads until `release`, so a test that stalls
    // six at once gets no other request served.
    server.new_task_queue = [] { return new httplib::ThreadPool(6); };
    // An idle connection that is kept open would hold up the server's end.
    server.set_keep_alive_max_count(1);
    // Binding here, before the thread starts, makes the port known to `url` as soon as the
    // constructor returns.
    _state->port = server.bind_to_any_port("127.0.0.1");
    if (_state->port < 0)
        throw std::runtime_error("The test server found no free port.");
    _state->thread = std::thread([&server] { server.listen_after_bind(); });
    // Ensures that a destructor which follows at once finds a running server to stop.
    while (!server.is_running())
        std::this_thread::yield();
}

TestServer::~TestServer() {
    // Must come first: a thread still waiting in `trickle` would keep the join below from ending.
    release();
    _state->server.stop();
    _state->thread.join();
}

QString TestServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_state->port) + path;
}

void TestServer::answer(const QString& path, Answer answer) {
    answerEach(path, [answer = std::move(answer)](const Request&) { return answer; });
}

void TestServer::answerEach(const QString& path, std::function<Answer(const Request&)> answering) {
    const std::lock_guard lock(_state->mutex);
    // Replaces an earlier script for the same path.
    _state->answers[path] = std::move(answering);
}

void TestServer::release() {
    const std::lock_guard lock(_state->mutex);
    _state->isReleased = true;
    _state->released.notify_all();
}

// Returns a copy, made under the lock, since the server may be adding a request at the same time.
std::vector<TestServer::Request> TestServer::requests() const {
    const std::lock_guard lock(_state->mutex);
    return _state->requests;
}

} // namespace lm::test
