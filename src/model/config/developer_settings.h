#pragma once

#include "platform/codec/xml.h"

#include <optional>

namespace lm {

/// A server that the developer file offers.
struct DevServer {
    QString url;
    QString label;
    /// For web services only.
    QString apiVersion;
    /// Its `server` element in the document.
    codec::XmlElement element;
};

struct DevCredentials {
    QString login;
    QString password;
    /// `password` already is the digest that a login request carries.
    bool isEncrypted = false;
};

/// The developer file "lumetras-config.xml" and what it switches; `Config::developer()` is the one instance. The file
/// may hold password digests, so it is always written owner-only, and atomically.
class DeveloperSettings {
public:
    static QString storageFile();
    static QString desktopFile();
    /// The storage folder's when it exists, else the desktop's, else the empty text.
    static QString existingFile();

    /// Reads the file, upgrades an old one, and makes the clean-ups that it asks for. A file that is not well-formed is
    /// logged and left alone.
    void load();
    /// Writes `document` back to `existingFile()`. A failure is logged and answers false.
    bool save() const;

    /// Those for `apiVersion`.
    std::optional<DevCredentials> credentials() const;
    void storeCredentials(const QString& login, const QString& passwordDigest);

    /// Empty without a file.
    codec::XmlElement document;
    std::vector<DevServer> services;
    std::vector<DevServer> analytics;
    std::vector<DevServer> logins;
    QString apiVersion = "1.0";
    /// A `module` element that the registry adds to every module list.
    codec::XmlElement extraModule;

    bool isDeveloperModus = false;
    bool useLocalModules = false;
    bool refreshModules = false;
    bool refreshLanguages = false;
    bool refreshHelpFiles = false;
    bool catchGlobalErrors = false;
    bool simulateSingleApp = false;
    bool checkForUpdates = true;
    bool measureDownloadTime = false;
    bool useSuggestedServices = true;
    /// The class name of the module to open by itself while `activeWorkingModule` is on, once in a run.
    QString workingModule;
    bool activeWorkingModule = false;
    bool autoLoadedModule = false;

private:
    void applyDocument();
    void readServices(bool isCurrent);
    void addCurrentServices();
    void addDefaultLogins();
    void readSwitches();
    void deleteRefreshedFolders() const;
    std::vector<codec::XmlElement> credentialElements() const;
    bool writeTo(const QString& path) const;
};

} // namespace lm
