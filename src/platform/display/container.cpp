/*
 * Keeps an ordered list of children and tells them when they join or leave a parent and the stage.
 * The list owns the children by reference, while each child points back to its parent with a plain
 * pointer, so the two must change together. `_isAnnounced` records what an object was last told
 * about the stage and keeps events from repeating. Listeners run in the middle of these changes
 * and may rearrange the tree, so methods hold references, walk copies and look up positions again
 * after dispatching.
 */
#include "platform/display/container.h"

#include "platform/core/errors.h"
#include "platform/display/stage.h"

#include <QScopedValueRollback>

namespace lm::display {

// Children held elsewhere outlive the container, so their parent pointers must be cleared. No
// events are sent from here; the stage flags are just reset.
Container::~Container() {
    for (const auto& child : _children) {
        child->_parent = nullptr;
        if (child->_isAnnounced)
            forgetStage(*child);
    }
}

// Resets the flags of a whole subtree silently. With a flag left set, the next arrival on a stage
// would send no `ADDED_TO_STAGE`.
void Container::forgetStage(DisplayObject& object) {
    object._isAnnounced = false;
    if (const auto* container = dynamic_cast<Container*>(&object))
        for (const auto& child : container->_children)
            forgetStage(*child);
}

// `count` is the first index not allowed: access passes the number of children, insertion one
// more.
void Container::checkIndex(int index, int count) const {
    if (index < 0 || index >= count)
        throw Error(QString("%1: there is no child index %2").arg(className()).arg(index));
}

const Ref<DisplayObject>& Container::childAt(int index) const {
    checkIndex(index, numChildren());
    return _children[index];
}

Ref<DisplayObject> Container::childByName(const QString& name) const {
    // Otherwise an empty name would match the first unnamed child.
    if (name.isEmpty())
        return nullptr;
    const auto found = std::ranges::find(_children, name, &DisplayObject::name);
    return found == _children.end() ? nullptr : *found;
}

int Container::childIndex(const DisplayObject* child) const {
    if (!child || child->_parent != this)
        return -1;
    return int(std::ranges::find(_children, child, &Ref<DisplayObject>::get) - _children.begin());
}

void Container::addChildAt(Ref<DisplayObject> child, int index) {
    // Taking in itself or an ancestor would close a loop in the tree, and the recursive walks
    // would not end.
    if (!child || isWithin(child.get()) || child->_isStage)
        throw Error(className() +
                    ": a child must exist, and be neither a stage nor the container or an ancestor of it");
    checkIndex(index, numChildren() + 1);
    // Within the same parent this is only a move, without events.
    if (child->_parent == this)
        return setChildIndex(child, index);

    const auto self = ref(this);
    // A listener of the removal may have given it yet another parent.
    while (child->_parent)
        child->removeFromParent();
    // Listeners of the removal may have shortened this list since the index was checked.
    _children.insert(_children.begin() + std::min(index, numChildren()), child);
    child->_parent = this;
    requestRedraw();

    // If a listener takes the child off the stage again, `announce` finds no stage and sends
    // nothing.
    child->dispatch(ADDED);
    announce(child, true);
}

void Container::removeChild(const DisplayObject* child, bool dispose) {
    if (const int index = childIndex(child); index >= 0)
        removeChildAt(index, dispose);
}

Ref<DisplayObject> Container::removeChildAt(int index, bool dispose) {
    const auto self = ref(this);
    const Ref<DisplayObject> child = childAt(index);
    // A listener that removes the child once more finds it leaving, and just takes it out.
    if (!child->_isLeaving) {
        // Reset at the end of this block, before the child is taken out. Until then a nested
        // removal takes the other branch, so `REMOVED` is not sent twice.
        const QScopedValueRollback leaving(child->_isLeaving, true);
        // Both removal events go out while the child is still in place, so listeners can still
        // reach its parent and stage.
        child->dispatch(REMOVED);
        if (child->_parent == this)
            announce(child, false);
    } else {
        announce(child, false);
    }
    if (child->_parent == this) {
        // Searched afresh, as a listener may have shifted the child from `index`.
        _children.erase(_children.begin() + childIndex(child));
        child->_parent = nullptr;
        // A listener may have added something to it while it still counted as on the stage.
        if (stage())
            forgetStage(*child);
        requestRedraw();
    }
    if (dispose)
        child->dispose();
    return child;
}

void Container::announce(const Ref<DisplayObject>& object, bool isOnStage) {
    if (isOnStage && !object->stage())
        return;
    if (!isOnStage && !object->_isAnnounced && !object->stage())
        return;
    // The flag changes before the dispatch, so a listener that causes another announcement of the
    // same state does not repeat the event.
    if (std::exchange(object->_isAnnounced, isOnStage) != isOnStage)
        object->dispatch(isOnStage ? ADDED_TO_STAGE : REMOVED_FROM_STAGE);
    if (const auto* container = dynamic_cast<Container*>(object.get()))
        for (const auto& child : std::vector(container->_children))
            if (child->_parent == container)
                announce(child, isOnStage);
}

void Container::removeChildren(bool dispose) {
    const auto self = ref(this);
    // A child that a listener has already taken out has index -1 by its turn and is skipped.
    for (const auto& child : std::vector(_children))
        removeChild(child, dispose);
}

// `index` is the place after the move, and one past the end means the last. Moving A to 2 in A B C
// D gives B C A D. Something that is not a child has index -1 and throws.
void Container::setChildIndex(const Ref<DisplayObject>& child, int index) {
    const int from = childIndex(child);
    const int to = std::min(index, numChildren() - 1);
    checkIndex(from, numChildren());
    checkIndex(to, numChildren());
    if (from == to)
        return;
    auto moved = std::move(_children[from]);
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + to, std::move(moved));
    requestRedraw();
}

// Taken by value, because a reference from `childAt` names a slot whose content changes with the
// first move. Swapping A and C in A B C D goes through B C A D to C B A D.
void Container::swapChildren(Ref<DisplayObject> first, Ref<DisplayObject> second) {
    const int firstIndex = childIndex(first), secondIndex = childIndex(second);
    checkIndex(firstIndex, numChildren());
    checkIndex(secondIndex, numChildren());
    setChildIndex(first, secondIndex);
    setChildIndex(second, firstIndex);
}

void Container::collectListeners(const EventName& type, std::vector<Ref<DisplayObject>>& found) {
    for (const auto& child : _children) {
        if (child->hasListener(type))
            found.push_back(child);
        if (auto* container = dynamic_cast<Container*>(child.get()))
            container->collectListeners(type, found);
    }
}

void Container::broadcast(Event& event) {
    const auto self = ref(this);
    std::vector<Ref<DisplayObject>> listening;
    // The listeners are gathered before anything is dispatched, so those added during the
    // broadcast wait for the next one, and objects that have left by their turn are passed over.
    collectListeners(event.type(), listening);
    guarded([&] { dispatchEvent(event); });
    for (const auto& object : listening)
        if (contains(object))
            guarded([&] { object->dispatchEvent(event); });
}

QRectF Container::localBounds() const {
    if (_children.empty())
        return {};
    // Built from the edges because `QRectF::united` ignores a null rectangle, while here a child
    // without size still counts with its position.
    double left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    for (const auto& child : _children) {
        const QRectF area = child->bounds();
        left = std::min(left, area.left());
        top = std::min(top, area.top());
        right = std::max(right, area.right());
        bottom = std::max(bottom, area.bottom());
    }
    return {QPointF(left, top), QPointF(right, bottom)};
}

// Later children paint over earlier ones, which is why the hit test walks from the end.
void Container::paint(QPainter& painter) const {
    for (const auto& child : _children)
        child->render(painter);
}

DisplayObject* Container::hitContent(QPointF localPoint) {
    // By index, because a child's hit test may bring it up to date and so rearrange its siblings.
    for (int i = numChildren() - 1; i >= 0; i = std::min(i, numChildren()) - 1) {
        // Keeps the child alive should its hit test take it out of the list.
        const Ref<DisplayObject> child = _children[i];
        bool isInvertible = false;
        // A child scaled to zero has no inverse and cannot be hit.
        const QTransform toChild = child->transform().inverted(&isInvertible);
        if (DisplayObject* hit = isInvertible ? child->hitTest(toChild.map(localPoint)) : nullptr)
            return _touchGroup ? this : hit;
    }
    return nullptr;
}

void Container::onDispose() {
    // Leaves the parent first, so the subtree hears of leaving the stage while its children are
    // still in it. The loop then runs until the list is empty, which also covers children added by
    // listeners meanwhile.
    removeFromParent();
    // Not through the virtual removal: subclasses have already let go of what their overrides need.
    while (!_children.empty())
        Container::removeChildAt(numChildren() - 1, true);
    DisplayObject::onDispose();
}

} // namespace lm::display
