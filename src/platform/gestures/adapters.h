#pragma once

/// The three things that gesture recognition needs from a program; install them in the `TouchManager`.

#include "platform/core/object.h"

#include <QPointF>

#include <vector>

namespace lm::gestures {

class TouchManager;

/// Reports some source of input to the touch manager.
class InputAdapter : public Object {
public:
    /// Called once it is installed and has its manager: start listening.
    virtual void init() = 0;

    void setTouchesManager(TouchManager* manager);

protected:
    /// Null before it is installed and after it is disposed.
    TouchManager* touchesManager() const;
    void onDispose() override;

private:
    Weak<Object> _manager;
};

/// Finds the object on which a touch begins.
class HitTester : public Object {
public:
    /// `possibleTarget` is what the input adapter reported, if anything. Null leaves the question to the next tester.
    virtual Ref<Object> hitTest(QPointF stagePoint, const Ref<Object>& possibleTarget) = 0;
};

/// Explains one kind of tree. A touch is offered to the gestures of every object in the hierarchy of what it hit, and
/// two gestures compete when the target of one contains that of the other.
class DisplayListAdapter : public Object {
public:
    /// Whether the object belongs to this kind of tree.
    virtual bool accepts(const Object& object) const = 0;
    /// An accepted object and its parents, innermost first.
    virtual std::vector<Ref<Object>> getHierarchy(Object& object) const = 0;
    /// Whether an accepted target is or holds the object, which may be of any kind. At first: whether the target is in
    /// the object's hierarchy, by whichever adapter accepts the object.
    virtual bool contains(const Object& target, Object& object) const;
};

} // namespace lm::gestures
