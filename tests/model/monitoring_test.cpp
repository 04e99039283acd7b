#include "foundation/globals/session.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "model/model_harness.h"
#include "model/monitoring/activity_monitor.h"
#include "model/monitoring/network_monitor.h"
#include "model/monitoring/piwik_tracker.h"
#include "model/monitoring/tracking.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/core/frames.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/http_loader.h"
#include "platform/runtime/settings.h"
#include "services/lang/language.h"
#include "services/lang/message.h"
#include "support/test_server.h"

namespace lm {
namespace {

using testing::ElementsAre;

struct Monitors : test::ModelHarness {
    void start(const QString& serviceAddress) {
        Path::setDomainServices(serviceAddress);
        Config::init();
        for (const auto& type : {NetworkEvent::ONLINE, NetworkEvent::OFFLINE})
            NetworkMonitor::getInstance().on(type, Owner::none(),
                                             [this](Event& event) { asked << event.type().text(); });
        NetworkMonitor::setShowNetworkMessages(true);
        NetworkMonitor::start();
        ASSERT_TRUE(waitUntil(NetworkMonitor::checked));
    }

    test::TestServer server;
};

TEST_F(Monitors, LosingTheServiceShowsOneToastUntilItIsBack) {
    start(server.url());
    Path::setDomainServices("http://127.0.0.1:1");
    server.answer("/ping.php", {});
    advance(4s);
    ASSERT_TRUE(waitUntil(NetworkMonitor::available));
    EXPECT_TRUE(NetworkMonitor::checkOrInformAboutConnection());
    EXPECT_THAT(std::exchange(asked, {}), ElementsAre("toast " + Message::NO_NETWORK_CONNECTIVITY(), "cancel legacy",
                                                      "network-offline", "remove toast 7", "network-online"));

    Config::setRunningSessionOffline(true);
    EXPECT_FALSE(NetworkMonitor::checkOrInformAboutConnection());
    EXPECT_THAT(asked, ElementsAre("alert " + Message::YOU_NEED_INTERNET()));
}

TEST_F(Monitors, WithoutAnAddressTheProgramIsQuietlyOffline) {
    start("");
    LumetrasNetworkMonitor::start();
    trackAction("open");
    trackError("A.b()", "failed");
    EXPECT_EQ(runtime::HttpLoader::activeCount(), 0);
    advance(1min);
    EXPECT_THAT(asked, ElementsAre("network-offline"));
}

TEST_F(Monitors, ASingleModuleBuildShowsNoToastAndNeverAsksForALogin) {
    buildInModule();
    start(server.url());
    NetworkMonitor::stop();
    ActivityMonitor::start();
    frames().setRate(0.01);
    advance(2h);
    EXPECT_THAT(asked, ElementsAre("network-offline"));
}

TEST_F(Monitors, AnHourWithoutTheMouseAsksForTheLoginOnce) {
    Config::init();
    ActivityMonitor::start();
    frames().setRate(0.01);
    advance(59min);
    mouseMove({10, 10});
    advance(59min);
    press(Key::Escape);
    EXPECT_THAT(asked, ElementsAre());
    advance(1min);
    EXPECT_THAT(asked, ElementsAre("authenticate"));
    advance(3h);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(Monitors, TheSiteCountsAsAvailableOnlyWhileItIsWatched) {
    runtime::settings().siteUrl = server.url();
    server.answer("/ping.php", {});
    LumetrasNetworkMonitor::start();
    ASSERT_TRUE(waitUntil(LumetrasNetworkMonitor::available));
    LumetrasNetworkMonitor::stop();
    EXPECT_FALSE(LumetrasNetworkMonitor::available());
}

TEST_F(Monitors, WithoutANetworkCardTheDeviceIsKnownByItsInstallation) {
    runtime::device().networkHardware = QStringList();
    EXPECT_EQ(NetworkMonitor::hardwareAddress(), Config::UNIQUE_INSTALL_ID());
}

struct Tracking : Monitors {
    Tracking() {
        runtime::settings().analyticsUrl = server.url();
        Path::setDomainServices(server.url());
        session().serviceReachable = true;
    }

    QMap<QString, QString> nextRequest() {
        EXPECT_TRUE(waitUntil([&] { return server.requests().size() > seen; }));
        const auto request = server.requests().at(seen++);
        EXPECT_EQ(request.path, "/piwik.php");
        return request.fields;
    }

    std::size_t seen = 0;
};

TEST_F(Tracking, EventsAndViewsAreNamedAfterTheScreen) {
    Config::init();
    trackAction("change-language", "settings");
    const auto first = nextRequest();
    EXPECT_TRUE(first["url"].endsWith("/Event/Action/Lumetras/Settings/Change-Language"));
    EXPECT_EQ(first["new_visit"], "1");
    EXPECT_EQ(first["idsite"], "3");
    EXPECT_EQ(first["_id"].size(), 16);

    ScreenData::actualScreen = ScreenData::APPS();
    trackClick("menubar/click-logout");
    const auto second = nextRequest();
    EXPECT_EQ(second["action_name"], "Event Click / Menubar/Click-Logout");
    EXPECT_EQ(second["_idvc"], "2");
    EXPECT_FALSE(second.contains("new_visit") || second.contains("_cvar"));

    trackView("apps");
    EXPECT_TRUE(nextRequest()["url"].endsWith("/Screen/Apps/show"));

    restart();
    runtime::settings().analyticsUrl = server.url();
    session().serviceReachable = true;
    trackView();
    EXPECT_EQ(nextRequest()["_id"], first["_id"]);
}

TEST_F(Tracking, APageVariableWaitsForTheNextRequestAndVisitVariablesStay) {
    Config::init();
    Language::load();
    User::setUserProfile(
        json(R"({"user_id":4,"hash":"0123456789abcdefghijklmnop","roles":[{"display_name":"Teacher"}]})"))
        .setLanguageByAbbreviation("en");
    User::setInstitutionData(json(R"({"company_name":"The \"Best\" School"})"));
    ScreenData::actualScreen = ScreenData::APPLICATION();
    const auto module = moduleCatalog().running = make<ModuleInfo>();
    module->name = "Optics";
    module->version = "2.1";

    session().serviceReachable = false;
    trackView("lens");
    session().serviceReachable = true;
    trackClick("sort");
    const auto first = nextRequest();
    trackClick("sort");
    const auto second = nextRequest();
    trackView("lens");

    EXPECT_EQ(first["cvar"], R"({"1":["Optics Version", "2.1"]})");
    EXPECT_FALSE(second.contains("cvar"));
    EXPECT_EQ(second["uid"], "abcdefghijkl");
    EXPECT_EQ(second["_cvar"],
              R"({"1":["Institution", "The \"Best\" School"],"2":["User Type", "Teacher"],"3":["Language", "English"],)"
              R"("4":["Lumetras Platform", "Desktop"],"5":["Lumetras Version", "1.5.892"]})");
    EXPECT_EQ(nextRequest()["action_name"], "View Module / Optics : Lens");
}

TEST_F(Tracking, AnAnswerLongerThanTheTrackerTakesEndsItsRequest) {
    // The first half is already too long; then the answer stalls, and would hold its request for ever.
    server.answer("/piwik.php", {.body = QByteArray(2 * PiwikTracker::LargestAnswer + 2, 'x'),
                                 .delivery = test::TestServer::Delivery::Stalls});
    Config::init();
    trackView("table");
    nextRequest();
    EXPECT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }, 20s));
}

TEST_F(Tracking, ASingleModuleBuildSendsNoStatistics) {
    buildInModule();
    Config::init();
    trackView("table");
    trackAction("open");
    EXPECT_EQ(runtime::HttpLoader::activeCount(), 0);
}

TEST_F(Tracking, ALoggedErrorIsReportedAndWrittenOnceInThreeSeconds) {
    Config::init();
    Log::error("A", "text");
    advance(2999ms);
    Log::warning("A", "text");
    advance(1ms);
    Log::error("A", "text");
    Log::error("B", "text");

    EXPECT_THAT(asked, ElementsAre("report A", "report A", "report B"));
    EXPECT_EQ(runtime::readFile(storagePath("log/log.txt")).count("[ERROR"), 3);
}

} // namespace
} // namespace lm
