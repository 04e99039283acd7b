/*
 * Tests the updater from its small parts, version order, descriptor parsing and the installer
 * command, up to whole update runs. In the runs a local server answers for the descriptor and the
 * download, while child processes and the desktop are faked, so a test plays a tool's part by
 * ending its fake process with an exit code. A run goes from the check through the question and
 * the download to the tools that mount or check the file, and ends with the program's exit. The
 * updater can be reached only after a check has created its handler.
 */
#include "dialogs/dialog_fixture.h"
#include "dialogs/feedback/busy_indicator.h"
#include "foundation/globals/path.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/runtime/device.h"
#include "platform/runtime/installers.h"
#include "platform/runtime/window/application.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/updater/native_application_updater.h"
#include "shell/updater/update_handler.h"
#include "support/fake_machine.h"
#include "support/files.h"
#include "support/local_service.h"
#include "support/test_server.h"

namespace lm {
namespace {

using test::fakeDesktop;
using test::fakeProcesses;
using Updater = NativeApplicationUpdater;

QByteArray descriptor(const QString& body, const char* uri = UpdateOffer::NAMESPACE_1_1) {
    return QString("<update xmlns='%1'>%2</update>").arg(uri, body).toUtf8();
}

TEST(UpdateVersions, PartsCompareAsNumbers) {
    // Compared as text, "1.10.0" would come before "1.9.0"; as numbers, 10 is above 9. Other pairs
    // cover a part with a letter, an empty part, an empty version and a number too large for 32
    // bits.
    const std::pair<const char*, const char*> rising[] = {
        {"1.5.892", "1.5.900"}, {"1.9.0", "1.10.0"}, {"1.5.1000", "1.6.0"}, {"1.5.8a", "1.5.9"},
        {"1..2", "1.1"},        {"", "0.0.1"},       {"1.5", "99999999999"}};
    for (const auto& [older, newer] : rising) {
        EXPECT_TRUE(isNewerVersion(older, newer)) << older;
        EXPECT_FALSE(isNewerVersion(newer, older)) << older;
    }
    // A fourth part alone does not make a version newer.
    EXPECT_FALSE(isNewerVersion("1.5.892", "1.5.892.1"));
}

TEST(UpdateDescriptors, TheNamespaceDecidesTheFormat) {
    // Joins the fields into one text, so that a single comparison covers version, address and
    // mode. An entry that was not found reads "||ask".
    const auto read = [](const QByteArray& xml) {
        const auto offer = UpdateOffer::read(codec::XmlElement::parse(xml), "win");
        return QStringList{offer.version, offer.url, offer.isAutomatic ? "auto" : "ask"}.join('|');
    };
    const QString entry = "<win><version> 2 </version><url>u</url><autoUpdate>true</autoUpdate></win>";
    const QString first = "<version>3</version><urls><mac>m</mac><win>w</win></urls>";

    EXPECT_EQ(read(descriptor(entry)), "2|u|auto");
    EXPECT_EQ(read(descriptor(QString(entry).replace("true", "TRUE"))), "2|u|ask");
    EXPECT_EQ(read(descriptor(QString(entry).replace("win", "mac"))), "||ask");
    EXPECT_EQ(read(descriptor(entry, "")), "||ask");
    // Under this namespace the version comes from the root's own element and the address from
    // urls/win. The win entry behind them, with version 2 and its automatic flag, is passed over.
    EXPECT_EQ(read(descriptor(first + entry, UpdateOffer::NAMESPACE_1_0)), "3|w|ask");
    // Elements match by namespace, not by prefix: n:win and n:version are found, while the url
    // without a prefix is in no namespace and stays empty.
    EXPECT_EQ(read(QByteArray("<r xmlns:n='") + UpdateOffer::NAMESPACE_1_1 +
                   "'><n:win><n:version>4</n:version><url>u</url></n:win></r>"),
              "4||ask");
}

TEST(Installers, APathNeverBecomesPartOfACommand) {
    // Ampersand, percent sign and caret mean something to cmd.exe, so such a path has to be the
    // program itself, not text for the interpreter.
    for (const auto* path : {"C:/a&calc.exe", "C:/%PATH%.exe", "C:/my files/a^b.exe"})
        EXPECT_EQ(runtime::windowsInstallerCommand(path, "cmd.exe").program, path);
}

class Updates : public test::DialogFixture {
public:
    Updates() {
        fakeProcesses();
        runtime::device().os = "Windows 10";
        Path::setDomainServices(server.url());
        User::getInstance().legal() = Legal{.hasAcceptedTOU = true, .hasAcceptedPrivacyPolicy = true};
        server.answer("/updates/setup", {.body = Installer});
    }
    ~Updates() override { runtime::tryRemovePath(Config::TEMPORARY_DIR()); }

    // The file name climbs to parent folders with both kinds of separator, yet the tests expect
    // plain setup.bin in the folder that the program or the user chose.
    static QByteArray offerAt(const QString& base, const QString& type, bool isAutomatic) {
        return descriptor(QString("<%1><version>9.0.0</version><url>%2/updates/setup</url><fileName>../..\\setup.bin"
                                  "</fileName><autoUpdate>%3</autoUpdate></%1>")
                              .arg(type, base, isAutomatic ? "true" : "no"));
    }
    void offer(const QString& type, bool isAutomatic = true) {
        server.answer("/platforms/updates", {.body = offerAt(server.url(), type, isAutomatic)});
    }

    Updater& updater() { return UpdateHandler::instance()->updater(); }
    bool shows(const QString& message) {
        return waitUntil([&] { return test::visibleTexts(stage()).contains(message); });
    }
    bool awaitNetwork() {
        return waitUntil([] { return runtime::HttpLoader::activeCount() == 0; });
    }
    // Starts a quiet check and agrees to the offer. The file probe and the error listener are set
    // before the wait for the question, so they are in place when the download begins. The probe
    // reports any system file as present, whatever the machine has.
    void accept() {
        UpdateHandler::check(true);
        updater().hasSystemFile = [](const QString&) { return true; };
        updater().on(Updater::ON_UPDATER_ERROR, Owner::none(), [this](const UpdaterError& e) { errorCode = e.code; });
        ASSERT_TRUE(shows(Message::UPDATE_AVAILABLE()));
        clickButton(Word::YES());
    }
    /// Null when none is started.
    Ref<test::FakeProcess> nextProcess() {
        if (!waitUntil([] { return !fakeProcesses().empty(); }))
            return nullptr;
        // Takes the first process and empties the list, so that the next call waits for a later
        // one and expectFailure() can demand an empty list.
        return std::exchange(fakeProcesses(), {}).front();
    }
    /// Answers the disk-image tool in two chunks.
    void mount(const QString& folder) {
        const auto tool = nextProcess();
        ASSERT_EQ(tool->command.arguments, QStringList({"attach", "-plist", updater().downloadedFile()}));
        // The first chunk ends inside the key "mount-point", so the output makes sense only once
        // it is joined. It names /a first and the given folder second; the Mac test expects the
        // second to be used.
        tool->dispatch(runtime::Process::OUTPUT, "<plist><dict><array><dict><key>mount-point</key><string>/a</string>"
                                                 "</dict><dict><key>mount-");
        tool->dispatch(runtime::Process::OUTPUT,
                       "point</key><string>" + folder.toUtf8() +
                           "</string></dict><dict><key>x</key><true/></dict></array></dict></plist>");
        tool->endWithExit(0);
    }
    bool hasEnded() {
        advance(1s);
        return runtime::Application::exitCode().has_value();
    }
    // What a failed run must leave: a message, a running program, and no busy indicator, new
    // process or opened file. Closing the message lets the same test go on with another attempt.
    void expectFailure() {
        ASSERT_TRUE(shows(Message::UPDATE_ERROR()));
        EXPECT_FALSE(hasEnded());
        EXPECT_FALSE(BusyIndicator::isOpen());
        EXPECT_TRUE(fakeProcesses().empty() && fakeDesktop().openedFiles.isEmpty());
        Modal::current()->close();
    }

    static inline const QByteArray Installer = QByteArray(300000, 'x');
    test::TestServer server;
    unsigned errorCode = 0;
};

TEST_F(Updates, NothingIsCheckedWhereTheGateIsShut) {
    const std::function<void(bool)> gates[] = {
        [](bool shut) { runtime::device().os = shut ? "Linux 6.1" : "Windows 10"; },
        [](bool shut) { Config::setSimulateMobile(shut); },
        [](bool shut) { Config::developer().checkForUpdates = !shut; },
        [](bool shut) { User::getInstance().legal()->hasAcceptedTOU = !shut; },
    };
    // One condition is shut at a time and opened again. The check after the loop succeeds, which
    // shows that the shut gate was what stopped the earlier ones.
    for (const auto& gate : gates) {
        gate(true);
        UpdateHandler::check();
        EXPECT_FALSE(UpdateHandler::instance());
        gate(false);
    }
    UpdateHandler::check();
    EXPECT_TRUE(UpdateHandler::instance());
}

TEST_F(Updates, OnlyAnInteractiveCheckSpeaksWhenThereIsNothingToInstall) {
    const std::pair<test::TestServer::Answer, QString> cases[] = {
        {{.body = descriptor("<win><version>9</version></win>")}, Message::NO_UPDATE_AVAILABLE()},
        {{.body = "<html"}, Message::SERVICE_CONNECTION_FAILED()},
        {{.status = 500}, Message::SERVICE_CONNECTION_FAILED()},
    };
    for (const auto& [answer, message] : cases) {
        server.answer("/platforms/updates", answer);
        // The quiet check follows at once and takes the place of the interactive one, so not even
        // the first one's message may appear.
        UpdateHandler::check();
        UpdateHandler::check(true);
        ASSERT_TRUE(awaitNetwork());
        EXPECT_FALSE(Modal::current());

        UpdateHandler::check();
        ASSERT_TRUE(shows(message));
        Modal::current()->close();
    }
    Path::setDomainServices({});
    UpdateHandler::check(true);
    EXPECT_FALSE(Modal::current());
}

TEST_F(Updates, OnWindowsASignedInstallerIsStartedAndTheProgramEnds) {
    test::LocalService service;
    Path::setDomainServices(service.url());
    UpdateHandler::check();
    ASSERT_TRUE(shows(Message::NO_UPDATE_AVAILABLE()));
    Modal::current()->close();

    service.publish("updates/descriptor.xml", offerAt("{service}", "win", true));
    service.publish("updates/setup", Installer);
    accept();
    const auto check = nextProcess();
    const QString file = Config::TEMPORARY_DIR() + "/setup.bin";
    EXPECT_EQ(runtime::readFile(file), Installer);
    EXPECT_TRUE(BusyIndicator::isOpen());
    // The path travels as base64, so its characters cannot be read as part of the command.
    EXPECT_TRUE(check->command.arguments.last().contains(file.toUtf8().toBase64()));
    check->endWithExit(0);

    const auto installer = nextProcess();
    EXPECT_EQ(installer->command.arguments, QStringList({"/c", file}));
    installer->endWithExit(0);
    EXPECT_TRUE(hasEnded());
}

TEST_F(Updates, AnInstallerThatFailsItsCheckIsNeverStarted) {
    offer("win", false);
    for (const bool hasTool : {true, false}) {
        fakeDesktop().choices = {storagePath(hasTool ? "a.exe" : "b.exe")};
        accept();
        const auto check = nextProcess();
        // Exit code 1 is a tool that rejects the file, the failure a tool that could not run. Both
        // must keep the installer from starting, with the same error.
        hasTool ? check->endWithExit(1) : check->endWithFailure("missing");
        expectFailure();
        EXPECT_EQ(std::exchange(errorCode, 0), UpdaterErrorCodes::ERROR_9009);
    }
}

TEST_F(Updates, OnMacThePackageInTheDiskImageIsOpened) {
    runtime::device().os = "Mac OS 13.2";
    test::LocalService service;
    Path::setDomainServices(service.url());
    service.publish("updates/descriptor.xml", offerAt("{service}", "mac", true));
    service.publish("updates/setup", Installer);
    const QString volume = storagePath("volume");
    // The upper-case ending does not count as a package, so this file alone leads to ERROR_9007
    // once the image is mounted.
    runtime::writeFile(volume + "/a.PKG", "");
    accept();
    const auto tool = nextProcess();
    EXPECT_EQ(runtime::readFile(updater().downloadedFile()), Installer);
    tool->endWithExit(1);
    expectFailure();
    EXPECT_EQ(errorCode, UpdaterErrorCodes::ERROR_9008);

    // Tries again with the file that is already there; a failed step needs no new download.
    updater().installUpdate();
    mount(volume);
    expectFailure();
    EXPECT_EQ(errorCode, UpdaterErrorCodes::ERROR_9007);

    runtime::writeFile(volume + "/b.pkg", "");
    updater().installUpdate();
    mount(volume);
    const auto check = nextProcess();
    EXPECT_EQ(check->command.arguments.last(), volume + "/b.pkg");
    check->endWithExit(0);
    EXPECT_EQ(fakeDesktop().openedFiles, QStringList{volume + "/b.pkg"});
    EXPECT_TRUE(hasEnded());
}

TEST_F(Updates, TheUserMayDeclineCancelOrChooseWhereToSave) {
    runtime::device().os = "Mac OS 13.2";
    offer("mac", false);
    UpdateHandler::check();
    ASSERT_TRUE(shows(Message::UPDATE_AVAILABLE()));
    clickButton(Word::NO());
    EXPECT_TRUE(fakeDesktop().dialogs.empty());

    // No choice is prepared, so the save dialog counts as cancelled, which is neither an error nor
    // an end of the program.
    accept();
    EXPECT_FALSE(hasEnded());
    EXPECT_FALSE(BusyIndicator::isOpen() || Modal::current());
    EXPECT_TRUE(fakeDesktop().dialogs.back().path.endsWith("Desktop/setup.bin"));

    runtime::writeFile(storagePath("old.dmg"), "old");
    fakeDesktop().choices = {storagePath("old.dmg")};
    fakeDesktop().answers = {true};
    updater().downloadUpdate();
    mount("/Volumes/Lumetras");
    EXPECT_EQ(runtime::readFile(storagePath("old.dmg")), Installer);
    // When the user chose where to save, the image is mounted but no package is opened, and the
    // program still ends.
    EXPECT_TRUE(fakeDesktop().openedFiles.isEmpty());
    EXPECT_TRUE(hasEnded());
}

TEST_F(Updates, ABrokenOrReplacedDownloadLeavesNoFileAndStartsNothing) {
    using Delivery = test::TestServer::Delivery;
    const QString file = storagePath("setup.exe");
    offer("win", false);
    for (const auto& answer :
         {test::TestServer::Answer{.body = Installer, .delivery = Delivery::Cuts}, {.status = 404}}) {
        server.answer("/updates/setup", answer);
        fakeDesktop().choices = {file};
        accept();
        expectFailure();
        EXPECT_FALSE(runtime::exists(file));
    }

    // The stalled answer holds the updater in DOWNLOADING, so that the new check replaces it in
    // mid-download. Once released, the old answer must not leave a file, start a process or end
    // the program.
    server.answer("/updates/setup", {.body = Installer, .delivery = Delivery::Stalls});
    fakeDesktop().choices = {file};
    accept();
    ASSERT_TRUE(waitUntil([&] { return updater().currentState() == Updater::DOWNLOADING; }));
    UpdateHandler::check();
    server.release();
    ASSERT_TRUE(awaitNetwork());
    EXPECT_FALSE(hasEnded());
    EXPECT_FALSE(runtime::exists(file) || BusyIndicator::isOpen() || !fakeProcesses().empty());
}

} // namespace
} // namespace lm
