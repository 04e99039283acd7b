#include "model/config/developer_settings.h"

#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {
namespace {

using codec::XmlElement;

const QString FileName = QStringLiteral("lumetras-config.xml");
const QString CurrentApi = QStringLiteral("1.0");
const QString LocalService = QStringLiteral("http://localhost:8080");

DevServer describe(const XmlElement& server, const QString& separator) {
    const QString apiVersion = server.attribute("apiVersion");
    return {server.text(), server.attribute("name") + separator + server.text(),
            apiVersion.isEmpty() ? "0" : apiVersion, server};
}

std::vector<DevServer> describeAll(const std::vector<XmlElement>& servers) {
    std::vector<DevServer> list;
    for (const XmlElement& server : servers)
        list.push_back(describe(server, ": "));
    return list;
}

XmlElement appendServer(const XmlElement& parent, const QString& name, const QString& address, bool isDefault) {
    const XmlElement server = parent.append("server");
    server.setAttribute("name", name);
    server.setAttribute("isDefault", isDefault ? "true" : "false");
    server.setText(address);
    return server;
}

} // namespace

QString DeveloperSettings::storageFile() {
    return FileHandler::applicationStorageDirectory(FileName);
}

QString DeveloperSettings::desktopFile() {
    return FileHandler::desktopDirectory(FileName);
}

QString DeveloperSettings::existingFile() {
    for (const QString& path : {storageFile(), desktopFile()})
        if (FileHandler::fileExists(path))
            return path;
    return {};
}

void DeveloperSettings::load() {
    if (const QString path = existingFile(); !path.isEmpty()) {
        try {
            document = XmlElement::parse(runtime::readFile(path));
            applyDocument();
        } catch (const Error& error) {
            Log::error("Config.loadDeveloperConfig()", path + ": " + error.message(), true);
        }
    }
    if (MobileUtil::isTablet() || MobileUtil::isIOS())
        isDeveloperModus = true;
    deleteRefreshedFolders();
}

void DeveloperSettings::applyDocument() {
    const bool isCurrent = bool(document.selectFirst("services/server[@apiVersion='1.0' and normalize-space()]"));
    readServices(isCurrent);
    if (!isCurrent)
        addCurrentServices();
    analytics = describeAll(document.select("analytics//server"));
    logins = describeAll(document.select("login//server"));
    isDeveloperModus = true;
    readSwitches();
    if (!document.child("login"))
        addDefaultLogins();

    if (!isCurrent)
        writeTo(desktopFile());
    if (!isCurrent || !FileHandler::fileExists(storageFile()))
        writeTo(storageFile());
}

void DeveloperSettings::readServices(bool isCurrent) {
    for (const XmlElement& server : document.select("services//server")) {
        if (!isCurrent)
            server.setAttribute("name", server.attribute("name") + " (OLD)");
        services.push_back(describe(server, ": "));
        if (server.attribute("isDefault") == "true") {
            apiVersion = services.back().apiVersion;
            Path::setDomainServices(services.back().url);
        }
    }
}

void DeveloperSettings::addCurrentServices() {
    const QString& installed = runtime::settings().serviceUrl;
    const std::pair<QString, QString> defaults[] = {
        {"DEV API v1.0", LocalService},
        {"STG API v1.0", "https://staging.lumetras.example"},
        {"PRO API v1.0", installed.isEmpty() ? "https://lumetras.example" : installed},
    };
    for (const auto& [name, address] : defaults) {
        const XmlElement server = appendServer(document.ensureChild("services"), name, address, false);
        server.setAttribute("apiVersion", CurrentApi);
        services.push_back(describe(server, " - "));
    }
}

void DeveloperSettings::addDefaultLogins() {
    const XmlElement login = document.append("login");
    logins = {describe(appendServer(login, "MacMini", LocalService + "/login", true), " - "),
              describe(appendServer(login, "MacMini", LocalService, false), " - ")};
}

void DeveloperSettings::readSwitches() {
    const std::pair<const char*, bool&> switches[] = {
        {"useLocalModules", useLocalModules},
        {"refreshModules", refreshModules},
        {"refreshLanguages", refreshLanguages},
        {"refreshHelpFiles", refreshHelpFiles},
        {"catchGlobalErrors", catchGlobalErrors},
        {"simulateMobile", session().simulateMobile},
        {"simulateSingleApp", simulateSingleApp},
        {"checkForUpdates", checkForUpdates},
        {"checkMeasureDownloadTime", measureDownloadTime},
    };
    for (const auto& [name, flag] : switches)
        flag = document.child(name).text() == "true";
    workingModule = document.child("workingModule").text();
    activeWorkingModule = document.child("workingModule").attribute("active") == "true";
    useSuggestedServices = document.child("services").attribute("useServerSuggestedService") == "true";
}

void DeveloperSettings::deleteRefreshedFolders() const {
    const std::pair<const char*, bool> folders[] = {
        {"modules", refreshModules},
        {"resources", refreshModules},
        {"lang", refreshLanguages},
        {"help", refreshHelpFiles},
    };
    for (const auto& folder : folders)
        if (folder.second)
            guarded([&] { FileHandler::deleteDirectory(FileHandler::applicationStorageDirectory(folder.first)); });
}

std::vector<XmlElement> DeveloperSettings::credentialElements() const {
    auto elements = document.select("login//credentials");
    std::erase_if(elements, [this](const XmlElement& each) { return each.attribute("apiVersion") != apiVersion; });
    return elements;
}

std::optional<DevCredentials> DeveloperSettings::credentials() const {
    const auto elements = credentialElements();
    if (elements.empty())
        return {};
    const XmlElement& first = elements.front();
    return DevCredentials{first.attribute("login"), first.attribute("password"),
                          first.attribute("isEncrypted") == "true"};
}

void DeveloperSettings::storeCredentials(const QString& login, const QString& passwordDigest) {
    if (!document)
        return;
    if (credentialElements().empty())
        document.ensureChild("login").append("credentials").setAttribute("apiVersion", apiVersion);
    for (const XmlElement& element : credentialElements()) {
        element.setAttribute("login", login);
        element.setAttribute("password", passwordDigest);
        element.setAttribute("isEncrypted", "true");
    }
    save();
}

bool DeveloperSettings::save() const {
    return document && writeTo(FileHandler::fileExists(storageFile()) ? storageFile() : desktopFile());
}

bool DeveloperSettings::writeTo(const QString& path) const {
    try {
        runtime::writeFile(path, document.toBytes(), runtime::FileAccess::OwnerOnly);
        return true;
    } catch (const Error& error) {
        Log::error("DeveloperSettings.writeTo(path)", error.message(), true);
        return false;
    }
}

} // namespace lm
