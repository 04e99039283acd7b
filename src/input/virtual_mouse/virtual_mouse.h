#pragma once

#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

#include <set>

namespace lm {

/// Marks the events of a `VirtualMouse`, for listeners that must tell them from real ones.
struct IVirtualMouseEvent {
    virtual ~IVirtualMouseEvent() = default;

    static bool marks(const Event& event) { return dynamic_cast<const IVirtualMouseEvent*>(&event) != nullptr; }
};

class VirtualMouseEvent : public Event, public IVirtualMouseEvent {
public:
    using Event::Event;
};

class VirtualMouseMouseEvent : public display::MouseEvent, public IVirtualMouseEvent {
public:
    using MouseEvent::MouseEvent;
};

/// Raises on the native stage the events that a real mouse at its location would cause, and each of them again on
/// itself.
class VirtualMouse : public EventDispatcher {
public:
    static constexpr EventType<> UPDATE{"update"};

    explicit VirtualMouse(display::NativeStage* stage = nullptr, double startX = 0, double startY = 0);

    display::NativeStage* stage() const { return _stage.get(); }
    void setStage(display::NativeStage* stage);
    /// As it was before its dispatch; null before the first. Wheel events do not count.
    const Event* lastEvent() const { return _lastEvent.get(); }
    bool mouseIsDown() const { return _state.isLeftDown; }

    double x() const { return _state.location.x(); }
    void setX(double x) { setPosition(x, y()); }
    double y() const { return _state.location.y(); }
    void setY(double y) { setPosition(x(), y); }
    void setPosition(double x, double y) { setLocation({x, y}); }
    QPointF getLocation() const { return _state.location; }
    void setLocation(QPointF location);

    void press() { setButton(_state.isLeftDown, true); }
    void release() { setButton(_state.isLeftDown, false); }
    void rightPress() { setButton(_state.isRightDown, true); }
    void rightRelease() { setButton(_state.isRightDown, false); }
    void click();
    void doubleClick();
    void wheel(int delta);

    /// While locked, changes are only recorded; the next update makes one step of them all.
    void lock() { _isLocked = true; }
    void unlock();
    void unlockWithoutUpdate() { _isLocked = false; }

    /// The wheel cannot be disabled.
    void disableEvent(const EventName& type) { _disabledEvents.emplace(type.name); }
    void enableEvent(const EventName& type) { _disabledEvents.erase(std::string(type.name)); }
    /// The mouse sees through that object and its descendants.
    void ignore(display::DisplayObject& object);
    void unignore(display::DisplayObject& object);

    void update() { dispatch(UPDATE); }

protected:
    void construct() override;

private:
    struct State {
        QPointF location;
        bool isLeftDown = false;
        bool isRightDown = false;
    };
    struct ButtonEvents {
        EventName down, up, click;
    };

    void setButton(bool& button, bool isDown);
    void updateUnlessLocked();
    void synthesize();
    void synthesizeMove(display::DisplayObject& target);
    void synthesizeCrossing(display::DisplayObject& from, display::DisplayObject& to);
    void synthesizeButton(const ButtonEvents& events, display::DisplayObject& target, bool isDown);
    display::DisplayObject& findTarget() const;
    VirtualMouseMouseEvent mouseEvent(const EventName& type, display::DisplayObject& related) const;
    template <class E>
    void send(const E& event, display::DisplayObject& target);

    Weak<display::NativeStage> _stage;
    State _state;
    /// As of the last update.
    State _reported;
    Weak<display::DisplayObject> _target;
    Weak<display::DisplayObject> _downTarget;
    Modifiers _modifiers;
    std::optional<int> _pendingWheel;
    bool _isLocked = false;
    bool _isDoubleClick = false;
    bool _wasInside = true;
    std::set<std::string> _disabledEvents;
    std::vector<Weak<display::DisplayObject>> _ignored;
    std::unique_ptr<Event> _lastEvent;
};

} // namespace lm
