/*
 * Drives `HttpLoader` and `UrlMonitor` over real connections to a server inside the test. The
 * fixture's one loader writes its events as text into `events`, and the last progress into
 * `fraction`; `server.requests()` shows what actually arrived. Most tests set an answer, call
 * `fetch` and compare the two sides. Where the middle of a transfer matters, the server stalls
 * halfway until it is released or the test's clock runs past the idle limit.
 */
#include "platform/runtime/url_monitor.h"
#include "support/harness.h"
#include "support/test_server.h"

namespace lm::runtime {
namespace {

using namespace testing;
using Delivery = test::TestServer::Delivery;

struct Network : test::Harness {
    Network() {
        for (const auto& type : {HttpLoader::OPEN, HttpLoader::COMPLETE})
            loader->on(type, Owner::none(), [this, type] { events << type.text(); });
        // Both types carry a code and are noted with it, as in "httpStatus 200".
        for (const auto& type : {HttpLoader::RESPONSE_STATUS, HttpLoader::STATUS})
            loader->on(type, Owner::none(),
                       [this, type](int code) { events << type.text() + QString(" %1").arg(code); });
        loader->on(HttpLoader::PROGRESS, Owner::none(),
                   [this](const HttpProgress& state) { fraction = state.fraction(); });
        loader->on(HttpLoader::IO_ERROR, Owner::none(), [this] { events << "ioError"; });
    }

    /// Answers the last event.
    QString fetch(const HttpRequest& request) {
        events.clear();
        loader->load(request);
        // No event may come inside `load`, not even for a request that is refused at once.
        EXPECT_THAT(events, IsEmpty());
        EXPECT_TRUE(waitUntil([&] { return events.contains("complete") || events.contains("ioError"); }));
        // `value` answers an empty string for index -1, so a wait that heard nothing fails the
        // comparison and does not crash.
        return events.value(events.size() - 1);
    }

    test::TestServer server;
    Ref<HttpLoader> loader = make<HttpLoader>();
    QStringList events;
    double fraction = 0;
};

TEST_F(Network, EveryMethodCarriesItsFormAndHeaders) {
    server.answer("/api", {.body = "é"});
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
        SCOPED_TRACE(method);
        fetch({.url = server.url("/api?v=2"),
               .method = method,
               .headers = {{"X-Tag", "a"}, {"X-Tag", "b"}},
               .form = {{"q", "a&b=c+ã %"}}});
        EXPECT_THAT(events, ElementsAre("open", "httpResponseStatus 200", "httpStatus 200", "complete"));
        EXPECT_EQ(loader->text(), "é");
        EXPECT_EQ(fraction, 1);

        const auto request = server.requests().back();
        EXPECT_EQ(request.method, method);
        // The server merges both sources: "v" comes from the address and "q" from the form, whose
        // "&", "=", "+" and "%" must survive the encoding.
        EXPECT_EQ(request.fields, (QMap<QString, QString>{{"q", "a&b=c+ã %"}, {"v", "2"}}));
        // GET has its form in the address, the other methods have it in the body.
        EXPECT_EQ(request.body.isEmpty(), request.method == "GET");
        EXPECT_EQ(request.header("X-Tag"), "a, b");
    }
}

TEST_F(Network, ErrorAnswersFailButKeepTheirBody) {
    for (const int status : {400, 401, 404, 422, 500}) {
        server.answer("/api", {.status = status, .body = R"({"code":1})"});
        // The load ends as a failure, but status and body stay readable, so a caller can still see
        // the server's own explanation.
        EXPECT_EQ(fetch({.url = server.url("/api"), .method = "POST"}), "ioError");
        EXPECT_EQ(loader->status(), status);
        EXPECT_EQ(loader->data(), R"({"code":1})") << status;
    }
}

TEST_F(Network, ACutOrSilentAnswerIsAFailure) {
    server.answer("/cut", {.body = QByteArray(300000, 'x'), .delivery = Delivery::Cuts});
    EXPECT_EQ(fetch({.url = server.url("/cut")}), "ioError");

    server.answer("/stall", {.body = QByteArray(1000, 'x'), .delivery = Delivery::Stalls});
    // The cut download has left its own value here, which could otherwise satisfy the wait below
    // too early.
    fraction = 0;
    loader->load({.url = server.url("/stall")});
    ASSERT_TRUE(waitUntil([&] { return fraction == 0.5; }));
    // The opening events are dropped. What is left to hear is the end: the status is told first,
    // then the failure.
    events.clear();
    advance(HttpLoader::IdleTimeout);
    EXPECT_THAT(events, ElementsAre("httpStatus 200", "ioError"));
}

TEST_F(Network, AStreamIsHandedOverInPiecesAsItArrives) {
    QByteArray body;
    for (int index = 0; index < 500; ++index)
        body += QByteArray::number(index) + ',';
    server.answer("/stream", {.body = body, .delivery = Delivery::Stalls});
    loader->load({.url = server.url("/stream")});
    ASSERT_TRUE(waitUntil([&] { return fraction == 0.5; }));
    // Taking the data empties the loader. The numbers make 10 x 2 + 90 x 3 + 400 x 4 = 1890 bytes,
    // so 945 are taken here and `data()` later holds only the other 945.
    const QByteArray first = loader->takeData();
    EXPECT_EQ(first.size(), body.size() / 2);
    EXPECT_TRUE(loader->data().isEmpty());

    server.release();
    ASSERT_TRUE(waitUntil([&] { return events.contains("complete"); }));
    EXPECT_TRUE(first + loader->data() == body);
}

TEST_F(Network, WhatWaitsUnreadStaysWithinItsLimit) {
    server.answer("/", {.body = QByteArray(300000, 'x')});
    // The limit is inclusive: 300000 bytes fit a limit of 300000, and one less is a failure.
    EXPECT_EQ(fetch({.url = server.url("/"), .largestAnswer = 300000}), "complete");
    EXPECT_EQ(fetch({.url = server.url("/"), .largestAnswer = 299999}), "ioError");
    EXPECT_LE(loader->data().size(), 299999);

    // Taken as it comes, the answer may be longer than the limit.
    qint64 taken = 0;
    loader->on(HttpLoader::PROGRESS, Owner::none(), [&] { taken += loader->takeData().size(); });
    EXPECT_EQ(fetch({.url = server.url("/"), .largestAnswer = 200000}), "complete");
    // Every byte was announced by a progress event before the end, as the sum is taken only there.
    EXPECT_EQ(taken, 300000);
}

TEST_F(Network, WhatIsNoWebRequestNeverLeavesTheProgram) {
    for (const char* url : {"", "/ping.php", "file:///etc/passwd"}) {
        // Such a request fails in the usual way, from the loop and with status 0, but without an
        // "open".
        fetch({.url = url});
        EXPECT_THAT(events, ElementsAre("httpStatus 0", "ioError")) << url;
    }
    // The line break inside the value would begin a second header, so the whole request is
    // refused.
    EXPECT_EQ(fetch({.url = server.url("/"), .headers = {{"Api-Token", "a\r\nAdmin: yes"}}}), "ioError");
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Network, CookiesAreKeptUnlessARequestDeclines) {
    server.answer("/", {.headers = {{"Set-Cookie", "id=7"}}});
    // The first answer sets the cookie, the second request sends it back, and the third declines
    // it.
    for (const bool manageCookies : {true, true, false})
        fetch({.url = server.url("/"), .manageCookies = manageCookies});
    EXPECT_EQ(server.requests()[1].header("Cookie"), "id=7");
    EXPECT_EQ(server.requests()[2].header("Cookie"), "");
}

TEST_F(Network, ARequestOutlivesItsOwnerAndThenFreesItself) {
    server.answer("/", {.body = "abcd", .delivery = Delivery::Stalls});
    auto owner = make<Object>();
    loader->on(HttpLoader::COMPLETE, owner, [] { ADD_FAILURE() << "the owner is gone"; });
    loader->load({.url = server.url("/")});
    // Leaves only a weak reference in the test, so from here the running transfer alone keeps the
    // loader alive.
    const Weak<HttpLoader> request = std::exchange(loader, nullptr);
    ASSERT_TRUE(waitUntil([&] { return fraction > 0; }));

    owner = nullptr;
    server.release();
    ASSERT_TRUE(waitUntil([&] { return !request; }));
    EXPECT_EQ(events.last(), "complete");
}

TEST_F(Network, AListenerMayDisposeAndDropTheLoader) {
    server.answer("/", {.body = "abcd"});
    // The last reference is dropped while the loader is still telling this event. No further event
    // may follow, and the request must not stay active.
    loader->on(HttpLoader::OPEN, Owner::none(), [this] { disposeAndClear(loader); });
    loader->load({.url = server.url("/")});
    ASSERT_TRUE(waitUntil([&] { return !loader; }));
    EXPECT_THAT(events, ElementsAre("open"));
    EXPECT_EQ(HttpLoader::activeCount(), 0);
}

TEST_F(Network, AMonitorReportsItsFirstResultAndThenChanges) {
    std::vector<bool> reports;
    const auto monitor = make<UrlMonitor>(server.url("/ping"));
    monitor->on(UrlMonitor::STATUS, Owner::none(), [&](bool available) { reports.push_back(available); });
    monitor->setPollInterval(30s);
    monitor->start();
    // Lets a running poll end before the clock moves on by one interval, which starts the next.
    const auto finishPoll = [&] {
        ASSERT_TRUE(waitUntil([] { return HttpLoader::activeCount() == 0; }));
        advance(30s);
    };

    finishPoll();
    finishPoll();
    EXPECT_THAT(reports, ElementsAre(false));
    // The answer is changed only while no poll is under way, so each poll meets one state. The
    // repeated false is not reported, the change to true is.
    ASSERT_TRUE(waitUntil([] { return HttpLoader::activeCount() == 0; }));
    server.answer("/ping", {});
    advance(30s);
    finishPoll();
    EXPECT_THAT(reports, ElementsAre(false, true));

    monitor->stop();
    // Two intervals pass without a poll. The last result remains readable after the stop.
    advance(60s);
    EXPECT_EQ(HttpLoader::activeCount(), 0);
    EXPECT_TRUE(monitor->available());
}

} // namespace
} // namespace lm::runtime
