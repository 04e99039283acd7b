/*
 * Saves, lists, opens and downloads projects and pictures against a service run on this machine,
 * and checks after each success, refusal or fault what the user sees and what the cloud holds.
 * `Cloud` logs in and opens the sample module, and its tests run through both interfaces;
 * `OneAccount` adds a second window, played by swapping the module's project file. Work is
 * asynchronous: callbacks add a word to `calls`, and `outcome()` hands that word over, so one
 * action's outcome is taken before the next starts. `listed()` and `download()` ask the service
 * anew, so they show what is stored and not what the window believes.
 */
#include "controls/text/lm_text_area.h"
#include "foundation/globals/globals.h"
#include "lists/image_preview.h"
#include "lists/images/lm_image_loader.h"
#include "model/monitoring/network_monitor.h"
#include "platform/codec/amf3.h"
#include "platform/codec/images.h"
#include "platform/runtime/request_bounds.h"
#include "platform/runtime/settings.h"
#include "projects/cloud/project_transfers.h"
#include "projects/flows/save_flow.h"
#include "projects/pictures/picture_commands.h"
#include "projects/project_details.h"
#include "projects/project_fixture.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "support/local_service.h"
#include "support/test_server.h"
#include "webapi/current/download_commands.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"
#include "webapi/legacy/session_commands.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace lm::test {
namespace {

enum class Api { Current, Legacy };

/// Against the real service, through either of its interfaces.
struct Cloud : ProjectFixture, testing::WithParamInterface<Api> {
    // The work is in a function of its own because an ASSERT returns, which a constructor does not
    // allow. `service` is a member and is ready before this body runs.
    Cloud() { logIn(); }

    static bool isLegacy() { return GetParam() == Api::Legacy; }

    // Also called after `restart()`, so it sets up everything a fresh run needs, from the address
    // to the open module. The interface version is set before the login, and the login command has
    // to match it.
    void logIn() {
        runtime::settings().serviceUrl = service.url();
        Path::setDomainServices(service.url());
        startPlatform();
        ASSERT_TRUE(waitUntil(NetworkMonitor::available));
        // Stopped once it has found the network, so that from here on the tests decide themselves
        // whether the session counts as offline.
        NetworkMonitor::stop();
        Config::setApiVersion(isLegacy() ? "0" : "1.0");
        if (isLegacy())
            make<WSCMDLogin>(LocalService::User, LocalService::Password, note("in"), failed)->execute();
        else
            make<CMDUserLogin>(LocalService::User, LocalService::Password, note("in"), failed)->execute();
        ASSERT_EQ(outcome(), "in");
        openSample();
    }

    template <class T>
    Callback<T> into(T& result) {
        // Holds `result` by reference, so the variable has to outlive the command: callers wait
        // for the outcome before they return. The value is stored before "got" is added, so
        // whoever sees the word can read the value.
        return {Owner::none(), [&](const T& value) { result = value, calls << "got"; }};
    }
    ProjectFiles listed(bool templates = false) {
        ProjectFiles files;
        if (isLegacy())
            make<WSCMDGetFiles>(7, "ASC", into(files), failed, templates)->execute();
        else
            make<CMDGetFiles>("", 7, "ASC", templates, Pagination(), 0, into(files), failed)->execute();
        EXPECT_EQ(outcome(), "got");
        return files;
    }
    QByteArray download(const QString& url) {
        QByteArray bytes;
        make<CMDGetBinary>(url, into(bytes), failed)->execute();
        EXPECT_EQ(outcome(), "got");
        return bytes;
    }
    QImage picture(const QString& url) { return QImage::fromData(download(url), "JPEG"); }
    // For a project that has no cloud copy yet: the save must open the name prompt, or
    // `enterName()` has nothing to type into.
    void saveNew(const QString& name) {
        ProjectHandler::save(sample().projectFile(), saved, failed);
        enterName(name);
        ASSERT_EQ(outcome(), "saved");
    }
    QString load(const Ref<ProjectFile>& file) {
        ProjectHandler::loadProject(file, opened, failed);
        return outcome();
    }
    void awaitSaved() {
        // For saves started by key press, which are not given the fixture's callbacks: no word
        // reaches `calls`, so the unsaved mark is watched instead.
        ASSERT_TRUE(waitUntil([&] { return !sample().needsSaveBeforeExit(); }));
    }

    LocalService service;
};

INSTANTIATE_TEST_SUITE_P(, Cloud, testing::Values(Api::Current, Api::Legacy),
                         [](const auto& run) { return run.param == Api::Legacy ? "Legacy" : "Current"; });

TEST_P(Cloud, AProjectIsSavedOverwrittenAndCopiedAndEachOpensAfterARestart) {
    // Three states go to three places: 1 as a new cloud project, 2 with the camera at 70 over it,
    // 3 with the camera at 130 into a local copy. After the restart the cloud must give 2 and 70,
    // and the file 3 and 130.
    edit(1);
    press(Key::S, {.control = true});
    answer(Word::SAVE_TO_CLOUD());
    enterName("Orbits");
    awaitSaved();
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : Orbits");
    const QImage thumbnail = picture(listed().at(0)->thumbPath);
    EXPECT_EQ(thumbnail.size(), QSize(484, 242));
    // Half of 484 by 242 is (242, 121), the centre of the picture. The 8 leaves room for what JPEG
    // does to the colour.
    EXPECT_THAT(colorOf(thumbnail, 242, 121), IsColor(0x00C000, 8)) << "the middle cube";

    edit(2);
    turnCameraTo(70);
    press(Key::S, {.control = true});
    answer(Word::SAVE_TO_CLOUD());
    // Yes replaces the cloud copy under its name, so no name prompt follows.
    answer("Yes");
    awaitSaved();

    edit(3);
    turnCameraTo(130);
    const QString path = runtime::desktopPath("copy.smp");
    // The answer to the file dialog has to be in place before the save opens it.
    fakeDesktop().choices = {path};
    press(Key::S, {.control = true});
    answer(Word::SAVE_LOCAL());
    awaitSaved();
    // A local save changes the name in the title but keeps the cloud id, so the project still
    // knows its cloud copy.
    EXPECT_GT(project().id, 0);
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : copy.smp");

    restart();
    logIn();
    const auto files = listed();
    ASSERT_THAT(files, SizeIs(1));
    EXPECT_EQ(load(files[0]), "opened");
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(content(), 2);
    EXPECT_NEAR(cameraAngle(), 70, 0.1);
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : Orbits");

    EXPECT_EQ(openFile(path), "opened");
    settle();
    EXPECT_EQ(content(), 3);
    EXPECT_NEAR(cameraAngle(), 130, 0.1);
}

TEST_P(Cloud, DecliningToReplaceMakesASecondFile) {
    saveNew("First");
    edit(5);
    press(Key::S, {.control = true});
    answer(Word::SAVE_TO_CLOUD());
    answer("No");
    enterName("Second");
    awaitSaved();
    const auto files = listed();
    ASSERT_THAT(files, SizeIs(2));
    EXPECT_EQ(files[0]->name(), "First");
    // The window has moved on to the second file; the first keeps its own id and name.
    EXPECT_EQ(files[1]->id, project().id);
}

TEST_P(Cloud, HoweverASaveFailsThereIsOneAlertAndNothingIsLost) {
    edit(1);
    saveNew("Orbits");
    const int id = project().id;
    edit(2);

    TestServer faulty;
    QTcpServer cutting;
    ASSERT_TRUE(cutting.listen(QHostAddress::LocalHost));
    QObject::connect(&cutting, &QTcpServer::newConnection, [&] {
        auto* socket = cutting.nextPendingConnection();
        // Takes in no more than 600 bytes and drops the connection on the first data to arrive, so
        // the client loses it in the middle of sending its project.
        socket->setReadBufferSize(600);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, &QTcpSocket::abort);
    });
    const auto answering = [&](const TestServer::Answer& answer) {
        // Replaces the answer on the save path of the interface under test and sends the program
        // to this server. The answers with code 200 matter too: a code alone, or a file with id 0,
        // must not count as stored.
        faulty.answer(isLegacy() ? "/Files/save" : "/api/files", answer);
        Path::setDomainServices(faulty.url());
    };
    using enum TestServer::Delivery;
    // The order counts. The first fault stops the service, which starts again only after the loop,
    // and the later ones change the address. Offline comes last because it holds for the whole
    // session: a save after it might fail for that reason and not for its own fault.
    const std::pair<QString, std::function<void()>> faults[] = {
        {"down", [&] { service.stop(); }},
        {"cut upload", [&] { Path::setDomainServices("http://127.0.0.1:" + QString::number(cutting.serverPort())); }},
        {"cut answer", [&] { answering({.body = R"({"code":200,"status":0})", .delivery = Cuts}); }},
        {"stalled", [&] { answering({.body = R"({"code":200,"status":0})", .delivery = Stalls}); }},
        {"500", [&] { answering({.status = 500, .body = "<h1>Oops</h1>"}); }},
        {"garbage", [&] { answering({.body = "\x01\xFF garbage"}); }},
        {"no file", [&] { answering({.body = R"({"code":200,"file":{},"data":{"file":{"id":0}}})"}); }},
        {"known to be offline", [&] { Config::setRunningSessionOffline(true); }}};

    for (const auto& [fault, arrange] : faults) {
        SCOPED_TRACE(fault.toStdString());
        arrange();
        ProjectHandler::saveAs(sample().projectFile(), saved, failed, cancelled);
        enterName("Other");
        if (fault == "stalled") {
            // The save must be under way before time is moved on. Then no answer ever comes, and
            // only a time limit in the program can end the save, within the 61 seconds given.
            ASSERT_TRUE(waitUntil(BusyIndicator::isOpen));
            ASSERT_TRUE(advanceUntil([&] { return !calls.isEmpty(); }, 61s));
        }
        EXPECT_EQ(outcome(), "failed");
        // One matcher in the list means exactly one alert; which of the four texts it is depends
        // on the fault.
        EXPECT_THAT(takeAlerts(),
                    ElementsAre(testing::AnyOf(Message::FILE_SAVE_ERROR(), Message::SERVICE_CONNECTION_FAILED(),
                                               Message::YOU_NEED_INTERNET(), term("NO_INTERNET"))));
        EXPECT_TRUE(isIdle());
        EXPECT_TRUE(sample().needsSaveBeforeExit());
        // A failed "save as" must not turn the window's project into "Other": id and name stay
        // those of the cloud copy, so a later save still goes to the right place.
        EXPECT_EQ(project().id, id);
        EXPECT_EQ(project().name(), "Orbits");
        EXPECT_FALSE(project().serialized);
    }
    faulty.release();

    Config::setRunningSessionOffline(false);
    Path::setDomainServices(service.url());
    service.start();
    const auto files = listed();
    ASSERT_THAT(files, SizeIs(1));
    // The window still has the unsaved 2, hence the question. Declined, the stored copy opens with
    // 1, which shows that none of the failed saves reached it.
    ProjectHandler::loadProject(files[0]);
    answer("No");
    EXPECT_EQ(content(), 1);
}

/// A state that its module writes may still make a file that would not open again, one longer than a file holds, or
/// one that opens but does not compress below what the service takes in one request: the upload finds either before
/// anything is sent, saved over the cloud's file or as a new one, and the user hears why.
TEST_P(Cloud, AFileThatWouldNotOpenAgainOrThatTheServiceWouldNotTakeIsNotUploaded) {
    saveNew("Orbits");
    const QByteArray earlier = download(listed().at(0)->fileURL);
    const int id = project().id;
    QByteArray noise(WebCommand::LargestRequest, Qt::Uninitialized);
    // Random bytes hardly compress, which keeps the file above the limit of a request. The fixed
    // seed gives the same bytes in each run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    // The noise takes seconds to compress under the sanitizers, and both ways of saving reach the same check.
    const struct {
        const char* kind;
        // The first state is one byte too long but a run of one letter, which compresses to very
        // little, so only the check of its length can stop it. The noise is the reverse: its
        // length is accepted and its compressed size is not.
        QByteArray data;
        std::vector<bool> asNewFile;
    } states[] = {{"a state longer than a file holds", QByteArray(codec::MaxAmf3Length + 1, 'x'), {false, true}},
                  {"a state that compresses to no less than one request's worth", noise, {true}}};
    for (const auto& [kind, data, ways] : states) {
        sample().onSerialize = [&data](const Ref<SerializedObject>& state) { state->data = data; };
        edit(2);
        for (const bool asNewFile : ways) {
            SCOPED_TRACE(std::string(kind) + (asNewFile ? ", as a new file" : ", over its file"));
            // Serves the expected alert only, whose text is made from a project's name; it is
            // never saved.
            const auto named = make<ProjectFile>();
            named->setName(asNewFile ? "Other" : "Orbits");
            if (asNewFile) {
                ProjectHandler::saveAs(sample().projectFile(), saved, failed, cancelled);
                // Once a save as "Other" has failed, the prompt offers that name again: it is typed over.
                advance(500ms);
                press(Key::A, {.control = true});
                enterName("Other");
            } else {
                ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
            }
            EXPECT_EQ(outcome(), "failed");
            EXPECT_THAT(takeAlerts(), ElementsAre(tooLargeToSave(*named)));
            EXPECT_TRUE(isIdle());
            // The check comes before the upload, but the window must end up as after any failed
            // save: still unsaved, still "Orbits" with its old id, and idle.
            EXPECT_TRUE(sample().needsSaveBeforeExit());
            EXPECT_EQ(project().id, id);
            EXPECT_EQ(project().name(), "Orbits");
            EXPECT_FALSE(project().serialized);
            const auto files = listed();
            ASSERT_THAT(files, SizeIs(1));
            EXPECT_TRUE(download(files[0]->fileURL) == earlier) << "the cloud's file, byte for byte";
        }
    }
}

TEST_P(Cloud, AFailedDownloadIsAlertedAndReportedWithoutSecrets) {
    saveNew("Orbits");
    const auto file = listed().at(0);
    // The part of the address after the question mark goes with each faulty address below, so that
    // its first parameter could turn up in an error report and be searched for.
    const QString query = file->fileURL.section('?', 1);
    TestServer faulty;
    // The same server takes in the error reports, so what the program sends out can be read from
    // its requests.
    faulty.answer("/log/error", {.body = R"({"code":200})"});
    Path::setDomainServices(faulty.url());
    // A failed or cut answer gives the general load error. JSON in place of a project is read for
    // a message: "Not yours." is shown as it came, and JSON without one gives the read error.
    const std::pair<TestServer::Answer, QString> faults[] = {
        {{.status = 500}, Message::FILE_LOAD_ERROR()},
        {{.body = "half of a project", .delivery = TestServer::Delivery::Cuts}, Message::FILE_LOAD_ERROR()},
        {{.body = R"({"message":"Not yours."})"}, "Not yours."},
        {{.body = R"({"code":200})"}, Message::READ_FILE_ERROR()}};
    for (const auto& [fault, message] : faults) {
        faulty.answer("/file", fault);
        file->fileURL = faulty.url("/file?" + query);
        EXPECT_EQ(load(file), "failed");
        EXPECT_THAT(takeAlerts(), ElementsAre(message));
        EXPECT_TRUE(isIdle());
    }
    Config::setRunningSessionOffline(true);
    EXPECT_EQ(load(file), "failed");
    EXPECT_THAT(takeAlerts(), SizeIs(1));

    // Reports are sent beside the alerts and may still be on their way; searching before they
    // arrive would miss a secret in them.
    ASSERT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));
    QString reports;
    for (const auto& request : faulty.requests())
        if (request.path == "/log/error")
            reports += request.body;
    // Shows that reports were really collected. Without it the search for secrets below would also
    // succeed on an empty text.
    EXPECT_TRUE(reports.contains("Not yours."));
    reports += runtime::tryReadText(storagePath("log/log.txt")).value_or("");
    const User& user = User::getInstance();
    // Looked for in the reports sent and in the local log together: the session's key for the
    // interface in use, the first parameter of the file's address, and the password.
    for (const QString& secret :
         {isLegacy() ? user.sessionId() : user.apiToken(), query.section('&', 0, 0), QString(LocalService::Password)})
        EXPECT_FALSE(reports.contains(secret)) << reports.toStdString();
}

TEST_P(Cloud, ATemplateOpensAsACopyThatIsSavedAsANewFile) {
    edit(9);
    const QString path = saveFile("start.smp");
    service.run({"add-template", path, path, "--module", "7", "--name", "Start"});
    ProjectHandler::newProject();

    // One template from the service's list and one made from the local file; both have to behave
    // alike from here on.
    for (const auto& chosen :
         {listed(true).at(0), Ref<ProjectFile>(make<TemplateFile>(*sample().appInfo(), "Start", "", path))}) {
        EXPECT_EQ(load(chosen), "opened");
        EXPECT_EQ(content(), 9);
        // The chosen record stays a template while the open project is a separate one, with no
        // cloud id and no path. That is what makes the save below ask for a name instead of
        // writing over the template.
        EXPECT_TRUE(chosen->isTemplate);
        EXPECT_FALSE(project().isTemplate);
        EXPECT_EQ(project().id, ProjectFile::LocalId);
        EXPECT_EQ(project().localFilePath(), "");
        // The copy is new to the cloud: it is named first.
        ProjectHandler::save(sample().projectFile(), saved, failed);
        advance(500ms);
        press(Key::Enter);
        EXPECT_EQ(outcome(), "saved");
        ProjectHandler::newProject();
    }
    // One project for each of the two templates. The template on the service does not count, since
    // it is listed only when templates are asked for.
    EXPECT_THAT(listed(), SizeIs(2));
    EXPECT_EQ(QImage(runtime::desktopPath("start.jpg")).size(), QSize(484, 242)) << "extracted from the local template";
}

/// A project from this computer has no cloud copy to replace, even one that came from the cloud: it is saved as a new
/// project, named as its file was.
TEST_P(Cloud, AProjectFromAFileIsSavedToTheCloudAsANewProjectNamedByItsFile) {
    edit(1);
    saveNew("Orbits");
    const QString fromCloud = runtime::desktopPath("cloud1.smp");
    // The very bytes that the cloud stores, so whatever ties them to "Orbits" is in the file when
    // it is opened.
    runtime::writeFile(fromCloud, download(listed().at(0)->fileURL));
    const QString local = saveFile("local2.smp");

    for (const QString& path : {fromCloud, local}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(openFile(path), "opened");
        // Opening from disk drops any tie to the cloud, which is why the save below asks for a
        // name and not whether to replace "Orbits".
        EXPECT_EQ(project().id, ProjectFile::LocalId);
        edit(7);
        press(Key::S, {.control = true});
        answer(Word::SAVE_TO_CLOUD());
        advance(500ms);
        // Enter without typing accepts the name proposed: the file's name without its ending,
        // "cloud1" for cloud1.smp.
        press(Key::Enter);
        awaitSaved();
        EXPECT_GT(project().id, 0);
    }
    QStringList names;
    for (const auto& file : listed())
        names << file->name();
    EXPECT_THAT(names, ElementsAre("Orbits", "cloud1", "local2"));
}

/// Saved to this computer, a cloud project goes by the name of its file there; saved over its cloud copy again, or its
/// details edited, the copy keeps the name that the cloud shows for it, which the window shows again once it is saved.
TEST_P(Cloud, ACloudCopyKeepsItsNameWhenTheProjectComesBackFromAFile) {
    saveNew("Lesson A");
    const int id = project().id;
    saveFile("mine.smp");
    EXPECT_EQ(project().name(), "mine.smp");
    // The local save renames the window's project but leaves its id, so the next cloud save finds
    // the copy and asks whether to replace it. The name "mine.smp" must not travel with that save.
    EXPECT_EQ(project().id, id);
    edit(2);
    press(Key::S, {.control = true});
    answer(Word::SAVE_TO_CLOUD());
    answer("Yes");
    awaitSaved();
    EXPECT_EQ(listed().at(0)->name(), "Lesson A");
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : Lesson A");

    if (!isLegacy()) {
        // Makes the two names differ again before the details are edited. The edit sends the
        // description to the cloud copy, which must stay "Lesson A", while the window goes on
        // showing "again.smp".
        saveFile("again.smp");
        ProjectDetails::show();
        advance(500ms);
        find<LMTextArea>(*Modal::current())->setText("Year two");
        answer("OK");
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        EXPECT_EQ(listed().at(0)->description(), "Year two");
        EXPECT_EQ(listed().at(0)->name(), "Lesson A");
        EXPECT_EQ(project().name(), "again.smp");
        edit(3);
        ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
        EXPECT_EQ(outcome(), "saved");
        EXPECT_EQ(listed().at(0)->name(), "Lesson A");
    }
    EXPECT_THAT(listed(), SizeIs(1));
}

TEST_P(Cloud, AnEditedDescriptionOutlastsReopening) {
    saveNew("Orbits");
    ProjectDetails::show();
    advance(500ms);
    click(find<LMTextArea>(stage()));
    type("For the second year");
    saveShot("project_details");
    answer("OK");
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    // Opened again from a fresh listing, so the description comes from the service and not from
    // the record that was edited.
    EXPECT_EQ(load(listed().at(0)), "opened");
    EXPECT_EQ(project().description(), "For the second year");
}

/// The box shows the whole description, even one stored longer than it lets anyone type (by another program), and an
/// edit at its end takes away only what was taken away.
TEST_P(Cloud, TheDetailsBoxEditsTheWholeDescription) {
    saveNew("Orbits");
    QStringList descriptions = {QString(207, 'a')};
    // The legacy service takes no more than the box.
    if (!isLegacy())
        descriptions << QString(runtime::RequestBounds::LongestFieldText + 10, 'b');
    for (const QString& stored : descriptions) {
        SCOPED_TRACE(stored.size());
        // Set on the project directly, past the limit that holds for typing, as another program
        // could have stored it.
        project().setDescription(stored);
        ProjectDetails::show();
        advance(500ms);
        EXPECT_EQ(find<LMTextArea>(stage())->text().size(), stored.size());
        click(find<LMTextArea>(stage()));
        // The caret goes to the end and one character is removed, so 207 becomes 206. The long
        // text ends up 9 over the limit instead of 10: a box that cut its text to the limit on
        // opening or on OK would lose more than that one character.
        press(Key::End, {.control = true});
        press(Key::Backspace);
        answer("OK");
        ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
        EXPECT_EQ(load(listed().at(0)), "opened");
        EXPECT_TRUE(project().description() == stored.chopped(1)) << project().description().size();
    }
}

TEST_P(Cloud, APictureIsUploadedPreviewedAndDownloaded) {
    QImage wide(3000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const auto image = make<ImageInfo>();
    image->fileTypeId = 7;
    image->imageData = codec::encodeJpeg(wide, 50);
    image->thumbData = CMDCreateThumbFromImage(wide).execute();
    savePicture(image);
    answer(Word::SAVE_TO_CLOUD());
    enterName("Sea");
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));

    ImageInfos images;
    if (isLegacy())
        make<WSCMDGetImages>(7, "ASC", into(images), failed)->execute();
    else
        make<CMDGetImages>("", 7, "ASC", Pagination(), into(images), failed)->execute();
    ASSERT_EQ(outcome(), "got");
    ImagePreview::show(images.at(0));
    // The preview exists at once but stays hidden until its picture has loaded.
    EXPECT_FALSE(Modal::current()->visible());
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    saveShot("image_preview");
    const QRectF shown = find<LMImageLoader>(stage())->boundsIn(nullptr);
    // At a scale of 1 the width is 1280 - 120 = 1160. The picture is 3000 by 1000, so its height
    // has to be a third of that, about 387.
    EXPECT_NEAR(shown.width(), 1280 - 120 * uiScale(), 1);
    EXPECT_NEAR(shown.height(), shown.width() / 3, 1);

    fakeDesktop().choices = {runtime::desktopPath("Sea.jpg")};
    answer("Save...");
    answer("OK");
    // What is saved is the uploaded file byte for byte, not the picture on the screen encoded
    // again.
    EXPECT_EQ(runtime::readFile(runtime::desktopPath("Sea.jpg")), image->imageData);

    images[0]->fileURL = service.url() + "/nothing";
    ImagePreview::show(images[0]);
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    EXPECT_THAT(takeAlerts(), ElementsAre(Message::FILE_LOAD_ERROR()));
}

/// Two windows, or two computers, on one account: the revisions that tell them apart are the current service's.
struct OneAccount : Cloud {
    /// The listed record of the project with that id; a record of nothing stored, and a failure, when there is none.
    Ref<ProjectFile> stored(int id) {
        // Listed anew on each call, so the revision in the record is the service's present one,
        // while `project().revision` is the one this window bases its work on. The empty record
        // lets a caller dereference the result after the failure is noted.
        for (const auto& file : listed())
            if (file->id == id)
                return file;
        ADD_FAILURE() << "No project " << id << " is listed";
        return make<ProjectFile>();
    }
    /// The other window opens the stored copy as it was listed, sets its own content and saves it.
    void changeElsewhere(int id, int value) {
        // Both windows share one module and one session; only the project file is swapped, and put
        // back at the end. The content is not put back: the module still holds `value`, so tests
        // call `edit()` again before this window saves.
        const auto mine = sample().projectFile(), theirs = stored(id);
        sample().setProjectFile(theirs);
        edit(value);
        // Based on the revision just listed, so this save meets no conflict and needs no answer.
        ProjectHandler::save(theirs, saved, failed);
        ASSERT_EQ(outcome(), "saved");
        sample().setProjectFile(mine);
    }
    int storedContent(int id) {
        // Opens the project in this window, so `project()` is a different one afterwards. Whatever
        // is needed of the former has to be read first.
        EXPECT_EQ(load(stored(id)), "opened") << takeAlerts().join('|').toStdString();
        return content();
    }
    void saveAndExpect(const QString& question) {
        ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
        // Leaves the question open with no outcome yet: the caller has to answer it and then take
        // the outcome. A dialog alone is not enough to wait for, since the busy overlay must be
        // gone before keys and answers reach it.
        ASSERT_TRUE(waitUntil([] { return Modal::current() && !BusyIndicator::isOpen(); }));
        EXPECT_EQ(visibleTexts(*Modal::current()).value(0), question);
    }
    /// What the open name prompt's boxes hold: the name, then the description.
    std::pair<QString, QString> promptBoxes() {
        EXPECT_TRUE(waitUntil([] { return Modal::current() && find<LMTextArea>(*Modal::current()); }));
        QString name;
        // A text area counts as an input here and is found as well; it is passed over, so that the
        // name is not overwritten by the description.
        for (const auto& box : findAll<LMInput>(*Modal::current()))
            if (!as<LMTextArea>(box))
                name = box->text();
        return {name, find<LMTextArea>(*Modal::current())->text()};
    }
    static void typeDescription(const QString& text) { find<LMTextArea>(*Modal::current())->setText(text); }
};

INSTANTIATE_TEST_SUITE_P(, OneAccount, testing::Values(Api::Current), [](const auto&) { return "Current"; });

TEST_P(OneAccount, ASaveOverACopyChangedElsewhereAsksFirstAndWritesNothingBeforeTheAnswer) {
    edit(1);
    saveNew("Orbits");
    const int id = project().id;
    const QString question = term("SAVE_CONFLICT::QUESTION");

    // The service now holds 5 under a newer revision, while this window still has the revision of
    // its own first save. That difference is what brings up the question.
    changeElsewhere(id, 5);
    edit(2);
    const QByteArray theirs = download(stored(id)->fileURL);
    const qint64 opened = project().revision;
    saveAndExpect(question);
    EXPECT_TRUE(download(stored(id)->fileURL) == theirs) << "nothing is written while the question waits";
    answer(Word::CANCEL().toUpper());
    EXPECT_EQ(outcome(), "cancelled");
    EXPECT_TRUE(sample().needsSaveBeforeExit());
    // Cancelling must not take over the service's revision. If it did, the next save would look up
    // to date and replace the other window's 5 without asking.
    EXPECT_EQ(project().revision, opened);
    EXPECT_FALSE(project().serialized);
    EXPECT_TRUE(download(stored(id)->fileURL) == theirs);

    saveAndExpect(question);
    answer(term("SAVE_CONFLICT::REPLACE").toUpper());
    EXPECT_EQ(outcome(), "saved");
    EXPECT_FALSE(sample().needsSaveBeforeExit());
    // Replacing moves the window on to the revision it has just written, which is why the save of
    // 3 that follows goes through with no question.
    EXPECT_EQ(project().revision, stored(id)->revision);
    // Saved from the same window again, nothing has changed elsewhere.
    edit(3);
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    EXPECT_EQ(outcome(), "saved");

    changeElsewhere(id, 7);
    edit(4);
    saveAndExpect(question);
    answer(term("SAVE_CONFLICT::AS_NEW").toUpper());
    enterName("Mine");
    EXPECT_EQ(outcome(), "saved");
    // Kept now, because `storedContent(id)` below opens the other project and `project()` then no
    // longer means this one.
    const int mine = project().id;
    EXPECT_NE(mine, id);
    EXPECT_EQ(project().name(), "Mine");
    EXPECT_THAT(listed(), SizeIs(2));
    EXPECT_EQ(storedContent(id), 7);
    EXPECT_EQ(storedContent(mine), 4);
}

/// A files page listed before another computer saved: what opens from it is the newer copy, and its save is based on
/// that copy, not on what the page listed.
TEST_P(OneAccount, AProjectOpenedFromAnOlderListIsSavedWithoutAQuestion) {
    edit(1);
    saveNew("Orbits");
    const int id = project().id;
    // Holds the revision from before the other window's save, as a page that was not refreshed
    // would.
    const auto listedBefore = stored(id);
    changeElsewhere(id, 5);

    EXPECT_EQ(load(listedBefore), "opened");
    EXPECT_EQ(content(), 5);
    // Opening takes the revision of the copy actually downloaded. With the one from the old list,
    // the save below would run into the conflict question.
    EXPECT_EQ(project().revision, stored(id)->revision);
    edit(6);
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    // Ends on an outcome or on a question, so an unwanted question fails the test at once and with
    // its text, instead of leaving it to wait.
    ASSERT_TRUE(waitUntil([&] { return !calls.isEmpty() || (Modal::current() && !BusyIndicator::isOpen()); }));
    // What follows << is worked out only when the assertion fails, so there need be no dialog when
    // the save goes through.
    ASSERT_EQ(std::exchange(calls, {}).join(' '), "saved") << visibleTexts(*Modal::current()).join('|').toStdString();
    EXPECT_EQ(storedContent(id), 6);
    EXPECT_THAT(listed(), SizeIs(1));
}

TEST_P(OneAccount, TheServicesReasonsReachTheUserWithAWayOnAndTheWorkStaysUnsaved) {
    edit(1);
    saveNew("Orbits");
    const int id = project().id;

    // Removed elsewhere: saved as a new project, if the user wants.
    make<CMDDeleteFiles>(LMFiles{stored(id)}, Callback<>{Owner::none(), [this] { calls << "deleted"; }}, failed)
        ->execute();
    ASSERT_EQ(outcome(), "deleted");
    // An edit of its details is not saved either, and the teacher is told why: the box's text goes back.
    const QString description = project().description();
    ProjectDetails::show();
    advance(500ms);
    find<LMTextArea>(*Modal::current())->setText("Lost");
    answer("OK");
    ASSERT_TRUE(waitUntil([] { return Modal::current() && !BusyIndicator::isOpen(); }));
    // The deleted project cannot take the edit: one alert says so, and the description in the
    // window goes back to what it was before the box opened.
    EXPECT_THAT(takeAlerts(), ElementsAre(term("DETAILS_GONE")));
    EXPECT_EQ(project().description(), description);
    edit(2);
    saveAndExpect(term("SAVE_GONE::QUESTION"));
    answer(Word::NO().toUpper());
    // Saying no here counts as a failed save, whereas cancelling the conflict question reports
    // "cancelled". Either way the work stays unsaved and the project keeps its id.
    EXPECT_EQ(outcome(), "failed");
    EXPECT_TRUE(sample().needsSaveBeforeExit());
    EXPECT_EQ(project().id, id);
    saveAndExpect(term("SAVE_GONE::QUESTION"));
    answer(Word::YES().toUpper());
    enterName("Again");
    EXPECT_EQ(outcome(), "saved");
    EXPECT_EQ(storedContent(project().id), 2);

    // Signed out elsewhere: nothing is lost, and once signed in again the save goes through.
    const int again = project().id;
    const QByteArray before = download(stored(again)->fileURL);
    edit(3);
    // Setting the password ends the session, even though it is the same password again; that is
    // why the login further down can use the same constant.
    service.run({"set-password", LocalService::User, "--password-stdin"}, QByteArray(LocalService::Password) + "\n");
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    EXPECT_EQ(outcome(), "failed");
    EXPECT_THAT(takeAlerts(), ElementsAre(term("SAVE_SIGNED_OUT$", term("SERVICE_REFUSED::SIGNED_OUT"))));
    EXPECT_TRUE(sample().needsSaveBeforeExit());
    make<CMDUserLogin>(LocalService::User, LocalService::Password, note("in"), failed)->execute();
    ASSERT_EQ(outcome(), "in");
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    EXPECT_EQ(outcome(), "saved");
    EXPECT_EQ(project().id, again);
    // The save after the new login wrote over the same project: the id is the old one and the
    // stored bytes are new.
    EXPECT_FALSE(download(stored(again)->fileURL) == before);
}

/// An edit of the details of a copy that another window has replaced since is refused by the service: as for a save,
/// nothing is written before the teacher has chosen, and each choice does what it says.
TEST_P(OneAccount, ADetailsEditOfACopyChangedElsewhereAsksFirst) {
    edit(1);
    saveNew("Orbits");
    const int id = project().id;
    // Ends with the conflict question open, so each use has to be followed by an answer. It serves
    // only while the stored copy is newer than this window's.
    const auto editTo = [&](const QString& description) {
        ProjectDetails::show();
        advance(500ms);
        find<LMTextArea>(*Modal::current())->setText(description);
        answer("OK");
        ASSERT_TRUE(waitUntil([] { return Modal::current() && !BusyIndicator::isOpen(); }));
        EXPECT_EQ(visibleTexts(*Modal::current()).value(0), term("SAVE_CONFLICT::QUESTION"));
    };

    changeElsewhere(id, 5);
    const qint64 revision = project().revision;
    const QString former = project().description();
    const auto theirs = stored(id);
    // Makes sure that the other window's save did raise the revision; the checks for equal
    // revisions below mean nothing without that.
    ASSERT_GT(theirs->revision, revision);
    editTo("Mine");
    EXPECT_EQ(stored(id)->revision, theirs->revision) << "nothing is written while the question waits";
    answer(Word::CANCEL().toUpper());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(project().description(), former);
    EXPECT_EQ(project().revision, revision);
    EXPECT_EQ(stored(id)->description(), theirs->description());
    EXPECT_EQ(stored(id)->revision, theirs->revision);

    editTo("Mine");
    answer(term("SAVE_CONFLICT::REPLACE").toUpper());
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    EXPECT_EQ(stored(id)->description(), "Mine");
    EXPECT_GT(stored(id)->revision, theirs->revision);
    // Only the details were put over the other copy: the lesson stored is still the other window's, and this window's
    // lesson is older, so its save asks first, and writes nothing before the answer.
    EXPECT_EQ(project().revision, revision);
    // Read after the details were replaced, so a later difference can come only from a save of the
    // lesson.
    const QByteArray theirLesson = download(stored(id)->fileURL);
    edit(6);
    saveAndExpect(term("SAVE_CONFLICT::QUESTION"));
    EXPECT_TRUE(download(stored(id)->fileURL) == theirLesson);
    answer(Word::CANCEL().toUpper());
    EXPECT_EQ(outcome(), "cancelled");
    EXPECT_TRUE(download(stored(id)->fileURL) == theirLesson);
    saveAndExpect(term("SAVE_CONFLICT::QUESTION"));
    answer(term("SAVE_CONFLICT::REPLACE").toUpper());
    EXPECT_EQ(outcome(), "saved");
    EXPECT_EQ(project().revision, stored(id)->revision);
    // Saving the lesson must not bring back an older description: the one put in through the
    // details box is kept.
    EXPECT_EQ(stored(id)->description(), "Mine");

    changeElsewhere(id, 7);
    const qint64 replaced = stored(id)->revision;
    editTo("Theirs too");
    answer(term("SAVE_CONFLICT::AS_NEW").toUpper());
    enterName("Copy");
    // Editing details gives the test no callback, so the change to a new positive id is the sign
    // that the copy was stored.
    ASSERT_TRUE(waitUntil([&] { return project().id > 0 && project().id != id; }));
    EXPECT_TRUE(isIdle());
    EXPECT_THAT(listed(), SizeIs(2));
    EXPECT_EQ(stored(project().id)->description(), "Theirs too");
    EXPECT_EQ(stored(id)->description(), "Mine");
    // Choosing a new project leaves the other one wholly alone: its description, its revision and,
    // checked last because that opens it, its lesson.
    EXPECT_EQ(stored(id)->revision, replaced);
    EXPECT_EQ(storedContent(id), 7);
}

/// Each name prompt shows what it will store: the name proposed, if any, and the project's description. What is left in
/// the boxes is stored, an emptied box as an empty text; and after a save that the service refused, the next prompt
/// holds what was typed.
TEST_P(OneAccount, TheNamePromptStoresWhatItsBoxesShow) {
    const QString description(207, 'd');
    edit(1);
    project().setDescription(description);
    // Saving to a file and opening it again gives a project without a cloud copy, so the save
    // prompts and proposes the file's name, "local1".
    EXPECT_EQ(openFile(saveFile("local1.smp")), "opened");
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    EXPECT_EQ(promptBoxes(), std::pair(QString("local1"), description));
    answer(Word::OK().toUpper());
    EXPECT_EQ(outcome(), "saved");
    const int id = project().id;
    EXPECT_TRUE(stored(id)->description() == description);
    ProjectHandler::saveAs(sample().projectFile(), saved, failed, cancelled);
    // "Save as" proposes no name, so the box is empty, but the description comes along.
    EXPECT_EQ(promptBoxes(), std::pair(QString(), description));
    typeDescription("");
    enterName("Bare");
    EXPECT_EQ(outcome(), "saved");
    EXPECT_EQ(stored(project().id)->description(), "");
    // The emptied box applies to the open project too, not just to the stored record. The first
    // project is therefore opened again below, to have its long description for the conflict.
    EXPECT_EQ(project().description(), "");
    EXPECT_EQ(load(stored(id)), "opened");

    changeElsewhere(id, 5);
    edit(2);
    saveAndExpect(term("SAVE_CONFLICT::QUESTION"));
    answer(term("SAVE_CONFLICT::AS_NEW").toUpper());
    EXPECT_EQ(promptBoxes(), std::pair(QString(), description));
    typeDescription("");
    enterName("Lesson A copy");
    EXPECT_EQ(outcome(), "saved");
    EXPECT_EQ(stored(project().id)->name(), "Lesson A copy");
    EXPECT_EQ(stored(project().id)->description(), "");
    // The copy was stored with an empty description, and the project it was made from must keep
    // its long one.
    EXPECT_TRUE(stored(id)->description() == description);

    ProjectHandler::newProject();
    edit(3);
    // Ends the session behind the program's back, so the first save is refused only after its
    // prompt has been filled in.
    service.run({"set-password", LocalService::User, "--password-stdin"}, QByteArray(LocalService::Password) + "\n");
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    EXPECT_EQ(promptBoxes(), std::pair(QString(), QString()));
    typeDescription("Year two");
    enterName("Orbits");
    EXPECT_EQ(outcome(), "failed");
    EXPECT_THAT(takeAlerts(), SizeIs(1));
    make<CMDUserLogin>(LocalService::User, LocalService::Password, note("in"), failed)->execute();
    ASSERT_EQ(outcome(), "in");
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    // The boxes were empty the first time; now they hold what was typed before the refusal, and OK
    // alone stores it.
    EXPECT_EQ(promptBoxes(), std::pair(QString("Orbits"), QString("Year two")));
    answer(Word::OK().toUpper());
    EXPECT_EQ(outcome(), "saved");
    EXPECT_EQ(stored(project().id)->name(), "Orbits");
    EXPECT_EQ(stored(project().id)->description(), "Year two");
}

/// Asked to close while a save is at work, the window lets the save end under its overlay, with no question beneath
/// it for keys to answer; then it closes, or, when the save left work unsaved, asks.
TEST_P(OneAccount, ClosingTheWindowDuringASaveWaitsForTheSaveToEnd) {
    saveNew("Orbits");
    int closings = 0;
    window().on(runtime::Window::CLOSING, Owner::none(), [&](Event& event) {
        // Counts a closing that no listener before this one refused, then refuses it itself, so
        // the window is still there for the second round.
        closings += !event.isDefaultPrevented();
        event.preventDefault();
    });
    bool holds = false;
    Ref<SerializedObject> held;
    sample().onSerialize = [&](const Ref<SerializedObject>& state) {
        // Holds back one save only: the flag is cleared as it is read, and the state is marked as
        // not ready, which keeps the save waiting under its overlay until the test lets it go.
        if (std::exchange(holds, false))
            (held = state)->isReadyForSaving = false;
    };
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a save that fails" : "a save that stores everything");
        edit(fails ? 3 : 2);
        holds = true;
        ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
        ASSERT_TRUE(waitUntil([&] { return held && BusyIndicator::isOpen(); }));
        window().requestClose();
        advance(1s);
        // Tab and Space would move to a button and press it if a question had opened under the
        // overlay; nothing may come of them.
        press(Key::Tab);
        press(Key::Space);
        EXPECT_FALSE(Modal::current());
        EXPECT_TRUE(calls.isEmpty());
        // Stopped while the state is still held, so the upload that starts on release finds no
        // service.
        if (fails)
            service.stop();
        // Empties `held` as it lets the save go. Otherwise the wait in the second round would be
        // met by the first round's state.
        std::exchange(held, nullptr)->isReadyForSaving = true;
        EXPECT_EQ(outcome(), fails ? "failed" : "saved");
        settle();
        // After a full save the window closes once. After a failed one it does not, and the
        // question is expected below instead.
        EXPECT_EQ(closings, fails ? 0 : 1);
        closings = 0;
    }
    ASSERT_TRUE(Modal::current());
    EXPECT_EQ(visibleTexts(*Modal::current()).value(0), term("ASK_SAVE_BEFORE_CLOSING"));
    answer(Word::CANCEL().toUpper());
    EXPECT_THAT(takeAlerts(), SizeIs(1)) << "why the save failed, beneath the question";
    EXPECT_TRUE(sample().needsSaveBeforeExit());
}

/// More than the program would read in one answer: the list comes in pages, and every project in it opens.
TEST_P(OneAccount, AListOfLongDescriptionsIsReadWholeAndEachOfItsProjectsOpens) {
    // U+00E9 takes two bytes in UTF-8, so each description is twice as many bytes as characters.
    // The assertion below makes sure that 50 of them really exceed what is parsed from one answer.
    const QString longest(runtime::RequestBounds::LongestFieldText, QChar(0xE9));
    const int count = 50;
    ASSERT_GT(count * longest.toUtf8().size(), WebCommand::LargestParsedAnswer);
    // Runs from 1 to 49; "Orbits", saved last, is the fiftieth. The fillers go straight through
    // the command with a dummy body, as only their place in the list matters.
    for (int i = 1; i < count; ++i) {
        const auto filler = make<ProjectFile>();
        filler->setName(QString::number(i));
        filler->setDescription(longest);
        make<CMDSaveProject>(filler, "x", "t", Callback<QString>{Owner::none(), [this] { calls << "stored"; }}, failed)
            ->execute();
        ASSERT_EQ(outcome(), "stored");
    }
    edit(4);
    saveNew("Orbits");
    sample().projectFile()->setDescription(longest);
    make<CMDEditProjectDetails>(sample().projectFile(), Callback<QString>{Owner::none(), [this] { calls << "edited"; }},
                                failed)
        ->execute();
    ASSERT_EQ(outcome(), "edited");

    const auto files = listed();
    ASSERT_THAT(files, SizeIs(count));
    // The numbers come in the order of saving, with "10" after "9" and not after "1". A page read
    // twice or left out would shift every name after it.
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(files[i - 1]->name(), QString::number(i)) << "in order, each once";
    EXPECT_TRUE(files.back()->description() == longest);
    ProjectHandler::newProject();
    EXPECT_EQ(load(files.back()), "opened");
    EXPECT_EQ(content(), 4);
    EXPECT_TRUE(project().description() == longest);
}

TEST_P(OneAccount, ARenameMadeThroughTheServiceOutlastsTheNextSave) {
    edit(1);
    saveNew("Orbits");
    // A record from the list and not the window's project: the rename happens at the service, and
    // the window learns of it when it opens the project again.
    const auto renamed = listed().at(0);
    renamed->setName("Renamed");
    make<CMDEditProjectDetails>(renamed, Callback<QString>{Owner::none(), [this] { calls << "renamed"; }}, failed)
        ->execute();
    ASSERT_EQ(outcome(), "renamed");

    EXPECT_EQ(load(listed().at(0)), "opened");
    EXPECT_EQ(project().name(), "Renamed");
    edit(2);
    ProjectHandler::save(sample().projectFile(), saved, failed, cancelled);
    EXPECT_EQ(outcome(), "saved");
    // The save sends the project once more, and the name given through the service must survive
    // it, in the list and in the title.
    EXPECT_EQ(listed().at(0)->name(), "Renamed");
    EXPECT_EQ(MainWindow::title(), "Lumetras : Sample : Renamed");
}

} // namespace
} // namespace lm::test
