#pragma once

#include "platform/engine/ray_picker.h"

namespace lm::display {
class MouseEvent;
class NativeStage;
} // namespace lm::display

namespace lm::engine {

/// The mouse, or the first finger, on an entity that accepts it. It bubbles up the scene tree.
class MouseEvent3D : public Event {
public:
    using Type = EventType<MouseEvent3D>;

    static constexpr Type MOUSE_OVER{"mouseOver3d", Bubbles};
    static constexpr Type MOUSE_OUT{"mouseOut3d", Bubbles};
    static constexpr Type MOUSE_MOVE{"mouseMove3d", Bubbles};
    static constexpr Type MOUSE_DOWN{"mouseDown3d", Bubbles};
    static constexpr Type MOUSE_UP{"mouseUp3d", Bubbles};
    static constexpr Type CLICK{"click3d", Bubbles};
    static constexpr Type DOUBLE_CLICK{"doubleClick3d", Bubbles};
    static constexpr Type MOUSE_WHEEL{"mouseWheel3d", Bubbles};

    MouseEvent3D(const Type& type, Hit hit, QPointF stagePosition, int delta = 0)
        : Event(type), hit(std::move(hit)), stagePosition(stagePosition), delta(delta) {}

    /// For `MOUSE_OUT` it only names the entity.
    Hit hit;
    QPointF stagePosition;
    /// As in the native wheel event.
    int delta;
};

/// Turns native mouse events over the views of one context into `MouseEvent3D`s, asking the views from the top down.
/// It knows nothing of 2D controls that lie over the picture.
class MouseManager : public Object {
public:
    explicit MouseManager(display::NativeStage& stage);

    /// On top of the others. A view does this itself when it comes to share the context.
    void addViewLayer(View& view);
    void removeViewLayer(View& view);

    /// Tests the resting pointer again when a view asks for that.
    void onFrame();

private:
    void relay(const display::MouseEvent& event, const MouseEvent3D::Type& type);
    /// Looks at what is under the pointer now, and raises out and over when that has changed.
    std::optional<Hit> updateHover();

    std::vector<Weak<View>> _layers;
    /// Nothing while the pointer is over no view.
    std::optional<QPointF> _pointer;
    Weak<Entity> _hovered;
    Weak<Entity> _pressed;
};

} // namespace lm::engine
