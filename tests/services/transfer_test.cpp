#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "services/io/binary_file_handler.h"
#include "services/io/http.h"
#include "services/io/resource_queue.h"
#include "services/io/text_file_handler.h"
#include "services/io/url_request_builder.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/test_server.h"

namespace lm {
namespace {

using namespace testing;
using runtime::readFile;
using runtime::writeFile;
using test::namesIn;
using Delivery = test::TestServer::Delivery;

struct Transfers : test::Harness {
    Transfers() {
        Path::setDomainServices(server.url());
        session().serviceReachable = true;
    }

    Callback<QString> note(const QString& prefix) {
        return {Owner::none(), [this, prefix](const QString& text) { outcomes << prefix + text; }};
    }
    QString nextOutcome() {
        return waitUntil([&] { return !outcomes.isEmpty(); }) ? outcomes.takeFirst() : "nothing";
    }

    /// Answers the content, or the error.
    QString load(Ref<Resource> resource) {
        fractions.clear();
        resource->load()
            .onLoadProgress(progress)
            .onLoadComplete({Owner::none(), [this](const QByteArray& bytes) { outcomes << bytes; }})
            .onLoadError(note("error: "));
        resource = nullptr;
        return nextOutcome();
    }

    Ref<Resource> stored(const QString& id) {
        writeFile(storagePath("resources/" + id + "$$1$$0$$none"), id.toUtf8());
        return make<Resource>(id, "none", 1, 0);
    }

    test::TestServer server;
    QStringList outcomes;
    std::vector<double> fractions;
    const Callback<double> progress{Owner::none(), [this](double fraction) { fractions.push_back(fraction); }};
};

TEST_F(Transfers, ReadsSucceedOnAnEmptyFileAndFailOnAMissingOne) {
    writeFile(storagePath("empty"), "");
    for (const char* name : {"empty", "missing"})
        TextFileHandler::readContentAsync(storagePath(name))
            ->onSuccess(note("success"))
            .onComplete(note("complete"))
            .onFail(note("fail").with(""));
    advance(10ms);
    EXPECT_THAT(outcomes, ElementsAre("success", "complete", "fail"));
    EXPECT_EQ(TextFileHandler::readContent(storagePath("missing")), std::nullopt);
    EXPECT_THROW(BinaryFileHandler::readContent(storagePath()), Error);
}

TEST_F(Transfers, WritesReportLaterAndAFailedOneKeepsTheOldContent) {
    const QString path = storagePath("projects/files.json");
    TextFileHandler::writeContent(path, "a");
    TextFileHandler::appensContentAsync(path, "é")->onProgress(progress).onSuccess(note("appended").with(""));
    const test::FullDisk disk(1000);
    TextFileHandler::writeContentAsync(path, QString(5000, 'x'))->onFail(note("failed").with(""));

    advance(9ms);
    EXPECT_THAT(outcomes, IsEmpty());
    advance(1ms);
    EXPECT_THAT(outcomes, ElementsAre("appended", "failed"));
    EXPECT_THAT(fractions, ElementsAre(1));
    EXPECT_EQ(TextFileHandler::readContent(path), "aé");
}

TEST_F(Transfers, OnlyAWholeDownloadReplacesItsTargetAndNoneLeavesLitter) {
    const QString target = storagePath("files/target");
    writeFile(target, "old");
    server.answer("/cut", {.body = "abcdef", .delivery = Delivery::Cuts});
    server.answer("/large", {.body = QByteArray(100'000, 'x')});
    const auto download = [&](const QString& address) {
        BinaryFileHandler::download(server.url(address), target)->onComplete(note("")).onError(note("error: "));
        const QString outcome = nextOutcome();
        EXPECT_THAT(namesIn(storagePath("files")), ElementsAre("target"));
        return outcome;
    };

    EXPECT_EQ(download("/missing"), "error: IOError: Download error.");
    EXPECT_TRUE(download("/cut").startsWith("error"));
    {
        const test::FullDisk disk(1000);
        EXPECT_TRUE(download("/large").startsWith("error: Cannot write"));
    }
    EXPECT_EQ(readFile(target), "old");

    session().apiToken = "secret";
    EXPECT_EQ(download("/large"), target);
    EXPECT_EQ(readFile(target).size(), 100'000);
    EXPECT_EQ(server.requests().back().header("Api-Token"), "secret");
}

TEST_F(Transfers, ADownloadStreamsToDiskAndCancellingRemovesIt) {
    server.answer("/", {.body = "abcdef", .delivery = Delivery::Stalls});
    const auto download = BinaryFileHandler::download(server.url("/"), storagePath("files/target"));
    download->onProgress(progress).onComplete(note("")).onError(note(""));
    ASSERT_TRUE(waitUntil([&] { return !fractions.empty(); }));
    EXPECT_EQ(readFile(runtime::listDirectory(storagePath("files")).value(0)), "abc");

    download->cancel();
    advance(2min);
    EXPECT_THAT(namesIn(storagePath("files")), IsEmpty());
    EXPECT_THAT(outcomes, IsEmpty());
}

TEST_F(Transfers, HttpCompletesAddressesAndParsesWhatItCan) {
    for (const char* whole : {"http://a/b", "example.org/b"})
        EXPECT_EQ(Http::repairUrl(whole), whole);
    server.answer("/json", {.body = R"({"a": 1})"});
    server.answer("/text", {.body = "plain"});
    const auto dataOf = [&](const Ref<Http>& request) {
        request->onError(note(""));
        EXPECT_TRUE(waitUntil([&] { return request->isDisposed(); }));
        return request->data();
    };

    EXPECT_EQ(dataOf(Http::GET("json"))["a"], 1);
    EXPECT_EQ(dataOf(Http::PUT("/json", {})), R"({"a": 1})");
    EXPECT_EQ(dataOf(Http::POST("/text")), "plain");
    EXPECT_EQ(dataOf(Http::GET("/text", {.dataFormat = HttpOptions::Format::Binary})), QByteArray("plain"));
    dataOf(Http::DELETE("/missing"));
    EXPECT_THAT(outcomes, ElementsAre("no such page"));
    EXPECT_EQ(server.requests().back().method, "DELETE");
    EXPECT_FALSE(server.requests().back().headers.contains("api-token"));
}

TEST(Forms, AreMultipartOnlyWithAFile) {
    EXPECT_THAT(URLRequestBuilder({{"a", "1"}}).build().form, ElementsAre(Pair("a", "1")));

    const auto request = URLRequestBuilder({{"name", "é"}, {"file", URLFileVariable{"\1\2", "a.lpl"}}}).build();
    EXPECT_EQ(request.contentType, "multipart/form-data; boundary=----------196f00b77b968397849367c61a2080");
    EXPECT_EQ(request.body, "------------196f00b77b968397849367c61a2080\r\n"
                            "Content-Disposition: form-data; name=\"name\"\r\n\r\né\r\n"
                            "------------196f00b77b968397849367c61a2080\r\n"
                            "Content-Disposition: form-data; name=\"file\"; filename=\"a.lpl\"\r\n"
                            "Content-Type: application/octet-stream\r\n\r\n\1\2\r\n"
                            "------------196f00b77b968397849367c61a2080--\r\n");
}

TEST_F(Transfers, AnUploadArrivesIntactWhateverItsNamesAndContent) {
    const QByteArray forgery = QByteArray("\0\r\n--", 5) + URLRequestBuilder::MULTIPART_BOUNDARY +
                               "\r\nContent-Disposition: form-data; name=\"admin\"\r\n\r\n1";
    auto request = URLRequestBuilder({{"title", "Ação"}, {"file", URLFileVariable{forgery, "a\"\r\nb.lpl"}}}).build();
    request.url = server.url("/api/files");
    make<runtime::HttpLoader>()->load(request);
    ASSERT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));

    const auto parts = server.requests().at(0).parts;
    EXPECT_THAT(parts.keys(), ElementsAre("file", "title"));
    EXPECT_EQ(parts["title"].content, "Ação");
    EXPECT_EQ(parts["file"].content, forgery);
    EXPECT_EQ(parts["file"].fileName, "a%22%0D%0Ab.lpl");
}

TEST_F(Transfers, AResourceChecksItsIdAndEncodesItInItsAddress) {
    for (const char* id : {"", "..", "../x", "a\\b"})
        EXPECT_THROW(make<Resource>(id), Error);
    EXPECT_THROW(make<Resource>("a", "xx"), Error);
    EXPECT_EQ(Resource("a b?#", "sd", 2, 5).url(), server.url("/resources/a%20b%3F%23/sd/2/5"));
    EXPECT_EQ(Resource("a", "sd", -1, 5).url(), server.url("/resources/a/sd/latest"));
}

TEST_F(Transfers, TheHighestVersionPairIsFetchedAndThenServedOffline) {
    const QByteArray versions = R"({"code": 200, "data": [
        {"major_version": 1, "minor_version": 9, "resolution": "sd"},
        {"major_version": 2, "minor_version": 0, "resolution": "sd"},
        {"major_version": 1, "minor_version": 10, "resolution": "sd"},
        {"major_version": 3, "minor_version": 1, "resolution": "hd"}]})";
    server.answer("/resources/a/sd/latest", {.body = versions});
    server.answer("/resources/a/sd/1/latest", {.body = versions});
    server.answer("/resources/a/sd/2/0", {.body = "2.0"});
    server.answer("/resources/a/sd/1/10", {.body = "1.10"});

    EXPECT_EQ(load(make<Resource>("a", "sd")), "2.0");
    EXPECT_THAT(fractions, ElementsAre(0.5, 1));
    EXPECT_EQ(load(make<Resource>("a", "sd", 1)), "1.10");
    EXPECT_EQ(load(make<Resource>("a", "sd")), "2.0");
    EXPECT_EQ(server.requests().size(), 5) << "a stored version is not downloaded again";

    restart();
    for (const char* name : {"a$$1$$9$$sd", "a$$9$$0$$hd", "a$$9$$0$$sd.tmp.5", "b$$9$$0$$sd"})
        writeFile(storagePath("resources") + '/' + name, "other");
    EXPECT_EQ(load(make<Resource>("a", "sd")), "2.0");
    EXPECT_EQ(load(make<Resource>("a", "sd", 1)), "1.10");
    EXPECT_EQ(load(make<Resource>("a", "sd", 1, 9)), "1.10");
    EXPECT_TRUE(load(make<Resource>("a", "sd", 3)).startsWith("error"));
    make<Resource>("c")->update().onUpdateError(note(""));
    EXPECT_THAT(outcomes, ElementsAre("No internet connection available."));
    EXPECT_EQ(server.requests().size(), 5);
}

TEST_F(Transfers, EveryFailureOfAResourceReachesItsCaller) {
    server.answer("/resources/unknown/none/latest", {.body = R"({"code": 404, "message": "Unknown"})"});
    server.answer("/resources/broken/none/latest", {.status = 500, .body = "Broken"});
    EXPECT_EQ(load(make<Resource>("unknown")), "error: Unknown");
    EXPECT_EQ(load(make<Resource>("broken")), "error: Broken");
    EXPECT_EQ(load(make<Resource>("gone", "none", 1, 0)), "error: IOError: Download error.");

    const auto resource = make<Resource>("broken");
    resource->download().onDownloadError(note("download: "));
    EXPECT_EQ(nextOutcome(), "download: Broken");
    EXPECT_THROW(resource->download(), Error);
}

struct Queue : Transfers {
    static QString ids(const ResourceQueue::Resources& resources) {
        QString text;
        for (const auto& resource : resources)
            text += resource->id();
        return text;
    }

    Ref<ResourceQueue> queue =
        make<ResourceQueue>(note("complete").with(""), progress, note("error").with(""), note("cancel").with(""));
};

TEST_F(Queue, AnEmptyOneCompletesAtOnce) {
    queue->run();
    EXPECT_THAT(outcomes, ElementsAre("complete"));
    EXPECT_EQ(queue->progress(), 1);
    EXPECT_THROW(queue->setProperty("speed", true), Error);
}

TEST_F(Queue, DependentsWaitForTheirBase) {
    server.answer("/resources/a/none/1/0", {.body = "a"});
    queue->add(make<Resource>("a", "none", 1, 0)).cascade(stored("b")).add(stored("c")).closeCascade().add(stored("d"));
    EXPECT_THROW(queue->add(queue->getResource("a"), queue->getResource("b")), Error);
    queue->run();
    EXPECT_EQ(nextOutcome(), "complete");
    EXPECT_TRUE(ids(queue->completed()).remove('d') == "abc" && queue->completed().size() == 4);
    EXPECT_EQ(queue->getDependency(queue->getResource("d")), nullptr);
}

TEST_F(Queue, AFailureCancelsItsDependentsOrEverything) {
    const auto fill = [&] {
        queue->add(make<Resource>("a"))
            .cascade(stored("b"))
            .closeCascade()
            .add(make<Resource>("c", "none", 1, 0))
            .run();
        EXPECT_EQ(nextOutcome(), "error");
    };
    server.answer("/resources/c/none/1/0", {.body = "abcd", .delivery = Delivery::Stalls});
    queue->setProperty("cancelOnAnyError", true);
    fill();
    EXPECT_EQ(nextOutcome(), "cancel");
    EXPECT_EQ(ids(queue->canceled()), "abc");

    queue = make<ResourceQueue>(note("complete").with(""), nullptr, note("error").with(""));
    fill();
    server.release();
    EXPECT_EQ(nextOutcome(), "complete");
    EXPECT_THAT((QStringList{ids(queue->failed()), ids(queue->canceled()), ids(queue->completed())}),
                ElementsAre("a", "ab", "c"));
}

TEST_F(Queue, ProgressIsRecomputedAfterAPause) {
    session().serviceReachable = false;
    writeFile(storagePath("resources/a$$1$$0$$none"), QByteArray(5 << 20, 'x'));
    const auto waiting = make<Resource>("b", "none", 1, 0);
    queue->add(make<Resource>("a")).run();
    queue->add(waiting);

    advance(200ms);
    EXPECT_THAT(fractions, ElementsAre(0));
    advance(11ms);
    EXPECT_THAT(fractions, ElementsAre(0, 0.5));
    EXPECT_NEAR(queue->loadTime().count(), 211, 0.001);
}

} // namespace
} // namespace lm
