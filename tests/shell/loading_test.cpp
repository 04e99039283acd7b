#include "dialogs/feedback/busy_indicator.h"
#include "foundation/globals/session.h"
#include "model/config/config.h"
#include "model/records/project_file.h"
#include "model/records/user.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/invocation.h"
#include "shell/hosting_harness.h"
#include "shell/lumetra.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_commands.h"
#include "shell/modules/module_templates.h"
#include "support/files.h"
#include "support/test_server.h"

namespace lm::test {
namespace {

using namespace testing;

class Loading : public HostingHarness {
public:
    /// As the service describes the sample library, with some members changed.
    Value record(std::initializer_list<std::pair<QString, Value>> changes = {}) const {
        const Value record = Value::map({{"name_identifier", "org.example.sample"},
                                         {"id", 7},
                                         {"name", "Sample"},
                                         {"class_name", "sample.Main"},
                                         {"creates_projects", 1},
                                         {"version", "2.0"},
                                         {"hash", hash}});
        for (const auto& [name, value] : changes)
            record.set(name, value);
        return record;
    }

    void list(std::vector<Value> records) {
        AppsHandler::initWithModulesInfos(
            Value::map({{"modules", Value::list(records)}, {"url", server.url("/bin/")}}));
    }

    /// Opens the first listed module and leaves it again. Answers its version, or the alert that came instead.
    QString visit() {
        openModule(AppsHandler::modules().front());
        if (const QString alert = dialogText(); !alert.isEmpty()) {
            answer("OK");
            return alert;
        }
        const QString version = module().version();
        EXPECT_THAT(colorAt({640, 360}), IsColor(0x00C000));
        goBack();
        return version;
    }

    void serve(const QByteArray& body) { server.answer("/bin/" + hash, {.body = body}); }
    QStringList storedFiles() const { return namesIn(storagePath("modules")); }

    TestServer server;
    const QByteArray library = sampleLibrary();
    const QString hash = codec::sha256(library).toHex();
    const QString storedFile = storagePath("modules/Sample-2.0.lib");
    const QString refusal = "The module could not be opened. OK";
};

TEST_F(Loading, DownloadsOnceAndAgainOnlyWhenTheStoredFileIsDamaged) {
    session().apiToken = "token";
    Config::developer().measureDownloadTime = true;
    serve(library);
    list({record()});
    EXPECT_EQ(visit(), "2.0");
    EXPECT_EQ(visit(), "2.0");
    ASSERT_THAT(server.requests(), SizeIs(1));
    const auto request = server.requests().front();
    EXPECT_EQ(request.method + ' ' + request.target,
              "GET /bin/" + hash + "?module=org.example.sample&version=2.0&sessionId=");
    EXPECT_EQ(request.header("Api-Token"), "token");
    EXPECT_THAT(runtime::readFile(storagePath("timing.txt")).toStdString(),
                MatchesRegex("Sample \\(v2.0\\): [0-9.]+ seconds\n"));

    runtime::writeFile(storedFile, library.left(5000));
    EXPECT_EQ(visit(), "2.0");
    EXPECT_TRUE(runtime::readFile(storedFile) == library);
}

TEST_F(Loading, LeftWhileItsCodeDownloadsTheModuleTakesTheBusyOverlayAlong) {
    server.answer("/bin/" + hash, {.body = library, .delivery = TestServer::Delivery::Stalls});
    list({record()});
    make<CMDOpenModule>(AppsHandler::modules().front())->execute();
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
    ASSERT_TRUE(BusyIndicator::isOpen());
    goBack();
    EXPECT_EQ(shown(), "apps");
    // It fades for 0.4 s once the screen has changed.
    EXPECT_TRUE(advanceUntil([] { return !BusyIndicator::isOpen(); }, 1s))
        << "the overlay would take every touch for good";
    server.release();
    settle();
    EXPECT_EQ(shown(), "apps");
    EXPECT_THAT(storedFiles(), IsEmpty());
}

TEST_F(Loading, WhatIsNotTheListedCodeIsNeitherStoredNorRun) {
    list({record()});
    EXPECT_EQ(visit(), refusal) << "not found";
    serve(library + "still a library");
    EXPECT_EQ(visit(), refusal) << "wrong hash";

    const QString textHash = codec::sha256("text").toHex();
    server.answer("/bin/" + textHash, {.body = "text"});
    list({record({{"hash", textHash}})});
    EXPECT_EQ(visit(), refusal) << "no code";

    server.answer("/bin/", {.body = library});
    list({record({{"hash", ""}})});
    EXPECT_EQ(visit(), refusal) << "no hash";
    EXPECT_THAT(storedFiles(), IsEmpty());
    EXPECT_EQ(shown(), "apps");
}

TEST_F(Loading, NamesThatLeaveTheFolderAreRefusedBeforeAnyDownload) {
    serve(library);
    for (const char* field : {"name", "version", "name_identifier"}) {
        list({record({{field, "x/../../escape"}})});
        EXPECT_EQ(visit(), refusal) << field;
    }
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Loading, AMissingClassLeavesAnEmptyPageWithAWayBack) {
    serve(library);
    list({record({{"class_name", "sample.Other"}})});
    EXPECT_THAT(visit().toStdString(), HasSubstr("class not not found"));
    EXPECT_EQ(shown(), "application");
    click(bar().btnBack());
    EXPECT_EQ(shown(), "apps");
}

TEST_F(Loading, ADevelopersOwnCodeRunsWithoutReplacingTheRelease) {
    runtime::writeFile(storedFile, "the release");
    runtime::folders().installation = storagePath("installed");
    Config::developer().useLocalModules = true;
    list({record()});
    EXPECT_EQ(visit(), refusal);
    runtime::writeFile(storagePath("installed/modules/org.example.sample.lib"), library + "changed");
    EXPECT_EQ(visit(), "2.0");
    EXPECT_EQ(runtime::readFile(storedFile), "the release");
}

TEST_F(Loading, TheListIsSortedAndHidesModulesInDevelopment) {
    const std::vector records{record({{"name", "a"}, {"extension", "lpl"}, {"id", 3}}), record({{"name", "B"}}),
                              record({{"name", "A"}, {"status", "dev"}})};
    const auto names = [] {
        QString all;
        for (const auto& module : AppsHandler::modules())
            all += module->name;
        return all;
    };
    list(records);
    EXPECT_EQ(names(), "Ba");
    EXPECT_EQ(AppsHandler::PLAYER_ID(), 3);
    EXPECT_TRUE(AppsHandler::getModuleByFileID(7)->createsProjects);
    Config::developer().isDeveloperModus = true;
    list(records);
    EXPECT_EQ(names(), "ABa");
    list({});
    EXPECT_EQ(AppsHandler::PLAYER_ID(), -1);
}

TEST_F(Loading, OfflineEachModuleRunsInItsNewestStoredVersion) {
    EXPECT_FALSE(LocalModules::isAvailable());
    const Value records =
        Value::list({record({{"name", "X-Ray"}, {"hash", "that of 2.0"}}), record({{"name", "Never opened"}})});
    runtime::writeFile(storagePath("modules/modules.json"),
                       codec::jsonText(Value::map({{"modules", records}})).toUtf8());
    runtime::writeFile(storagePath("modules/X-Ray-1.10.0.lib"), library);
    for (const char* other : {"X-Ray-1.9.9.lib", "Unlisted-3.0.lib", "odd.lib"})
        runtime::writeFile(storagePath("modules/") + '/' + other, "other");

    AppsHandler::init(LocalModules::getLocalModules());
    EXPECT_THAT(AppsHandler::modules(), ElementsAre(Pointee(Field(&ModuleInfo::version, "1.10.0"))));
    EXPECT_EQ(visit(), "2.0");
}

TEST_F(Loading, TemplatesAreThoseOfTheUsersLanguage) {
    const QString folder = storagePath("templates/pt-br/org.example.sample");
    runtime::writeFile(folder + "/_templates.xml", R"(<list>
        <template><file>a.smp</file><title>Primeiro</title></template>
        <template><file>../../../secret</file><title>Fora</title></template></list>)");
    list({record()});
    settle();
    const ModuleInfo& sample = *AppsHandler::modules().front();
    EXPECT_FALSE(sample.hasTemplates());
    User::getInstance().setLanguageByAbbreviation("pt-br");
    EXPECT_TRUE(sample.hasTemplates());
    EXPECT_THAT(ModuleTemplates::getModuleTemplates(sample),
                ElementsAre(Pointee(Field(&TemplateFile::file, folder + "/a.smp"))));
}

TEST_F(Loading, AFileFromTheSystemWaitsUntilThePagesAcceptIt) {
    shellHooks().openProjectFile = [](const QString& path) { *journal << path; };
    const QString file = storagePath("version.txt");
    const auto invoke = [this](const QStringList& arguments) {
        runtime::invoke(arguments);
        advanceFrames();
    };
    invoke({file});
    invoke({storagePath("missing")});
    EXPECT_EQ(ApplicationInvokation::CLICKED_FILE(), file);
    EXPECT_THAT(heard(), IsEmpty());
    nativeStage().dispatch(LumetrasEvent::CAN_BE_INVOKED_BY_EXTERNAL_FILES);
    invoke({});
    EXPECT_THAT(heard(), ElementsAre(file));
}

} // namespace
} // namespace lm::test
