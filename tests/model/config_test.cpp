#include "model/config/config.h"

#include "foundation/designpatterns/unique_id.h"
#include "foundation/util/table_log.h"
#include "model/model_harness.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/codec/digests.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/shared_object.h"

namespace lm {
namespace {

using runtime::readFile;
using runtime::writeFile;
using Configuration = test::ModelHarness;

bool isOwnerOnly(const QString& path) {
    return QFile::exists(path) && !(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

runtime::SharedObject rawStore() {
    return runtime::SharedObject("lumetra_config");
}

TEST_F(Configuration, WithoutABuiltInModuleItIsThePlatformEdition) {
    Config::init();
    EXPECT_TRUE(Config::IS_DESKTOP_ONLINE_VERSION());
    EXPECT_EQ(Config::FIRST_SCREEN(), ScreenData::LOGIN());
    EXPECT_TRUE(Config::installationTable().toString().contains("Modus   | ONLINE"));
    EXPECT_FALSE(Config::IS_DEVELOPER_MODUS());
    EXPECT_TRUE(Config::CHECK_FOR_UPDATES());

    Config::setSimulateMobile(true);
    EXPECT_TRUE(Config::IS_MOBILE_ONLINE_VERSION());
    EXPECT_FALSE(Config::IS_DESKTOP_ONLINE_VERSION());
}

TEST_F(Configuration, ABuiltInModuleStartsOnItsOwnFirstScreenOrTheApplicationScreen) {
    buildInModule();
    Config::init();
    EXPECT_TRUE(Config::IS_STANDALONE_APP());
    EXPECT_FALSE(Config::IS_ONLINE_VERSION() || Config::IS_DESKTOP_ONLINE_OR_OFFLINE_VERSION());
    EXPECT_EQ(Config::FIRST_SCREEN(), ScreenData::APPLICATION());

    restart();
    buildInModule()->screenDatas = {make<ScreenData>("intro")};
    Config::init();
    EXPECT_EQ(Config::FIRST_SCREEN()->id(), "intro");
}

TEST_F(Configuration, AddressesAndTheApiFollowWhatIsSet) {
    Path::setDomainServices("https://host");
    EXPECT_EQ(Path::API_V2("files"), "https://host/api/v2/files");
    EXPECT_EQ(Path::API_V2("/files"), "https://host/api/v2/files");
    for (const auto& [version, isNew] :
         {std::pair{"2", true}, {"1.0", true}, {"0.9", false}, {"", false}, {"x", false}}) {
        Config::setApiVersion(version);
        EXPECT_EQ(Config::USES_NEW_API(), isNew) << version;
    }
}

TEST_F(Configuration, TheFirstInitDeletesTheRecordedTemporaryFolder) {
    writeFile(storagePath("update/installer"), "x");
    Config::setTemporaryDir(storagePath("update"));
    Config::init();
    EXPECT_FALSE(QFile::exists(storagePath("update")));
    EXPECT_EQ(Config::TEMPORARY_DIR(), "");

    Config::setTemporaryDir(storagePath("update"));
    Config::init();
    EXPECT_EQ(Config::TEMPORARY_DIR(), storagePath("update"));
}

TEST_F(Configuration, SettingsAndTheInstallationIdSurviveARestartAndThePasswordIsNotReadable) {
    Config::init();
    const QString id = Config::UNIQUE_INSTALL_ID();
    EXPECT_THAT(id.toStdString(), testing::MatchesRegex("[0-9a-f]{40}"));
    EXPECT_TRUE(Config::HANDLE_TOUCH_EVENTS());
    Config::setHandleTouchEvents(false);
    Config::setAutoLogin(true);
    Config::setLogin("joão@example.org");
    Config::setPassword("correct horse");
    Config::setLatestOrganization("Школа №1 🏫");
    Config::setLatestModules(codec::XmlElement::parse("<modules><module name='Química ⚗'/></modules>"));
    Config::saveById("screenReader", Value::map({{"isEnabled", true}}));

    restart();
    Config::init();

    EXPECT_TRUE(UNIQUE_ID::create().startsWith(id));
    EXPECT_FALSE(Config::HANDLE_TOUCH_EVENTS());
    EXPECT_TRUE(Config::AUTO_LOGIN());
    EXPECT_EQ(Config::LOGIN(), "joão@example.org");
    EXPECT_EQ(Config::PASSWORD(), "correct horse");
    EXPECT_EQ(Config::LATEST_ORGANIZATION(), "Школа №1 🏫");
    EXPECT_EQ(Config::LATEST_MODULES().child("module").attribute("name"), "Química ⚗");
    EXPECT_TRUE(Config::getById("screenReader")["isEnabled"].toBool());

    const QByteArray file = readFile(rawStore().path());
    for (const QByteArray secret : {"correct horse", "password", "example.org"})
        EXPECT_FALSE(file.contains(secret) || file.contains(secret.toHex())) << secret.toStdString();
    EXPECT_TRUE(isOwnerOnly(rawStore().path()));
    EXPECT_TRUE(isOwnerOnly(storagePath("settings/store.key")));

    Config::resetAutoLogin();
    EXPECT_EQ(Config::PASSWORD(), "");
    EXPECT_FALSE(Config::AUTO_LOGIN());
}

TEST_F(Configuration, TheStoredFormIsPlainRc4UnderTheKeyOfTheSettings) {
    runtime::settings().storeKey = "Key";
    Config::setLogin("Plaintext");
    const QString name = codec::rc4("Key", "login").toHex();
    EXPECT_EQ(rawStore().get(name).toString(), "bbf316e8d940af0ad3");

    for (const auto& [stored, read] : {std::pair{"BBF316E8D940AF0AD3", "Plaintext"}, {"bbf", ""}, {"zz", ""}}) {
        auto store = rawStore();
        store.set(name, stored);
        store.flush();
        EXPECT_EQ(Config::LOGIN(), read);
    }
}

TEST_F(Configuration, APlainPropertyWinsUntilTheKeyIsSavedAgain) {
    Config::saveById("autoLogin", "keyed");
    Config::setAutoLogin(true);
    EXPECT_EQ(Config::getById("autoLogin"), Value(true));
    Config::saveById("autoLogin", "again");
    EXPECT_EQ(Config::getById("autoLogin"), Value("again"));
}

TEST_F(Configuration, ARecordOfAClassThatIsNotRegisteredYetKeepsItsAliasWhenTheStoreIsRewritten) {
    const Value memento = Value::map({{"size", 3}});
    memento.asMap()->alias = "DrawingsToolbarMemento";
    Config::saveById("_toolbar-memento", memento);
    Config::init();
    EXPECT_TRUE(readFile(rawStore().path()).contains("DrawingsToolbarMemento"));
}

TEST_F(Configuration, WindowBoundsComeFromTheFileThenTheStoreThenTheScreen) {
    runtime::device().screenResolution = {800, 1081};
    Config::restoreWindowPosition();
    EXPECT_EQ(window().bounds(), QRect(0, 190, 800, 700));

    window().setBounds({10, 20, 640, 480});
    Config::saveWindowPosition();
    restart();
    writeFile(storagePath("screen"), R"({"x":1,"y":2,"width":300,"height":400})");
    Config::restoreWindowPosition();
    EXPECT_EQ(window().bounds(), QRect(1, 2, 300, 400));

    for (const char* damaged : {"", "[]", "{}", R"({"x":2e9,"y":0,"width":2e9,"height":1})"}) {
        writeFile(storagePath("screen"), damaged);
        Config::restoreWindowPosition();
        EXPECT_EQ(window().bounds(), QRect(10, 20, 640, 480)) << damaged;
    }
}

using DeveloperFile = test::ModelHarness;

TEST_F(DeveloperFile, OneOnTheDesktopSetsServerAndSwitchesAndIsCopiedToStorage) {
    writeFile(Config::DEV_DESKTOP_CONFIG_PATH(), R"(<any><mine/>
        <services><server name="A" apiVersion="1.0" isDefault="true">http://a</server>
                  <old><server name="B" isDefault="true">http://b</server></old></services>
        <refreshModules>true</refreshModules><simulateSingleApp>TRUE</simulateSingleApp>
        <workingModule active="true">Optics</workingModule></any>)");
    for (const char* path : {"modules/a.lib", "resources/a", "help/a"})
        writeFile(storagePath(path), "x");

    Config::init();

    EXPECT_TRUE(Config::IS_DEVELOPER_MODUS() && Config::ACTIVE_WORKING_MODULE());
    EXPECT_FALSE(Config::CHECK_FOR_UPDATES() || Config::USE_SUGGESTED_SERVICES() || Config::SIMULATE_SINGLE_APP());
    EXPECT_EQ(Path::DOMAIN_SERVICES(), "http://b");
    EXPECT_FALSE(Config::USES_NEW_API());
    EXPECT_EQ(Config::DEV_SERVICES().at(0).label, "A: http://a");
    EXPECT_FALSE(QFile::exists(storagePath("modules")) || QFile::exists(storagePath("resources")));
    EXPECT_TRUE(QFile::exists(storagePath("help")));
    const auto copy = codec::XmlElement::parse(readFile(Config::DEV_APP_CONFIG_PATH()));
    EXPECT_TRUE(copy.child("mine"));
    EXPECT_EQ(copy.select("login/server").size(), 2u);
}

TEST_F(DeveloperFile, AnOldOneIsUpgradedOnceIntoBothPlacesOwnerOnly) {
    writeFile(Config::DEV_APP_CONFIG_PATH(), "<c><services><server name='A'>http://a</server></services></c>");
    for (int run = 0; run < 2; ++run) {
        restart();
        Config::init();
        ASSERT_EQ(Config::DEV_SERVICES().size(), 4u);
        EXPECT_EQ(Config::DEV_SERVICES()[0].label, "A (OLD): http://a");
    }
    EXPECT_EQ(readFile(Config::DEV_APP_CONFIG_PATH()), readFile(Config::DEV_DESKTOP_CONFIG_PATH()));
    EXPECT_TRUE(isOwnerOnly(Config::DEV_APP_CONFIG_PATH()) && isOwnerOnly(Config::DEV_DESKTOP_CONFIG_PATH()));
}

TEST_F(DeveloperFile, AFailedWriteIsLoggedAndTheStorageCopyStays) {
    writeFile(Config::DEV_APP_CONFIG_PATH(), "<c><mine/></c>");
    runtime::makeDirectory(Config::DEV_DESKTOP_CONFIG_PATH());
    Config::init();
    EXPECT_TRUE(readFile(Config::DEV_APP_CONFIG_PATH()).contains("<mine"));
    EXPECT_TRUE(readFile(storagePath("log/log.txt")).contains("lumetras-config.xml"));
}

TEST_F(DeveloperFile, AMalformedOneIsLeftAlone) {
    writeFile(Config::DEV_APP_CONFIG_PATH(), "<c>");
    Config::init();
    Config::storeDevCredentials("a", "b");
    EXPECT_FALSE(Config::IS_DEVELOPER_MODUS());
    EXPECT_EQ(readFile(Config::DEV_APP_CONFIG_PATH()), "<c>");
}

TEST_F(DeveloperFile, CredentialsAreKeptAsDigestsForEachApiVersion) {
    writeFile(Config::DEV_APP_CONFIG_PATH(),
              "<c><login><credentials apiVersion='0' login='old' password='typed'/></login></c>");
    Config::init();
    User::getInstance().storeLoginInfos("me", "mine");
    EXPECT_EQ(Config::getDevCredentials().password, codec::md5Text("mine"));

    Config::storeDevCredentials("new", "first");
    Config::storeDevCredentials("new", "second");
    restart();
    Config::init();

    EXPECT_EQ(Config::DEVELOPER_SETTINGS().select("login/credentials").size(), 2u);
    EXPECT_EQ(Config::getDevCredentials().password, codec::md5Text("second"));
    EXPECT_TRUE(Config::getDevCredentials().isEncrypted);
    Config::setApiVersion("0");
    EXPECT_EQ(Config::getDevCredentials().password, "typed");
    EXPECT_FALSE(Config::getDevCredentials().isEncrypted);
}

} // namespace
} // namespace lm
