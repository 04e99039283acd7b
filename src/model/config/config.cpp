#include "model/config/config.h"

#include "foundation/designpatterns/unique_id.h"
#include "foundation/globals/session.h"
#include "foundation/util/log.h"
#include "foundation/util/math_util.h"
#include "foundation/util/system.h"
#include "foundation/util/table_log.h"
#include "model/monitoring/tracking.h"
#include "model/records/module_info.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/codec/digests.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/device.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {
namespace {

struct State {
    bool isInitialized = false;
    bool isOnlineVersion = false;
    Ref<ScreenData> firstScreen;
    QString installId;
    TableLog installationTable;
};

Global<State> state;

TableLog describeInstallation() {
    const auto bytes = static_cast<double>(runtime::programSize());
    TableLog table;
    table.title = "LUMETRAS INSTALLATION";
    table.addRow({"Build", Config::VERSION + " Release"});
    table.addRow({"Modus", Config::IS_ONLINE_VERSION() ? "ONLINE" : "STANDALONE"});
    table.addRow({"Size", numberText(bytes) + "Bytes (" + numberText(MathUtil::round(bytes / 1024 / 1024, 2)) + "MB)"});
    table.addRow({"Stlk", "1.5.1"});
    table.addRow({"API URL", Path::DOMAIN_SERVICES()});
    return table;
}

Ref<ScreenData> determineFirstScreen() {
    if (!Config::IS_REAL_STANDALONE_APP())
        return ScreenData::LOGIN();
    const auto& screens = moduleCatalog().mainModule->screenDatas;
    return screens.empty() ? ScreenData::APPLICATION() : screens.front();
}

/// An update that was interrupted leaves its download behind.
void deleteTemporaryFolder() {
    if (const QString folder = Config::TEMPORARY_DIR(); !folder.isEmpty()) {
        guarded([&] { FileHandler::deleteDirectory(folder); });
        Config::setTemporaryDir("");
    }
}

} // namespace

void Config::init() {
    if (std::exchange(state->isInitialized, true))
        return;
    UNIQUE_ID::installationId = &UNIQUE_INSTALL_ID;
    Log::reporter = Callback<QString, QString>(&trackError);
    state->isOnlineVersion = !IS_REAL_STANDALONE_APP();
    state->installationTable = describeInstallation();
    developer().load();
    state->firstScreen = determineFirstScreen();
    deleteTemporaryFolder();
    setProperty("app_version", VERSION);
}

TableLog Config::installationTable() {
    return state->installationTable;
}

Ref<ScreenData> Config::FIRST_SCREEN() {
    return state->firstScreen;
}

double Config::SCALE_FACTOR() {
    return state->isInitialized ? 1 : Unset;
}

double Config::CONTENTS_SCALE_FACTOR() {
    return display::nativeStage().contentsScaleFactor();
}

QString Config::UNIQUE_INSTALL_ID() {
    static const QString Key = "hardware-address";
    QString& id = state->installId;
    if (id.isEmpty())
        id = getById(Key).toString();
    if (id.isEmpty()) {
        id = codec::sha1(QByteArray::number(Clock::date().toMSecsSinceEpoch()) + codec::createGuid().toUtf8()).toHex();
        saveById(Key, id);
    }
    return id;
}

bool Config::IS_REAL_STANDALONE_APP() {
    const auto& builtIn = moduleCatalog().mainModule;
    return builtIn && builtIn->type;
}

bool Config::IS_ONLINE_VERSION() {
    return state->isOnlineVersion;
}

bool Config::isMobilePlatform() {
    return !IS_STANDALONE_APP() && System::isTablet();
}

bool Config::RUNNING_SESSION_OFFLINE() {
    return session().runningOffline;
}

void Config::setRunningSessionOffline(bool offline) {
    session().runningOffline = offline;
}

DeveloperSettings& Config::developer() {
    static Global<DeveloperSettings> settings;
    return *settings;
}

bool Config::SIMULATE_MOBILE() {
    return session().simulateMobile;
}

void Config::setSimulateMobile(bool simulate) {
    session().simulateMobile = simulate;
}

bool Config::HAS_APP_CONFIG() {
    return FileHandler::fileExists(DEV_APP_CONFIG_PATH());
}

bool Config::HAS_DESKTOP_CONFIG() {
    return FileHandler::fileExists(DEV_DESKTOP_CONFIG_PATH());
}

DevCredentials Config::getDevCredentials() {
    const User& user = User::getInstance();
    return developer().credentials().value_or(DevCredentials{user.email(), user.password(), true});
}

void Config::storeDevCredentials(const QString& login, const QString& password) {
    developer().storeCredentials(login, codec::md5Text(password));
}

} // namespace lm
