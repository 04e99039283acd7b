/*
 * Runs web commands against a local server that refuses, breaks off, stalls or sends too much, and
 * checks what reaches the user, the log and the disk. A test first sets the server's answer for a
 * path, then passes a command to run, which waits for its end and returns the notes that the
 * handlers left. The current and the legacy commands share these handlers, so the same table of
 * answers can serve both. Requests that the server has recorded show what was asked and how often.
 */
#include "dialogs/feedback/busy_indicator.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "foundation/util/log.h"
#include "model/monitoring/network_monitor.h"
#include "model/monitoring/tracking.h"
#include "platform/runtime/files.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "support/test_server.h"
#include "webapi/current/download_commands.h"
#include "webapi/current/file_commands.h"
#include "webapi/current/legal_commands.h"
#include "webapi/legacy/file_commands.h"
#include "webapi/web_fixture.h"

namespace lm::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

struct FailingService : WebFixture {
    // The server is a member, so it is already built when this body asks for its address.
    FailingService() { Path::setDomainServices(server.url()); }
    // A log that does not exist yet reads as empty, so a test can poll this before the first entry
    // is written.
    std::string log() const { return runtime::tryReadText(storagePath("log/log.txt")).value_or("").toStdString(); }
    Ref<WebCommand> listFiles() { return make<CMDGetFiles>("", 7, "ASC", false, Pagination(), -1, done, failed); }

    TestServer server;
};

TEST_F(FailingService, EveryBadAnswerCallsTheErrorHandlerOnceAndEndsTheBusyOverlay) {
    const QString general = Message::SERVICE_CONNECTION_FAILED();
    // Only the first answer carries a text that can be shown; the others fall back to the general
    // one. The last declares success but is cut off on the way. The bodies hold both code and
    // status because the current commands read the one and the legacy commands the other.
    const std::pair<TestServer::Answer, QString> cases[] = {
        {{.body = R"({"code":5,"status":5,"message":"Full"})"}, "Full"},
        {{.body = R"({"code":"201","status":1})"}, general},
        {{.status = 500, .body = "<html>Oops</html>"}, general},
        {{.status = 503}, general},
        {{.body = R"({"code":200,"status":0,"data":{}})", .delivery = TestServer::Delivery::Cuts}, general}};
    for (const auto& [answer, expected] : cases) {
        for (const char* path : {"/api/files", "/api/images", "/Images/save"})
            server.answer(path, answer);
        // A list of exactly one note also shows that the error handler ran once and the success
        // handler not at all.
        EXPECT_THAT(run(listFiles()), ElementsAre(expected)) << answer.body.toStdString();
        EXPECT_THAT(run(make<CMDDeleteFiles>(LMFiles{make<ImageInfo>()}, done, failed)), ElementsAre(expected));
        EXPECT_THAT(run(make<WSCMDSaveImage>(*make<ImageInfo>(), done, failed)), ElementsAre(expected));
        advance(500ms);
        EXPECT_FALSE(BusyIndicator::isOpen());
    }
}

/// The service may answer in another language than the window's, or in none that the program knows: a refusal that the
/// program knows is told in its own words, any other in the service's, over the command's general text.
TEST_F(FailingService, ARefusalReachesTheUserInTheWindowsLanguage) {
    User::getInstance().setLanguageByAbbreviation("de");
    session().apiToken = "token";
    // If the German term were the same as the English text, the first case would pass without any
    // translation, so the test stops here.
    ASSERT_NE(term("SERVICE_REFUSED::SIGNED_OUT"), "Your session has ended. Please log in again.");
    // The given number serves as the HTTP status and as the code in the body. Message and fields
    // are filled in by a single call, so a "%3" within a message would not be taken for a
    // placeholder.
    const auto refusal = [](int status, const char* message, const char* fields = "{}") {
        return TestServer::Answer{.status = status,
                                  .body = QStringLiteral(R"({"code":%1,"message":"%2","messages":%3})")
                                              .arg(status)
                                              .arg(message, fields)
                                              .toUtf8()};
    };
    // The last two texts are unknown to the program and are expected just as they were sent. Two
    // refusals share the status 400 and still end differently, so the status alone does not choose
    // the text.
    const std::pair<TestServer::Answer, QString> cases[] = {
        {refusal(401, "Your session has ended. Please log in again."), term("SERVICE_REFUSED::SIGNED_OUT")},
        {refusal(404, "This item does not exist."), term("SERVICE_REFUSED::NOT_FOUND")},
        {refusal(408, "The connection was too slow, so nothing was stored."), term("SERVICE_REFUSED::TOO_SLOW")},
        {refusal(409, "This project was changed elsewhere since it was opened."),
         term("SERVICE_REFUSED::CHANGED_ELSEWHERE")},
        {refusal(507, "The service has no room left on its disk."), term("SERVICE_REFUSED::NO_ROOM")},
        {refusal(400, "This text is too long.", R"({"description":"This text is too long."})"),
         term("SERVICE_REFUSED::TOO_LONG")},
        {refusal(400, "The request could not be understood."), "The request could not be understood."},
        {refusal(422, "Das Formular ist unvollständig.", R"({"name":"Pflichtfeld"})"),
         "Das Formular ist unvollständig."}};
    const auto project = make<ProjectFile>();
    project->id = 3;
    // The hash becomes part of the address that the edit command calls, hence the answer for
    // /api/files/abc/edit below.
    project->fileHash = "abc";
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer.body.toStdString());
        server.answer("/api/files", answer);
        server.answer("/api/files/abc/edit", answer);
        EXPECT_THAT(run(listFiles()), ElementsAre(expected));
        // Its general text is for a failed transfer only.
        EXPECT_THAT(run(make<CMDEditProjectDetails>(project, Callback<QString>{}, failed)), ElementsAre(expected));
    }

    // The legacy service refuses inside a successful transfer.
    User::setUser(Value::map({{"id", 4}, {"sessionId", "session"}}));
    // Set once more after the change of user, because the expected terms are German.
    User::getInstance().setLanguageByAbbreviation("de");
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer.body.toStdString());
        // The table is reused with its code renamed: {"code":401,...} becomes {"status":401,...}.
        // The replacement works in place, so it needs a copy of the body.
        server.answer("/Images/save", {.body = QByteArray(answer.body).replace(R"("code")", R"("status")")});
        EXPECT_THAT(run(make<WSCMDSaveImage>(*make<ImageInfo>(), done, failed)), ElementsAre(expected));
    }

    // A login's 401 is a wrong password, which the service tells.
    session().apiToken.clear();
    server.answer("/api/users/login", refusal(401, "Benutzername oder Passwort ist falsch."));
    EXPECT_THAT(run(make<CMDUserLogin>("ada", "x", done, failed)),
                ElementsAre("Benutzername oder Passwort ist falsch."));
}

TEST_F(FailingService, AnAbandonedRequestCallsNothingAndACancelledOneFails) {
    server.answer("/api/files", {.body = R"({"code":0})", .delivery = TestServer::Delivery::Stalls});
    server.answer("/Images/getByExtension", {.body = "{}", .delivery = TestServer::Delivery::Stalls});
    const auto current = listFiles();
    current->execute();
    make<WSCMDGetImages>(7, "ASC", done, failed)->execute();
    // Both requests must have arrived, or nothing would be under way to cancel or abandon.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));

    // This reaches the legacy command only: the current one is not disposed by it and has to be
    // abandoned by hand.
    CMDWebService::cancelActiveCommandsWithError();
    EXPECT_FALSE(current->isDisposed());
    current->dispose();
    server.release();
    // The notes have gathered since the start of the test: first the error of the cancelled
    // command, then the "done" of this new one. The abandoned command has added none.
    EXPECT_THAT(run(listFiles()), ElementsAre(Message::SERVICE_CONNECTION_FAILED(), "done"));
}

TEST_F(FailingService, OfflineThereIsOneAlertButNoneForAnErrorReport) {
    NetworkMonitor::start();
    // No answer is set for /ping.php here, so the check finishes without finding the service.
    ASSERT_TRUE(waitUntil(&NetworkMonitor::checked));
    trackError("Somewhere", "something");
    EXPECT_FALSE(Modal::current());

    const auto command = listFiles();
    command->onOffline = note("offline");
    // The offline handler takes the place of the error handler, whose text would otherwise show up
    // in the list.
    EXPECT_THAT(run(command), ElementsAre("offline"));
    EXPECT_THAT(findAll<Modal>(stage()), SizeIs(1));
}

TEST_F(FailingService, AFailingErrorReportIsNotReportedAgain) {
    server.answer("/ping.php", {});
    // Errors that are logged now go to trackError as well, so a report that fails could set off
    // the next one without end.
    Log::reporter = &trackError;
    NetworkMonitor::start();
    ASSERT_TRUE(waitUntil(&NetworkMonitor::available));
    trackError("Somewhere", "something");
    // The command's name in the log shows that the failure of the report has been written, which
    // is the moment when a second one could start.
    ASSERT_TRUE(waitUntil([&] { return log().find("CMDLogError") != std::string::npos; }));
    // Another report would still be loading here, so the count is final only once nothing is under
    // way.
    ASSERT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));
    EXPECT_EQ(std::ranges::count(server.requests(), "/log/error", &TestServer::Request::path), 1);
}

TEST_F(FailingService, ABrokenLoginAnswerIsLoggedWithoutItsSecrets) {
    // The body ends inside a string and so is not valid JSON. One secret follows a space and is
    // closed by a quote, the other has neither, and the log must hide both.
    server.answer("/api/users/login", {.body = R"({"code":0,"profile":{"apiToken": "SECRET","sessionId":"SECRET)"});
    EXPECT_THAT(run(make<CMDUserLogin>("ada", "SECRET", done, failed)),
                ElementsAre(Message::SERVICE_CONNECTION_FAILED()));
    // Without this check the next one would also pass if the answer had not been logged at all.
    EXPECT_THAT(log(), HasSubstr("apiToken"));
    EXPECT_THAT(log(), Not(HasSubstr("SECRET")));
}

TEST_F(FailingService, ABlockingLoginMessageEndsTheLogin) {
    server.answer("/api/users/login", {.body = R"({"code":0,"loginMessage":{"block":true,"message":"Too old"}})"});
    // Neither handler is called, yet the command comes to its end; the lock on the program is all
    // that tells of the message.
    EXPECT_THAT(run(make<CMDUserLogin>("ada", "x", done, failed)), IsEmpty());
    EXPECT_TRUE(Modal::isProgramLocked());
}

TEST_F(FailingService, NothingIsWrittenOutsideItsPlaceOrHalfway) {
    // The abbreviation names a folder below docs, so "../log" would lead to
    // docs/../log/privacy-policy.html, which is inside the log folder.
    server.answer("/api/users/privacy-policies/actual",
                  {.body = R"({"code":0,"data":{"docs":[{"text":"x","language":{"abbreviation":"../log"}}]}})"});
    EXPECT_THAT(run(make<CMDDownloadPrivacyPolicy>(done, failed)), ElementsAre(Message::SERVICE_CONNECTION_FAILED()));
    EXPECT_FALSE(runtime::exists(storagePath("log/privacy-policy.html")));

    server.answer("/file", {.body = "new"});
    // Since "plain" is a file, no folder can be made in its place for "plain/below".
    runtime::writeFile(storagePath("plain"), "old");
    EXPECT_THAT(run(make<CMDDownloadBinary>(server.url("/file"), storagePath("plain/below"), done, failed)),
                ElementsAre(testing::Ne("done")));
    // The server has no answer for /missing. A failed download must leave the file that it was to
    // replace as it was.
    run(make<CMDDownloadBinary>(server.url("/missing"), storagePath("plain"), done, failed));
    EXPECT_EQ(runtime::readFile(storagePath("plain")), "old");
}

TEST_F(FailingService, AnOverlongAnswerFailsWhileADownloadOfAnyLengthStreamsToItsFile) {
    // Spaces after the closing brace are valid JSON, so nothing but the length can make this login
    // fail.
    const QByteArray padding(WebCommand::LargestParsedAnswer, ' ');
    server.answer("/api/users/login", {.body = R"({"code":0,"profile":{"apiToken":"x"}})" + padding});
    EXPECT_THAT(run(make<CMDUserLogin>("ada", "x", done, failed)), ElementsAre(term("ANSWER_TOO_LONG")));
    // A service that does not page answers every page with the whole list, which is then read once.
    QByteArray files = R"({"data":{"path":{},"files":[)";
    // Fills exactly one page, from {"id":1,"file_hash":"h1"} onwards, with a comma before each
    // entry but the first.
    for (int i = 0; i < CMDList::PageSize; ++i)
        files += (i > 0 ? "," : "") + QStringLiteral(R"({"id":%1,"file_hash":"h%1"})").arg(i + 1).toUtf8();
    server.answer("/api/files", {.body = files + "]}}"});
    ProjectFiles listed;
    run(make<CMDGetFiles>("", 7, "ASC", false, Pagination(), -1,
                          Callback<ProjectFiles>{Owner::none(), [&](const ProjectFiles& got) { listed = got; }},
                          failed));
    // The same entries arrive twice, and the second time they must not be added again.
    EXPECT_THAT(listed, SizeIs(CMDList::PageSize));
    // Each request is noted as size, page and last entry. "8:0:" asks for the first page with
    // nothing before it, "8:1:8" for the second page after the entry with id 8.
    QStringList asked;
    for (const auto& request : server.requests())
        if (request.path == "/api/files")
            asked << request.fields["numPageItems"] + ':' + request.fields["page"] + ':' + request.fields["after"];
    EXPECT_EQ(asked, QStringList({"8:0:", "8:1:8"}))
        << "a page at a time, each after the last entry of the one before, until one brings nothing new";

    QByteArray archive(3 * WebCommand::LargestParsedAnswer, 'x');
    // One different byte in the middle shows up chunks that were written in the wrong order, which
    // the length alone would not.
    archive[archive.size() / 2] = 'y';
    server.answer("/terms.zip", {.body = archive, .contentType = "application/zip"});
    EXPECT_THAT(run(make<CMDDownloadBinary>(server.url("/terms.zip"), storagePath("terms.zip"), done, failed)),
                ElementsAre("done"));
    // Compared outside the macro, so that a failure does not print the whole archive.
    EXPECT_TRUE(runtime::readFile(storagePath("terms.zip")) == archive);
    for (const auto& entry : runtime::listDirectory(storagePath()))
        EXPECT_FALSE(entry.endsWith(".part")) << entry.toStdString();
}

TEST_F(FailingService, AListReadAPageAtATimeMissesNoEntryThatAnotherComputerLeftInPlace) {
    // A service that lists by when each file was made, newest first, from which another computer removes the newest
    // project once the first page has gone out.
    std::vector<int> stored;
    for (int id = 20; id > 0; --id)
        stored.push_back(id);
    bool isFirst = true;
    server.answerEach("/api/files", [&](const TestServer::Request& request) {
        const int size = request.fields["numPageItems"].toInt(), after = request.fields["after"].toInt();
        // Pages count from 0, and the limit keeps a page that starts behind the end within the
        // list.
        auto from = stored.begin() + std::min<qsizetype>(std::ssize(stored), request.fields["page"].toInt() * size);
        // The last entry seen takes precedence over the page number. The first page brings 20 to
        // 13, then 20 is removed. By number, the second page would start at index 8 of the shorter
        // list, which is 11, and 12 would be lost; the first id below 13 is 12.
        if (after > 0)
            from = std::ranges::find_if(stored, [&](int id) { return id < after; });
        QByteArray files;
        for (auto id = from; id != stored.end() && id != from + size; ++id)
            files += (files.isEmpty() ? "" : ",") +
                     QStringLiteral(R"({"id":%1,"file_hash":"h%1","modification_date":1700000000})").arg(*id).toUtf8();
        // Happens once, and after the page has been put together, so the first answer still
        // contains project 20.
        if (std::exchange(isFirst, false))
            stored.erase(stored.begin());
        return TestServer::Answer{.body = R"({"data":{"path":{},"files":[)" + files + "]}}"};
    });
    ProjectFiles listed;
    run(make<CMDGetFiles>("", 7, "DESC", false, Pagination(), -1,
                          Callback<ProjectFiles>{Owner::none(), [&](const ProjectFiles& got) { listed = got; }},
                          failed));
    QList<int> ids;
    for (const auto& file : listed)
        ids << file->id;
    // Project 20 is expected as well, since it had gone out before it was removed.
    QList<int> all;
    for (int id = 20; id > 0; --id)
        all << id;
    EXPECT_EQ(ids, all);
}

} // namespace
} // namespace lm::test
