#pragma once

#include "platform/engine/node.h"

namespace lm::engine {

class Controller;

/// A node that is something itself: a mesh, a set of lines, a light or a camera.
class Entity : public Node {
public:
    Entity* asEntity() override { return this; }
    /// The box around the entity's own shape, in its own space.
    virtual Box bounds() const { return {}; }
    /// Where a ray in the entity's own space first meets its shape for a picker that tests bounds: 0 when it starts
    /// inside, nothing when it misses. Entities whose shape is no box narrow it down.
    virtual std::optional<double> entryDistance(const Ray& localRay) const { return bounds().entryDistance(localRay); }

    /// The controller that last took this entity as its target.
    Ref<Controller> controller() const { return _controller.lock(); }
    /// Within one scene update, the controllers of entities with a higher priority run first.
    int updatePriority() const { return _updatePriority; }
    void setUpdatePriority(int priority) { _updatePriority = priority; }

protected:
    Box ownSceneBounds() const override { return bounds().transformed(sceneTransform()); }

private:
    friend class Controller;

    Weak<Controller> _controller;
    int _updatePriority = 0;
};

/// Moves one entity, a step at a time and only on request, so that one at rest costs nothing.
/// Neither keeps the other alive.
class Controller : public EventDispatcher {
public:
    Ref<Entity> targetObject() const { return _target.lock(); }
    virtual void setTargetObject(const Ref<Entity>& target);

    /// While it is off, requests are kept but no view acts on them.
    bool autoUpdate() const { return _autoUpdate; }
    void setAutoUpdate(bool enabled) { _autoUpdate = enabled; }

    /// Has `update(true)` called once, the next time a view that shows the target updates its scene.
    void requestUpdate() { _updateRequested = true; }
    bool isUpdateRequested() const { return _updateRequested; }
    /// What a view calls while it updates its scene.
    void updateIfRequested();

    virtual void update(bool interpolate = true) = 0;

private:
    Weak<Entity> _target;
    bool _autoUpdate = true;
    bool _updateRequested = false;
};

} // namespace lm::engine
