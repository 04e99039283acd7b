#pragma once

#include "foundation/globals/path.h"
#include "model/config/developer_settings.h"
#include "platform/core/value.h"

namespace lm {

class IMemento;
class Language;
class ScreenData;
class TableLog;

/// The configuration: build constants, the edition, the developer switches and the user's stored settings.
struct Config {
    Config() = delete;

    static inline const QString VERSION = QStringLiteral("1.5.892");
    static inline const QString APP_TYPE = QStringLiteral("DESKTOP");
    /// The program runs on its own desktop runtime, which may load module libraries and update itself.
    static constexpr bool USES_KILN = true;

    /// Call once the built-in module, if there is one, is in the `moduleCatalog()`. Later calls do nothing.
    static void init();

    /// For the start-up log and the information file; as things stood before the developer file was read.
    static TableLog installationTable();
    /// Null before `init`.
    static Ref<ScreenData> FIRST_SCREEN();
    /// Unset before `init`.
    static double SCALE_FACTOR();
    static double CONTENTS_SCALE_FACTOR();
    /// 40 hexadecimal digits, made at first use and the same in every later run.
    static QString UNIQUE_INSTALL_ID();

    // The edition.

    /// A module is built into the program.
    static bool IS_REAL_STANDALONE_APP();
    static bool IS_STANDALONE_APP() { return IS_REAL_STANDALONE_APP() || SIMULATE_SINGLE_APP(); }
    /// The platform edition, with a login.
    static bool IS_ONLINE_VERSION();
    /// No build is the offline or the local-server edition.
    static bool IS_STANDALONE_VERSION() { return false; }
    static bool IS_LOCALSERVER_VERSION() { return false; }
    static bool IS_DESKTOP_ONLINE_VERSION() { return IS_ONLINE_VERSION() && isDesktopPlatform(); }
    static bool IS_DESKTOP_OFFLINE_VERSION() { return IS_STANDALONE_VERSION() && isDesktopPlatform(); }
    static bool IS_MOBILE_ONLINE_VERSION() { return IS_ONLINE_VERSION() && isMobilePlatform(); }
    static bool IS_MOBILE_OFFLINE_VERSION() { return IS_STANDALONE_VERSION() && isMobilePlatform(); }
    static bool IS_OFFLINE_VERSION() { return IS_DESKTOP_OFFLINE_VERSION() || IS_MOBILE_OFFLINE_VERSION(); }
    static bool IS_DESKTOP_ONLINE_OR_OFFLINE_VERSION() {
        return IS_DESKTOP_ONLINE_VERSION() || IS_DESKTOP_OFFLINE_VERSION();
    }
    static bool IS_MOBILE_ONLINE_OR_OFFLINE_VERSION() {
        return IS_MOBILE_ONLINE_VERSION() || IS_MOBILE_OFFLINE_VERSION();
    }

    // The web service.

    static QString API_VERSION() { return developer().apiVersion; }
    static void setApiVersion(const QString& version) { developer().apiVersion = version; }
    /// False means the legacy web service.
    static bool USES_NEW_API() { return parseNumber(API_VERSION()) >= 1; }
    /// The user chose to go on without the network.
    static bool RUNNING_SESSION_OFFLINE();
    static void setRunningSessionOffline(bool offline);

    // Developer mode.

    /// The developer file and its switches, for changing them: `Config::developer().checkForUpdates = false`.
    static DeveloperSettings& developer();

    static bool IS_DEVELOPER_MODUS() { return developer().isDeveloperModus; }
    static bool FORCE_USE_LOCAL_MODULES() { return developer().useLocalModules; }
    static bool REFRESH_MODULES() { return developer().refreshModules; }
    static bool CATCH_GLOBAL_ERRORS() { return developer().catchGlobalErrors; }
    static bool SIMULATE_SINGLE_APP() { return developer().simulateSingleApp; }
    static bool CHECK_FOR_UPDATES() { return developer().checkForUpdates; }
    static bool MEASURE_DOWNLOAD_TIME() { return developer().measureDownloadTime; }
    static bool USE_SUGGESTED_SERVICES() { return developer().useSuggestedServices; }
    static QString WORKING_MODULE() { return developer().workingModule; }
    static bool ACTIVE_WORKING_MODULE() { return developer().activeWorkingModule; }
    static bool AUTO_LOADED_MODULE() { return developer().autoLoadedModule; }
    static bool SIMULATE_MOBILE();
    static void setSimulateMobile(bool simulate);

    static codec::XmlElement DEVELOPER_SETTINGS() { return developer().document; }
    static codec::XmlElement DEV_MODULE_INFO() { return developer().extraModule; }
    static const std::vector<DevServer>& DEV_SERVICES() { return developer().services; }
    static const std::vector<DevServer>& DEV_ANALYTICS() { return developer().analytics; }
    static const std::vector<DevServer>& DEV_LOGINS() { return developer().logins; }

    static QString DEV_APP_CONFIG_PATH() { return DeveloperSettings::storageFile(); }
    static QString DEV_DESKTOP_CONFIG_PATH() { return DeveloperSettings::desktopFile(); }
    static bool HAS_APP_CONFIG();
    static bool HAS_DESKTOP_CONFIG();
    /// The first of the two that exists, or the empty text.
    static QString DEV_CONFIGURATION_FILE() { return DeveloperSettings::existingFile(); }

    /// Those stored for the API version in use, or else the user's own.
    static DevCredentials getDevCredentials();
    /// Writes the login and the password's digest to the developer file, if there is one.
    static void storeDevCredentials(const QString& login, const QString& password);

    // The settings store. Every read goes to the disk, and every write is on it when the call returns.

    /// Saves under the enciphered key name. `encrypt` applies to texts and XML; `getById` deciphers the values of
    /// "login", "password", "latest_organization" and "latest_modules" only.
    static void saveById(const QString& key, const Value& value, bool encrypt = false);
    /// Undefined when nothing is stored.
    static Value getById(const QString& key);
    /// A plain property, as it is stored.
    static Value getDataByKey(const QString& key);
    static void saveMemento(const QString& key, const Ref<IMemento>& memento);
    static Ref<IMemento> getMemento(const QString& key);

    static bool AUTO_LOGIN() { return getDataByKey("autoLogin").toBool(); }
    static void setAutoLogin(bool remember) { setProperty("autoLogin", remember); }
    static QString LOGIN() { return getById("login").toString(); }
    static void setLogin(const QString& login) { saveById("login", login, true); }
    static QString PASSWORD() { return getById("password").toString(); }
    static void setPassword(const QString& password) { saveById("password", password, true); }
    /// Forgets the remembered login.
    static void resetAutoLogin();

    static QString LATEST_ORGANIZATION() { return getById("latest_organization").toString(); }
    static void setLatestOrganization(const QString& name) { saveById("latest_organization", name, true); }
    /// Empty when none is stored or it cannot be read.
    static codec::XmlElement LATEST_MODULES();
    static void setLatestModules(const codec::XmlElement& modules);

    /// Both are true until set.
    static bool HANDLE_TOUCH_EVENTS() { return isNotOff("explicitlyHandleTouchEvents"); }
    static void setHandleTouchEvents(bool handle) { setProperty("explicitlyHandleTouchEvents", handle); }
    static bool HANDLE_MOUSE_EVENTS() { return isNotOff("explicitlyHandleMouseEvents"); }
    static void setHandleMouseEvents(bool handle) { setProperty("explicitlyHandleMouseEvents", handle); }

    /// Null when what is stored does not read as a language.
    static Ref<Language> LANGUAGE();
    static void setLanguage(const Ref<Language>& language);
    static Value TERMS() { return getDataByKey("terms"); }
    static void setTerms(const Value& terms) { setProperty("terms", terms); }
    static Value WORDS() { return getDataByKey("words"); }
    static void setWords(const Value& words) { setProperty("words", words); }
    static Value MESSAGES() { return getDataByKey("messages"); }
    static void setMessages(const Value& messages) { setProperty("messages", messages); }

    /// A folder that the next start deletes, with everything in it.
    static QString TEMPORARY_DIR() { return getDataByKey("temporary_dir").toString(); }
    static void setTemporaryDir(const QString& path) { setProperty("temporary_dir", path); }
    static QString USER_USED_DIR() { return getDataByKey("user_used_dir").toString(); }
    static void setUserUsedDir(const QString& path) { setProperty("user_used_dir", path); }

    // The main window.

    static void saveWindowPosition();
    /// As they were last saved, or else those of a first start. It does not need `init`.
    static QRect storedWindowBounds();
    /// Runs `init` first, if that has not run.
    static void restoreWindowPosition();

private:
    static bool isMobilePlatform();
    static bool isDesktopPlatform() { return !IS_STANDALONE_APP() && !isMobilePlatform(); }
    static void setProperty(const QString& key, const Value& value);
    static bool isNotOff(const QString& key);
};

} // namespace lm
