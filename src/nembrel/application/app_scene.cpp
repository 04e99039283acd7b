/*
 * Runs the life of framework views: they start hidden, go in and out by tween or timeline, and
 * report when a scene has finished. A scene's init() stops its timeline and collects its direct
 * app-object children, and goIn() and goOut() then work on that list. Pop-ups are scenes that the
 * manager creates, places, starts and lists, and that close through events on the framework stage.
 * Data reaches a new object through the shared SWAP_DATA slot, which is filled just before
 * creation and emptied when creation fails.
 */
#include "nembrel/application/app_scene.h"

#include "nembrel/application/app_seo.h"
#include "nembrel/application/app_styles.h"
#include "nembrel/application/application.h"
#include "nembrel/application/config/page_config.h"
#include "nembrel/application/log/log_dispatcher.h"
#include "nembrel/stage.h"
#include "platform/core/errors.h"
#include "platform/core/property_table.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {
namespace {

Global<std::vector<Ref<AppPopup>>> popups;
// Guards the stage handlers, which would otherwise be added again on each opening and run several
// times per close request.
Global<bool> closeHandlersInstalled;

} // namespace

// Hands out a modifiable reference: assigning to it switches the language for later
// applyTextCopy() calls that name none. The assignment itself raises no CHANGE_LANGUAGE.
QString& Language::ACTUAL() {
    static Global<QString> actual{[] { return QString("pt-br"); }};
    return actual;
}

QString& Language::DEFAULT() {
    static Global<QString> fallback{[] { return QString("pt-br"); }};
    return fallback;
}

AppPopupEvent::AppPopupEvent(const EventName& type, QString popupClassName, bool modal, bool allowMultipleInstances,
                             Value data)
    : Event(type), _popupClassName(std::move(popupClassName)), _isModal(modal),
      _allowMultipleInstances(allowMultipleInstances), _data(std::move(data)) {
    // Checks the member because the parameter has been moved from by now. Other event types take
    // whatever data they get.
    if (type == CLOSE_POPUP && !_data.asObject<AppPopup>())
        throw Error("Please bypass for the event AppPopupEvent.CLOSE_POPUP a valid data object. It must be an "
                    "instance of nembrel.application.AppPopup.");
    info("AppPopupEvent", _data);
}

AppObject::AppObject() = default;

void AppObject::construct() {
    AniObject::construct();
    // Takes the data out of the shared slot and resets it, so that the next object made does not
    // inherit it.
    data = *SWAP_DATA;
    SWAP_DATA = false;
    setVisible(false);
}

void AppObject::setInitStatus(const TweenValues& status) {
    for (const auto& [name, value] : status)
        if (const NamedProperty* property = properties().find(name))
            property->set(*this, value);
    setVisible(true);
}

void AppObject::goIn() {
    if (inStatus())
        tween({.values = *inStatus()});
    else
        setVisible(true);
}

void AppObject::goOut() {
    // Without an out status nothing happens here, and runObjects() does not wait for this object.
    if (outStatus())
        tween({.values = *outStatus()});
}

QString AppObject::getClassName() const {
    if (Application* root = Application::getInstance())
        if (const QString name = root->libraryDomain()->nameOf(*this); !name.isEmpty())
            return name;
    return ClassDomain::program()->nameOf(*this);
}

void AppObject::init() {
    AniObject::init();
    AppStyles::initComponentsStyles(*this);
    // A scene's init() puts it on frame 1, so another frame means its timeline has moved on. An
    // object initialised then may be missing from the scene's collected list and shows itself.
    if (auto* scene = dynamic_cast<AppScene*>(parent()); scene && scene->currentFrame() != 1)
        setVisible(true);
}

void AppObject::destructor() {
    AniObject::destructor();
    stopAllTweens();
}

bool AppScene::multiLingual() const {
    Application* root = Application::getInstance();
    return root && root->multiLingual();
}

bool AppScene::useTextCopies() const {
    Application* root = Application::getInstance();
    return root && root->useTextCopies();
}

void AppScene::init() {
    AppObject::init();
    // The children are collected from frame 1, into an emptied list so that a repeated init()
    // holds none twice. App objects added later are not in it.
    gotoAndStop(1);
    _appObjects.clear();
    for (const auto& child : children())
        if (auto object = as<AppObject>(child))
            _appObjects.push_back(object);
    setVisible(true);
    _timeAddedToStage = Clock::now();
    if (Application* root = Application::getInstance(); root && root->useSEO)
        AppSEO::getInstance().actualizeByScene(getClassName());
    // Comes before the text copy, so that the copy reaches the new components and not placeholders
    // about to be removed.
    if (*REBUILD_COMPONENTS)
        buildComponents();
    if (useTextCopies())
        applyTextCopy();
    if (multiLingual())
        frameworkStage().on(LanguageEvent::CHANGE_LANGUAGE, this,
                            [this](const LanguageEvent& event) { applyTextCopy(event.language); });
}

void AppScene::applyTextCopy(const QString& language, display::Container* target) {
    const QString lang = language.isEmpty() ? Language::ACTUAL() : language;
    if (const auto copy = PageConfig::getPageCopy(getClassName()))
        copy->applyCopiesTo(target ? *target : *this, lang);
}

void AppScene::buildComponents() {
    static const std::pair<const char*, const char*> kinds[] = {{"cb", "nembrel.forms.ComboBox"},
                                                                {"ck", "nembrel.forms.CheckBox"},
                                                                {"rb", "nembrel.forms.RadioButton"},
                                                                {"inp", "nembrel.forms.TextInput"},
                                                                {"txt", "nembrel.forms.TextArea"}};
    for (int index = 0; index < numChildren(); ++index) {
        const Ref<display::DisplayObject> placeholder = childAt(index);
        for (const auto& [prefix, className] : kinds) {
            if (!placeholder->name().startsWith(prefix))
                continue;
            const auto component = as<display::DisplayObject>(ClassDomain::program()->create(className));
            // The placeholder stays in place when its class cannot be made, and the loop goes on
            // with the next child.
            if (!component) {
                error(QString("The component class %1 was not found.").arg(className));
                break;
            }
            component->setName(placeholder->name());
            component->setPosition(placeholder->position());
            component->setSize(placeholder->width(), placeholder->height());
            // Inserting here pushes the placeholder to index + 1. Removing it restores the child
            // count, so the loop skips no child and the stacking order is kept.
            addChildAt(component, index);
            removeChild(placeholder);
            break;
        }
    }
}

// Null both for a missing child and for one that is no app object; the methods that take an
// instance name then do nothing.
Ref<AppObject> AppScene::childObject(const QString& instanceName) const {
    return as<AppObject>(childByName(instanceName));
}

void AppScene::setInitStatus(const QString& instanceName, const TweenValues& status) {
    if (auto object = childObject(instanceName))
        object->setInitStatus(status);
}
void AppScene::setInStatus(const QString& instanceName, const TweenValues& status) {
    if (auto object = childObject(instanceName))
        object->setInStatus(status);
}
void AppScene::setOutStatus(const QString& instanceName, const TweenValues& status) {
    if (auto object = childObject(instanceName))
        object->setOutStatus(status);
}
void AppScene::objGoIn(const QString& instanceName) {
    if (auto object = childObject(instanceName))
        object->goIn();
}
void AppScene::objGoOut(const QString& instanceName) {
    if (auto object = childObject(instanceName))
        object->goOut();
}

void AppScene::dispatchInEvent() {
    dispatchEvent(AppSceneEvent(AppSceneEvent::SCENE_IN));
}

void AppScene::dispatchOutEvent() {
    dispatchEvent(AppSceneEvent(AppSceneEvent::SCENE_OUT));
}

// Starts each collected object, then waits for the tween end of those with a status for this
// direction. Of three objects, two with an in status, total is 2 and scene_in is raised when the
// counter goes from 1 to 2; the third is started but not waited for. The caller must have set the
// counter to 0, since it is compared for equality.
void AppScene::runObjects(bool goingIn) {
    int& count = goingIn ? _countOfAppObjectsIn : _countOfAppObjectsOut;
    std::vector<Ref<AppObject>> waited;
    for (const auto& object : _appObjects) {
        goingIn ? object->goIn() : object->goOut();
        if (goingIn ? object->inStatus().has_value() : object->outStatus().has_value())
            waited.push_back(object);
    }
    const auto total = int(waited.size());
    const auto done = [this, goingIn, total, &count] {
        if (++count == total)
            goingIn ? dispatchInEvent() : dispatchOutEvent();
    };
    if (total == 0) {
        goingIn ? dispatchInEvent() : dispatchOutEvent();
        return;
    }
    for (const auto& object : waited) {
        // One that has left the stage once raises no tween events any more: it counts as done at once.
        if (!object->hasEventLife()) {
            done();
            continue;
        }
        // Runs after this method has returned, so it picks the counter from the members again.
        // Listening once keeps a later tween of the same object from being counted.
        object->once(TweenEvent::TWEEN_STOP, this, [this, goingIn, total] {
            int& counted = goingIn ? _countOfAppObjectsIn : _countOfAppObjectsOut;
            if (++counted == total)
                goingIn ? dispatchInEvent() : dispatchOutEvent();
        });
    }
}

void AppScene::goIn() {
    AppObject::goIn();
    _countOfAppObjectsIn = 0;
    // Within 100 ms of init() the start is put off by a full 100 ms, not by the remainder: a call
    // 30 ms after init() starts at about 130 ms.
    const bool isEarly = Clock::now() - _timeAddedToStage < 100ms;
    // With an "in" label the timeline does the work: app objects hidden since construct() are
    // shown, but their in tweens are not run and scene_in is not raised here.
    if (hasFrameLabel("in")) {
        setVisible(true);
        for (const auto& object : _appObjects)
            object->setVisible(true);
        if (isEarly)
            after(100ms, [this] { gotoAndPlay("in"); });
        else
            gotoAndPlay("in");
        return;
    }
    if (_appObjects.empty()) {
        dispatchInEvent();
        return;
    }
    if (isEarly)
        after(100ms, [this] { runObjects(true); });
    else
        runObjects(true);
}

void AppScene::goOut() {
    AppObject::goOut();
    _countOfAppObjectsOut = 0;
    // The way out has no early delay. With an "out" label, neither the objects' out tweens nor
    // scene_out are started from here.
    if (hasFrameLabel("out")) {
        gotoAndPlay("out");
        return;
    }
    if (_appObjects.empty()) {
        dispatchOutEvent();
        return;
    }
    runObjects(false);
}

std::vector<Ref<AppPopup>>& AppPopupManager::POPUPS() {
    return popups;
}

Ref<AppPopup> AppPopupManager::openPopup(const QString& popupClassName, bool modal, bool allowMultipleInstances,
                                         const Value& data) {
    display::NativeStage& stage = frameworkStage();
    if (!std::exchange(*closeHandlersInstalled, true)) {
        stage.on(AppPopupEvent::CLOSE_POPUP, Owner::none(), [](const AppPopupEvent& event) {
            const auto popup = event.data().asObject<AppPopup>();
            auto& open = *popups;
            // A pop-up that is not listed is still removed from its parent below. The local
            // reference keeps the object alive once it has left the list.
            if (const auto found = std::ranges::find(open, popup); found != open.end())
                open.erase(found);
            if (popup)
                popup->removeFromParent();
        });
        stage.on(AppPopupEvent::CLOSE_ALL_POPUPS, Owner::none(), [] {
            // The list is emptied before the first removal, so code that changes it during a
            // removal cannot disturb this loop.
            for (const auto& popup : std::exchange(*popups, {}))
                popup->removeFromParent();
        });
    }
    // Has to precede creation, because construct() reads the slot while the object is being made.
    AppObject::SWAP_DATA = data;
    Application* root = Application::getInstance();
    const bool exists =
        root ? root->getLoadedClass(popupClassName) != nullptr : ClassDomain::program()->has(popupClassName);
    if (!exists) {
        // Nothing has taken the data, so the slot is emptied; otherwise the next app object made
        // would get it.
        AppObject::SWAP_DATA = false;
        error("Popup class " + green(popupClassName) + " not found.");
        return nullptr;
    }
    const auto popup =
        as<AppPopup>(root ? root->getClassInstance(popupClassName) : ClassDomain::program()->create(popupClassName));
    if (!popup) {
        AppObject::SWAP_DATA = false;
        error("Popup " + green(popupClassName) + " couldn't be created.");
        return nullptr;
    }
    popup->isModal = modal;
    popup->allowMultipleInstances = allowMultipleInstances;
    popup->data = data;
    if (modal || !root)
        stage.addChild(popup);
    else
        root->addChild(popup);
    popup->goIn();
    popups->push_back(popup);
    return popup;
}

} // namespace lm::nembrel
