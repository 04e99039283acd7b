/*
 * Defers the layout: changes to the children or the layout merely invalidate the group, and the
 * next draw does the work. It validates the children, collects those that take part, lets the
 * layout place them, and measures the group by the result.
 */
#include "platform/kit/layout/layout_group.h"

namespace lm::kit {

LayoutGroup::LayoutGroup() {
    followChildren();
}

void LayoutGroup::setLayout(Ref<Layout> layout) {
    // The old layout may live on elsewhere and must no longer invalidate this group. If the same
    // layout is set again, this also keeps it from being listened to twice.
    if (_layout)
        _layout->offAll(this);
    update(_layout, layout, Invalid::Layout);
    if (_layout)
        _layout->on(Layout::CHANGE, this, [this] { invalidate(Invalid::Layout); });
}

void LayoutGroup::addChildAt(Ref<DisplayObject> child, int index) {
    Control::addChildAt(std::move(child), index);
    invalidate(Invalid::Layout);
}

Ref<DisplayObject> LayoutGroup::removeChildAt(int index, bool dispose) {
    invalidate(Invalid::Layout);
    return Control::removeChildAt(index, dispose);
}

void LayoutGroup::setChildIndex(const Ref<DisplayObject>& child, int index) {
    Control::setChildIndex(child, index);
    invalidate(Invalid::Layout);
}

void LayoutGroup::validateChildren() {
    // Loops over a copy, since validating a child may change the list of children.
    for (const auto& child : std::vector(children()))
        if (const auto control = as<Control>(child))
            control->validate();
}

void LayoutGroup::draw() {
    validateChildren();
    // Taken after validation, which may add or remove children. The copy holds references, so the
    // bare pointers in `items` stay valid while the layout runs.
    const auto keptAlive = children();
    std::vector<DisplayObject*> items;
    for (const auto& child : keptAlive) {
        const auto control = as<Control>(child);
        if (child.get() != focusIndicator() && (!control || control->includeInLayout()))
            items.push_back(child.get());
    }
    _contentSize = _layout ? _layout->layOut(items, layoutBounds()) : extentOf(items);
    setMeasuredSize(_contentSize);
    if (_clipContent)
        setClipRect(localBounds());
    else if (isInvalid(Invalid::Style) && clipRect() == localBounds())
        setClipRect({});
}

} // namespace lm::kit
