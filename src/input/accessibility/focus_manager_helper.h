#pragma once

namespace lm {

namespace display {
class DisplayObject;
}
namespace kit {
class ScrollContainer;
}

/// What the keyboard focus manager asks about the objects that it meets.
struct FocusManagerHelper {
    FocusManagerHelper() = delete;

    /// The child, or null when it has no parent, is hidden, disabled or out of the layout, or its parent is a focus
    /// group.
    static display::DisplayObject* getAsFocusAble(display::DisplayObject* child);
    /// The nearest one above the child, or null.
    static kit::ScrollContainer* getScrollContainerParent(const display::DisplayObject* child);
    /// Brings the child to the middle of the view, as far as the content reaches. Either may be null.
    static void adjustScrollContainerScroll(kit::ScrollContainer* container, const display::DisplayObject* child);

    /// Tells the screen reader that an object has received the focus.
    static void announceFocus(display::DisplayObject& target, bool isClickFocus);
};

} // namespace lm
