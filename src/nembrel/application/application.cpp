/*
 * Takes a program from its configuration to its first scene, and then from scene to scene.
 * loadConfig makes the configuration, which calls configLoadedNow once its document is read; text
 * copies come next, then library files, then the default scene. Requests that reach the stage are
 * caught by the listeners set in init and handed to setScene or setPopup. While a scene is shown,
 * a change takes two steps: setScene stores the request in _pending and sends the old scene out,
 * and onSceneOut makes the new one.
 */
#include "nembrel/application/application.h"

#include "foundation/util/stage_util.h"
#include "nembrel/application/app_seo.h"
#include "nembrel/application/application_config.h"
#include "nembrel/application/config/page_config.h"
#include "nembrel/application/log/log_dispatcher.h"
#include "nembrel/fonts.h"
#include "nembrel/net/jscript.h"
#include "nembrel/stage.h"
#include "platform/core/errors.h"
#include "platform/display/native_stage.h"
#include "platform/display/text/fonts.h"
#include "platform/runtime/files.h"

namespace lm::nembrel {
namespace {

Global<Weak<Application>> root;

} // namespace

void AssetsLoader::onError(const ClassLoaderEvent& event) {
    // The test is for a null message, not an empty one: an unset loadErrorMessage gives way to the
    // event's text, while an empty string is shown as it is.
    if (alertErrors)
        ApplicationUtil::browserAlert(loadErrorMessage.isNull() ? event.text() : loadErrorMessage);
}

// The header declares _libraryDomain before _loader, so the domain is ready when the loader
// receives it; swapping the members would pass on one not yet initialised. The check reads root,
// which construct sets later, so a second object throws before it can replace the first.
Application::Application()
    : _libraryDomain(std::make_shared<ClassDomain>(ClassDomain::program())),
      _loader(make<AssetsLoader>(_libraryDomain)) {
    if (root.get().get())
        throw Error("You can instantiate only one application.");
}

Application::~Application() = default;

void Application::construct() {
    AniObject::construct();
    // The reference is weak, so the global does not keep the application alive, and another may be
    // made once this one is gone.
    root = Weak<Application>(this);
    registerFrameworkFonts();
    wireLoader();
}

// The three kinds of error differ only in the text that is logged; they all end in
// classesLoadError.
void Application::wireLoader() {
    _loader->on(ClassLoaderEvent::LOAD_START, this, [this](const ClassLoaderEvent& event) { classesLoadStart(event); });
    _loader->on(ClassLoaderEvent::PROGRESS, this,
                [this](const ClassLoaderEvent& event) { classesLoadProgress(event); });
    _loader->on(ClassLoaderEvent::LOAD_END, this, [this](const ClassLoaderEvent& event) {
        info("Application asset loaded:<font color=\"#66cc00\">" + event.url() + "</font>");
        classesLoadEnd(event);
    });
    _loader->on(ClassLoaderEvent::ERROR, this, [this](const ClassLoaderEvent& event) {
        error("Error on loading application files.", event.text());
        classesLoadError(event);
    });
    _loader->on(ClassLoaderEvent::IO_ERROR, this, [this](const ClassLoaderEvent& event) {
        error("IOError on loading application files.", event.text());
        classesLoadError(event);
    });
    _loader->on(ClassLoaderEvent::SECURITY_ERROR, this, [this](const ClassLoaderEvent& event) {
        error("SecurityError on loading application files.", event.text());
        classesLoadError(event);
    });
    // Fonts are registered first because the scene started next may use them. The callbacks run
    // last, when the default scene has already been asked for.
    _loader->on(ClassLoaderEvent::COMPLETE, this, [this](const ClassLoaderEvent& event) {
        info("Application assets loaded.");
        registerFonts();
        try {
            startDefaultScene();
        } catch (const std::exception&) {
            // When starting the scene throws, neither classesLoaded nor onLoadedClasses is called.
            return;
        }
        classesLoaded(event);
        onLoadedClasses();
    });
}

void Application::onLoadedClasses() {}

Application* Application::getInstance() {
    return root.get().get();
}

int Application::LOG_FILTER() {
    return *LogDispatcher::LOG_FILTER;
}

void Application::setLOG_FILTER(int filter) {
    LogDispatcher::LOG_FILTER = filter;
}

// Both scene events share one listener, which tells them apart by type. Listening on the stage
// lets the configuration, which sits there beside the application, make requests too.
void Application::init() {
    AniObject::init();
    if (!StageUtil::STAGE.get())
        StageUtil::init(*this);
    display::NativeStage& stage = frameworkStage();
    stage.on(ApplicationEvent::SET_SCENE, this, &Application::listenerSetScene);
    stage.on(ApplicationEvent::SET_OR_RELOAD_SCENE, this, &Application::listenerSetScene);
    stage.on(AppPopupEvent::OPEN_POPUP, this, [this](const AppPopupEvent& event) {
        setPopup(event.popupClassName(), event.isModal(), event.allowMultipleInstances(), event.data());
    });
    stage.on(LanguageEvent::CHANGE_LANGUAGE, this, &Application::onLanguageSwitch);
}

// The configuration starts reading its file while it is being constructed and reports back through
// configLoadedNow, so config() may answer before there is a document.
void Application::loadConfig(const QString& url) {
    _configUrl = url;
    _config = make<ApplicationConfig>(url);
    addChild(_config);
}

// Relies on ApplicationConfig::process having stored the flags and the document, since both are
// read here.
void Application::configLoadedNow() {
    if (!useTextCopies())
        return onLoadedApplicationConfiguration();
    const codec::XmlElement copies = _config->configXML().selectFirst(".//textCopies");
    if (!copies) {
        fatal("The application configuration " + green(_configUrl) + " doesn't implement the node " +
              yellow("textCopies") + "! " + "In case you wan't use textcopies set the attribut " +
              yellow("useTextCopies") + " to false");
        // Start-up ends here: no library is loaded and no scene is started.
        return;
    }
    PageConfig::loadTextCopies(copies, {this, &Application::onLoadedApplicationConfiguration});
}

// With files listed, the default scene waits for the loader's COMPLETE event, because its class
// may come from one of them. With none it starts at once.
void Application::onLoadedApplicationConfiguration() {
    for (const auto& [url, digest] : _config->assetsFiles())
        addExternalClassURL(url, digest);
    if (!_config->assetsFiles().empty())
        loadClasses();
    else
        startDefaultScene();
}

QString Application::getSceneClassNameByActualBrowserAddress(const QString& address) const {
    return address.isNull() ? QString() : AppSEO::getInstance().getSceneByAddress(address);
}

// With useSEO and scripts at hand nothing is chosen here: the bridge reports the address and
// followAddress picks the scene. Without useSEO the scene belonging to _actualURLAddress is tried,
// and if defaultScene is still empty the configuration's start scene follows. If that is empty
// too, no scene starts.
void Application::startDefaultScene() {
    if (useSEO && JScript::available()) {
        DeepLinkBridge::instance().on(DeepLinkBridge::CHANGE, this, &Application::followAddress);
        DeepLinkBridge::instance().startReporting();
        return;
    }
    if (!useSEO) {
        defaultScene = getSceneClassNameByActualBrowserAddress(_actualURLAddress);
        if (!defaultScene.isEmpty())
            dispatchEvent(ApplicationEvent(ApplicationEvent::SET_SCENE, defaultScene));
    }
    if (defaultScene.isEmpty() && _config && !_config->startScene().isEmpty()) {
        defaultScene = _config->startScene();
        dispatchEvent(ApplicationEvent(ApplicationEvent::SET_SCENE, defaultScene));
    }
}

// The start scene only fills an empty defaultScene, and a scene found for the address then
// replaces it. Since defaultScene is kept, an address that matches nothing repeats the last
// choice: after one that gave A, an unknown one asks for A again, and setScene reports it as
// already on stage.
void Application::followAddress(const QString& address) {
    if (!useSEO || !JScript::available())
        return;
    _actualURLAddress = address;
    if (defaultScene.isEmpty() && _config)
        defaultScene = _config->startScene();
    const QString found = AppSEO::getInstance().getSceneByAddress(address);
    if (!found.isEmpty())
        defaultScene = found;
    if (!defaultScene.isEmpty()) {
        AppSEO::getInstance().actualizeByScene(defaultScene);
        setScene(defaultScene);
    }
}

void Application::registerFonts() {
    // A font class names its face and the file that holds it, among the program's resources.
    if (!_config)
        return;
    // A font whose class is unknown, lacks a constant or fails to register is passed over, so the
    // others still get their turn.
    for (const codec::XmlElement& font : _config->configXML().select(".//font")) {
        const QString name = font.attribute("fontClass");
        const ClassInfo* found = ClassDomain::program()->find(name);
        if (!found)
            found = getLoadedClass(name);
        if (!found)
            continue;
        const auto face = found->constants.find("fontName"), file = found->constants.find("fontFile");
        if (face == found->constants.end() || file == found->constants.end())
            continue;
        try {
            display::registerFont(face->second.toString(), runtime::readFile(file->second.toString()));
        } catch (const std::exception& failure) {
            error("The font " + green(name) + " could not be registered.", QString::fromUtf8(failure.what()));
        }
    }
}

// SET_SCENE for the scene already shown stops in setScene, and its data is not used.
// SET_OR_RELOAD_SCENE builds that scene again, with the event's data if there is some and
// otherwise with the data it was opened with.
void Application::listenerSetScene(ApplicationEvent& event) {
    if (event.isDefaultPrevented())
        return;
    if (event.is(ApplicationEvent::SET_SCENE)) {
        setScene(event.sceneClassName, event.data);
        return;
    }
    if (!_actualScene || _actualScene->getClassName() != event.sceneClassName)
        setScene(event.sceneClassName, event.data);
    else if (!event.data.isNull())
        reloadSceneWithData(event.data);
    else
        reloadScene(true);
}

// Only the latest request survives the wait. If B and then C are asked for while A is going out,
// _pending changes from B to C, goOut is called once, and onSceneOut makes C; B is never created.
void Application::setScene(const QString& sceneClassName, const Value& sceneData) {
    if (!hasClass(sceneClassName)) {
        error("The class <font color=\"#66cc00\">" + sceneClassName + "</font> was not found.");
        return;
    }
    // _isReloading lets a scene be replaced by a new one of its own class; without it a reload
    // would end here.
    if (_actualScene && _actualScene->getClassName() == sceneClassName && !_isReloading) {
        info("Scene <font color=\"#66cc00\">\"" + sceneClassName + "\"</font> already on stage.");
        return;
    }
    info("Set scene <font color=\"#66cc00\">" + sceneClassName + "</font>");
    if (_actualScene) {
        _pending = std::pair{sceneClassName, sceneData};
        if (!_isListeningForOut) {
            // Set before goOut, so that a SCENE_OUT sent during that call can clear it in
            // onSceneOut without it being set again afterwards.
            _isListeningForOut = true;
            _actualScene->once(AppSceneEvent::SCENE_OUT, this, &Application::onSceneOut);
            _actualScene->goOut();
        }
        return;
    }
    loadScene(sceneClassName, sceneData);
}

// _pending is emptied before loadScene runs, so a request the new scene makes while it opens is
// stored afresh and not wiped.
void Application::onSceneOut() {
    _isListeningForOut = false;
    // The local reference keeps the old scene alive until it has been taken off the display.
    const Ref<AppScene> leaving = std::exchange(_actualScene, nullptr);
    _actualSceneData = nullptr;
    if (leaving) {
        leaving->offAll(this);
        if (leaving->parent() == this)
            removeChild(leaving);
    }
    // A scene removed with nothing pending is just forgotten.
    if (const auto pending = std::exchange(_pending, std::nullopt))
        loadScene(pending->first, pending->second);
}

void Application::loadScene(const QString& sceneClassName, const Value& data) {
    try {
        // The data is laid out in SWAP_DATA before the instance is made, because scene->data can
        // only be filled once the object exists.
        AppObject::SWAP_DATA = data;
        const auto scene = as<AppScene>(getClassInstance(sceneClassName));
        if (!scene) {
            AppObject::SWAP_DATA = false;
            throw Error(sceneClassName + " is no scene");
        }
        // Set before addChild and goIn, so a request made during those calls finds the new scene
        // as the shown one and sends it out properly.
        _actualScene = scene;
        _actualSceneData = data;
        scene->data = data;
        scene->once(AppSceneEvent::SCENE_IN, this, [] {});
        addChild(scene);
        scene->goIn();
    } catch (const std::exception& failure) {
        // Forgetting the scene lets the next setScene load at once instead of waiting for a
        // SCENE_OUT from a scene that failed to open.
        _actualScene = nullptr;
        error("Error on trying to open the class <font color=\"#66cc00\">" + sceneClassName + "</font>",
              QString::fromUtf8(failure.what()));
    }
}

void Application::reloadScene(bool withData) {
    if (!_actualScene)
        return;
    // The flag is needed only during the call; from then on _pending carries the request. The
    // conditional below yields a copy of the data, so onSceneOut may clear _actualSceneData.
    _isReloading = true;
    setScene(_actualScene->getClassName(), withData ? _actualSceneData : Value(nullptr));
    _isReloading = false;
}

void Application::reloadSceneWithData(const Value& data) {
    if (!_actualScene)
        return;
    _isReloading = true;
    setScene(_actualScene->getClassName(), data);
    _isReloading = false;
}

// Stores nothing in _pending, so onSceneOut removes the scene and loads no other, unless setScene
// is called meanwhile. If a scene is already on its way out, the call changes nothing.
void Application::removeActualScene() {
    if (!_actualScene || _isListeningForOut)
        return;
    _isListeningForOut = true;
    _actualScene->once(AppSceneEvent::SCENE_OUT, this, &Application::onSceneOut);
    _actualScene->goOut();
}

void Application::removeActualSceneImmediately() {
    const Ref<AppScene> scene = std::exchange(_actualScene, nullptr);
    if (!scene)
        return;
    _isListeningForOut = false;
    // Also drops the wait for SCENE_OUT that setScene or removeActualScene may have begun, so
    // onSceneOut is not called for this scene later.
    scene->offAll(this);
    if (scene->parent() == this)
        removeChild(scene);
    scene->dispose();
}

void Application::setPopup(const QString& popupClassName, bool modal, bool allowMultipleInstances, const Value& data) {
    if (!hasClass(popupClassName)) {
        error("The class <font color=\"#66cc00\">" + popupClassName + "</font> was not found.");
        return;
    }
    bool isOpen = false, isModalOpen = false;
    // The open pop-up's own allowMultipleInstances counts, not the argument: one opened with false
    // blocks a second of its class even when the new request says true. An open modal pop-up
    // blocks every request, modal or not.
    for (const auto& popup : AppPopupManager::POPUPS()) {
        if (popup->getClassName() == popupClassName && !popup->allowMultipleInstances)
            isOpen = true;
        isModalOpen = isModalOpen || popup->isModal;
    }
    if (isOpen) {
        info("Popup <font color=\"#66cc00\">\"" + popupClassName + "\"</font> already on stage.");
        return;
    }
    if (isModalOpen) {
        info("Popup <font color=\"#66cc00\">\"" + popupClassName +
             "\"</font> cannot be opened. Another modal popup is already open.");
        return;
    }
    info("Open popup <font color=\"#66cc00\">" + popupClassName + "</font>");
    AppPopupManager::openPopup(popupClassName, modal, allowMultipleInstances, data);
}

bool Application::hasClass(const QString& name) const {
    return getLoadedClass(name) != nullptr;
}

// A library class hides one of the same name in the program. After unLoadClasses the domain is
// null and only the program's classes are found.
const ClassInfo* Application::getLoadedClass(const QString& name) const {
    if (_libraryDomain)
        if (const ClassInfo* found = _libraryDomain->find(name))
            return found;
    return ClassDomain::program()->find(name);
}

// Null both for an unknown name and for a class registered without a create function; loadScene
// turns either into a logged error.
Ref<Object> Application::getClassInstance(const QString& name) const {
    const ClassInfo* info = getLoadedClass(name);
    return info && info->create ? info->create() : nullptr;
}

void Application::addExternalClassURL(const QString& url, const QString& sha256) {
    if (!sha256.isEmpty())
        _loader->trustDigest(url, sha256);
    _loader->addRequest(url);
}

void Application::loadClasses() {
    _loader->load();
}

void Application::unLoadClasses() {
    // The scene goes first, since its class may come from a library that is about to be unloaded.
    removeActualSceneImmediately();
    _libraryDomain = nullptr;
    _loader->unLoadAllClasses();
}

void Application::reloadClasses() {
    // A fresh domain, so that definitions from the earlier load are no longer found by
    // getLoadedClass.
    _libraryDomain = std::make_shared<ClassDomain>(ClassDomain::program());
    removeActualSceneImmediately();
    _loader->reloadClasses(_libraryDomain);
}

// A null result means that no document has been read; an empty, non-null one means that the key is
// missing or has no text.
QString Application::getApplicationProperty(const QString& key) const {
    if (!_config || !_config->configXML())
        return {};
    const codec::XmlElement property = _config->configXML().child("appProperties").child(key);
    return property ? property.text() : QString("");
}

QString Application::getMessage(const QString& msgId, const QString& lang) const {
    if (!_config || !_config->configXML())
        return {};
    const QString element = Language::elementName(lang.isEmpty() ? Language::ACTUAL() : lang);
    // The first message with the id decides, even if it has no text in the language asked for; no
    // other language is tried.
    for (const codec::XmlElement& message : _config->configXML().child("messages").children("message"))
        if (message.attribute("id") == msgId)
            return message.child(element).text();
    return QString("");
}

bool Application::multiLingual() const {
    return _config && _config->multiLingual();
}

bool Application::useTextCopies() const {
    return _config && _config->useTextCopies();
}

// The table is filled by ApplicationConfig::createAction for scene actions, so other buttons give
// a null string.
QString Application::getSceneClassNameForButton(const QString& buttonName) const {
    const auto& table = ApplicationConfig::SCENE_FOR_BUTTON();
    const auto found = table.find(buttonName);
    return found == table.end() ? QString() : found->second;
}

// This method and those down to forward() hand over to the AppSEO singleton and keep nothing here.
void Application::setAddressbar(const QString& url) {
    AppSEO::getInstance().setAddressbar(url);
}
QString Application::getAddressbarPath() const {
    return AppSEO::getInstance().getAddressbarPath();
}
QStringList Application::getPathNames() const {
    return AppSEO::getInstance().getPathNames();
}
void Application::setBrowserTitle(const QString& title) {
    AppSEO::getInstance().setBrowserTitle(title);
}
QString Application::getBrowserTitle() const {
    return AppSEO::getInstance().getBrowserTitle();
}
Value Application::getAddressbarParameter(const QString& param) const {
    return AppSEO::getInstance().getParameter(param);
}
QStringList Application::getAddressbarParameterNames() const {
    return AppSEO::getInstance().getParameterNames();
}
QString Application::getAddressbarQueryString() const {
    return AppSEO::getInstance().getQueryString();
}
void Application::back() {
    AppSEO::getInstance().back();
}
void Application::forward() {
    AppSEO::getInstance().forward();
}
void Application::actualizeBrowser(const QString& url, const QString& title) {
    setAddressbar(url);
    setBrowserTitle(title);
}

} // namespace lm::nembrel
