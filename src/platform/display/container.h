#pragma once

#include "platform/display/display_object.h"

#include <vector>

namespace lm::display {

/// A display object made of others, the first at the bottom. It owns its children and disposes them with itself.
/// An index out of range, a null child and a cycle throw.
class Container : public DisplayObject {
public:
    ~Container() override;

    int numChildren() const { return static_cast<int>(_children.size()); }
    /// Copy the list before you loop over it and add, remove or dispose children.
    const std::vector<Ref<DisplayObject>>& children() const { return _children; }
    const Ref<DisplayObject>& childAt(int index) const;
    /// Null when there is none; an empty name matches nothing.
    Ref<DisplayObject> childByName(const QString& name) const;
    /// −1 for an object that is not a child.
    int childIndex(const DisplayObject* child) const;
    int childIndex(const Ref<DisplayObject>& child) const { return childIndex(child.get()); }
    /// Whether the object is this one or any descendant.
    bool contains(const DisplayObject* object) const { return object && object->isWithin(this); }
    bool contains(const Ref<DisplayObject>& object) const { return contains(object.get()); }

    /// Puts the child on top, taking it from its former parent, and hands it back: `_icon = addChild(make<Image>(…))`.
    template <std::derived_from<DisplayObject> T>
    Ref<T> addChild(Ref<T> child) {
        addChildAt(child, numChildren());
        return child;
    }
    /// Every addition comes through here, and every removal through `removeChildAt`.
    virtual void addChildAt(Ref<DisplayObject> child, int index);
    /// Does nothing for null or an object that is not a child.
    void removeChild(const DisplayObject* child, bool dispose = false);
    void removeChild(const Ref<DisplayObject>& child, bool dispose = false) { removeChild(child.get(), dispose); }
    virtual Ref<DisplayObject> removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    /// An index past the end means the top.
    virtual void setChildIndex(const Ref<DisplayObject>& child, int index);
    void swapChildren(Ref<DisplayObject> first, Ref<DisplayObject> second);

    /// When true, the container is the target of whatever hits its descendants.
    void setTouchGroup(bool isGroup) { _touchGroup = isGroup; }

    /// Raises a non-bubbling event on this object and on each descendant that listens, parents first.
    /// An exception from one of them is reported as uncaught, and the others still hear the event.
    void broadcast(Event& event);

    /// Around all children, the hidden ones too.
    QRectF localBounds() const override;

protected:
    void paint(QPainter& painter) const override;
    /// Its children mark what they paint.
    std::optional<QRectF> paintedBounds() const override { return std::nullopt; }
    /// The topmost child that is hit; a container has no area of its own.
    DisplayObject* hitContent(QPointF localPoint) override;
    void onDispose() override;

private:
    static void announce(const Ref<DisplayObject>& object, bool isOnStage);
    static void forgetStage(DisplayObject& object);
    void checkIndex(int index, int count) const;
    void collectListeners(const EventName& type, std::vector<Ref<DisplayObject>>& found);

    std::vector<Ref<DisplayObject>> _children;
    bool _touchGroup = false;
};

} // namespace lm::display
