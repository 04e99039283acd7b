#pragma once

#include "platform/display/display_object.h"

namespace lm::nembrel {

/// Button-like pointer events of any display object, raised by its `SimpleMouseEventHandler`. They bubble.
class SimpleMouseEvent : public Event {
public:
    static constexpr EventType<SimpleMouseEvent> PRESS{"onPress", Bubbles};
    static constexpr EventType<SimpleMouseEvent> RELEASE{"onRelease", Bubbles};
    static constexpr EventType<SimpleMouseEvent> RELEASE_OUTSIDE{"onReleaseOutside", Bubbles};
    static constexpr EventType<SimpleMouseEvent> ROLL_OVER{"onRollOver", Bubbles};
    static constexpr EventType<SimpleMouseEvent> ROLL_OUT{"onRollOut", Bubbles};
    static constexpr EventType<SimpleMouseEvent> DRAG_OVER{"onDragOver", Bubbles};
    static constexpr EventType<SimpleMouseEvent> DRAG_OUT{"onDragOut", Bubbles};

    explicit SimpleMouseEvent(const EventName& type, bool bubbles = true) : Event(type) { setBubbles(bubbles); }
};

/// Turns the pointer notifications of one display object into `SimpleMouseEvent`s on it. One handler per target.
class SimpleMouseEventHandler : public Object {
public:
    /// A target that has a handler gets a new one in its place.
    static void register_(display::DisplayObject& target, bool trackAsMenu = false);
    static void unregister(display::DisplayObject& target);
    static bool isRegistered(const display::DisplayObject& target);

    SimpleMouseEventHandler(display::DisplayObject& target, bool trackAsMenu);

protected:
    void construct() override;
    void onDispose() override;

private:
    bool holdsFocus() const;

    Weak<display::DisplayObject> _target;
    bool _trackAsMenu;
    bool _isButtonDown = false;
    Listener _stageRelease;
};

/// The step of a vertical scroll bar in text mode.
class ScrollEvent : public Event {
public:
    static constexpr EventType<ScrollEvent> VERTICAL{"verticalScroll"};
    static constexpr EventType<ScrollEvent> HORIZONTAL{"horizontalScroll"};

    ScrollEvent(const EventName& type, double delta, double position)
        : Event(type), _direction(type.text()), _delta(delta), _position(position) {}

    const QString& direction() const { return _direction; }
    double delta() const { return _delta; }
    double position() const { return _position; }

private:
    QString _direction;
    double _delta, _position;
};

struct ScrollbarDirection {
    static inline const QString HORIZONTAL = "horizontal";
    static inline const QString VERTICAL = "vertical";
};

} // namespace lm::nembrel
