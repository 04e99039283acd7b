#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "nembrel/application/app_scene.h"
#include "nembrel/net/class_loader.h"

namespace lm::nembrel {

class ApplicationConfig;

/// The class loader of the application root; it can show its load errors as alerts.
class AssetsLoader : public ClassLoader {
public:
    explicit AssetsLoader(Ref<ClassDomain> domain = nullptr) : ClassLoader(std::move(domain)) {}
    bool alertErrors = false;
    QString loadErrorMessage;

protected:
    void onError(const ClassLoaderEvent& event) override;
};

/// The root of a program of the general framework, of which only one may exist. It starts from its configuration,
/// loads text copies and libraries, shows one scene at a time (the shown one goes out before the next one is made),
/// opens pop-ups, and takes the scene, pop-up and language requests that bubble up to the stage.
class Application : public AniObject {
public:
    /// Throws when a root exists.
    Application();
    ~Application() override;

    static Application* getInstance();
    static int LOG_FILTER();
    static void setLOG_FILTER(int filter);

    void loadConfig(const QString& url);
    const QString& configURL() const { return _configUrl; }
    const Ref<ApplicationConfig>& config() const { return _config; }

    void setScene(const QString& sceneClassName, const Value& sceneData = nullptr);
    void reloadScene(bool withData);
    void reloadSceneWithData(const Value& data);
    const Ref<AppScene>& actualScene() const { return _actualScene; }
    void removeActualScene();
    void removeActualSceneImmediately();

    void setPopup(const QString& popupClassName, bool modal = false, bool allowMultipleInstances = false,
                  const Value& data = nullptr);

    bool hasClass(const QString& name) const;
    /// From the libraries, then the program's own; null when neither has it.
    const ClassInfo* getLoadedClass(const QString& name) const;
    Ref<Object> getClassInstance(const QString& name) const;
    const Ref<ClassDomain>& libraryDomain() const { return _libraryDomain; }

    void addExternalClassURL(const QString& url, const QString& sha256 = {});
    void loadClasses();
    void unLoadClasses();
    void reloadClasses();
    const Ref<AssetsLoader>& classLoader() const { return _loader; }

    /// Null without a configuration.
    QString getApplicationProperty(const QString& key) const;
    QString getMessage(const QString& msgId, const QString& lang = {}) const;
    bool multiLingual() const;
    bool useTextCopies() const;
    QString language() const { return Language::ACTUAL(); }
    QString getSceneClassNameForButton(const QString& buttonName) const;

    void setAddressbar(const QString& url);
    QString getAddressbarPath() const;
    QStringList getPathNames() const;
    void setBrowserTitle(const QString& title);
    QString getBrowserTitle() const;
    Value getAddressbarParameter(const QString& param) const;
    QStringList getAddressbarParameterNames() const;
    QString getAddressbarQueryString() const;
    void back();
    void forward();
    void actualizeBrowser(const QString& url, const QString& title);

    bool useSEO = false;
    QString defaultScene;
    /// Each gets the class loader's report.
    Callback<ClassLoaderEvent> classesLoadStart, classesLoadProgress, classesLoadEnd, classesLoadError, classesLoaded;

    /// For the configuration, when its document has been read.
    void configLoadedNow();
    /// The class name of the pending scene load, if any; for tests.
    QString pendingScene() const { return _pending ? _pending->first : QString(); }

protected:
    void construct() override;
    void init() override;
    virtual void onLanguageSwitch(const LanguageEvent&) {}
    virtual void onLoadedApplicationConfiguration();
    virtual QString getSceneClassNameByActualBrowserAddress(const QString& address) const;
    virtual void onLoadedClasses();

private:
    void listenerSetScene(ApplicationEvent& event);
    void loadScene(const QString& sceneClassName, const Value& data);
    void onSceneOut();
    void startDefaultScene();
    void followAddress(const QString& address);
    void registerFonts();
    void wireLoader();

    Ref<ClassDomain> _libraryDomain;
    Ref<AssetsLoader> _loader;
    Ref<AppScene> _actualScene;
    Value _actualSceneData;
    Ref<ApplicationConfig> _config;
    QString _configUrl;
    std::optional<std::pair<QString, Value>> _pending;
    bool _isReloading = false;
    bool _isListeningForOut = false;
    QString _actualURLAddress;
    QStringList _digests;
};

} // namespace lm::nembrel
