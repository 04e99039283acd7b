#pragma once

#include "platform/display/display_object.h"
#include "platform/display/input/touch_event.h"

namespace lm {

/// Hears of a persistent drag. The dragged view may implement it, and so may one other `Object`; the view hears first.
class IDragListener {
public:
    virtual ~IDragListener() = default;

    virtual void onDragStart(display::DisplayObject& /*view*/) {}
    virtual void onDrag(display::DisplayObject& /*view*/) {}
    virtual void onDragStop(display::DisplayObject& /*view*/) {}
};

/// Lets views follow a touch.
struct DragUtil {
    DragUtil() = delete;

    /// The view; its position after the movement; the pointer in the parent's space (on release, less the point at
    /// which the view was grabbed); the movement on the stage; the event.
    using Handler = Callback<display::DisplayObject&, QPointF, QPointF, QPointF, display::TouchEvent&>;
    /// Its x and y are the least position, and its width and height the greatest position, not a size.
    using Bounds = std::optional<QRectF>;

    /// Follows the touches of the view's stage from now until one of them ends.
    static void dragUntilRelease(display::DisplayObject& view, Handler onMove, Handler onRelease,
                                 bool autoUpdatePosition = true);

    /// The view follows every touch that begins on it. A view that is draggable already stays as it is.
    static void makeDragable(display::DisplayObject& view, const Bounds& bounds = {},
                             const Weak<IDragListener>& listener = {});
    /// These three do nothing for a view that is not draggable.
    static void makeUnDragable(display::DisplayObject& view);
    static void changeBounds(display::DisplayObject& view, const Bounds& bounds);
    static void setListenerObject(display::DisplayObject& view, const Weak<IDragListener>& listener);
};

} // namespace lm
