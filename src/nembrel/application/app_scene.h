#pragma once

#include "nembrel/application/events.h"
#include "nembrel/display/ani_object.h"
#include "platform/core/global.h"

namespace lm::nembrel {

/// A framework view: invisible until it goes in or gets a start status, with the data it was created with.
class AppObject : public AniObject {
public:
    /// The data for the next app object to be made; false once taken.
    static inline Global<Value> SWAP_DATA{[] { return Value(false); }};

    AppObject();

    Value data;

    /// Assigns each entry it can take, then shows the object.
    void setInitStatus(const TweenValues& status);
    const std::optional<TweenValues>& inStatus() const { return _inStatus; }
    void setInStatus(std::optional<TweenValues> status) { _inStatus = std::move(status); }
    const std::optional<TweenValues>& outStatus() const { return _outStatus; }
    void setOutStatus(std::optional<TweenValues> status) { _outStatus = std::move(status); }

    virtual void goIn();
    virtual void goOut();
    /// The dotted class name under which the class was defined, in the application's libraries or the program.
    QString getClassName() const;

protected:
    void construct() override;
    void init() override;
    void destructor() override;

private:
    std::optional<TweenValues> _inStatus, _outStatus;
};

/// A page of the application: it goes in and out through its timeline's "in" and "out" labels, or by tweening its
/// app objects, and then raises "scene_in" or "scene_out". On start it sets its deep link, rebuilds placeholders and
/// applies its text copy.
class AppScene : public AppObject {
public:
    static inline Global<bool> REBUILD_COMPONENTS;

    bool multiLingual() const;
    bool useTextCopies() const;

    void goIn() override;
    void goOut() override;
    void setInitStatus(const QString& instanceName, const TweenValues& status);
    void setInStatus(const QString& instanceName, const TweenValues& status);
    void setOutStatus(const QString& instanceName, const TweenValues& status);
    void objGoIn(const QString& instanceName);
    void objGoOut(const QString& instanceName);
    void dispatchInEvent();
    void dispatchOutEvent();

    const std::vector<Ref<AppObject>>& appObjects() const { return _appObjects; }
    using AppObject::setInitStatus;
    using AppObject::setInStatus;
    using AppObject::setOutStatus;

protected:
    void init() override;
    /// In the event's language, else the current one, onto the given container or the scene.
    virtual void applyTextCopy(const QString& language = {}, display::Container* target = nullptr);
    virtual void buildComponents();

private:
    Ref<AppObject> childObject(const QString& instanceName) const;
    void runObjects(bool goingIn);

    std::vector<Ref<AppObject>> _appObjects;
    int _countOfAppObjectsIn = 0, _countOfAppObjectsOut = 0;
    Millis _timeAddedToStage{0};
};

class AppPopup : public AppScene {
public:
    bool isModal = false;
    bool allowMultipleInstances = false;
};

/// Opens pop-ups and closes them on the close requests that reach the stage.
struct AppPopupManager {
    AppPopupManager() = delete;

    /// Checks none of the root's rules. Null when the class is missing or is no pop-up.
    static Ref<AppPopup> openPopup(const QString& popupClassName, bool modal = false,
                                   bool allowMultipleInstances = false, const Value& data = nullptr);
    static std::vector<Ref<AppPopup>>& POPUPS();
};

} // namespace lm::nembrel
