#pragma once

#include "platform/engine/asset.h"
#include "platform/engine/math.h"

#include <vector>

namespace lm::engine {

class Entity;
class LightPicker;
class Scene;

/// A place in the scene tree: a transform and children. On its own it is the plain 3D container.
///
/// A parent owns its children, and disposing a node disposes them too. The transform scales, turns about
/// X, Y and Z in degrees, and then moves. "Scene" values are absolute; all others are in the parent's space.
/// `x`, `y`, `z`, `rotationX` to `rotationZ` and `scaleX` to `scaleZ` can be tweened by name.
class Node : public Asset {
public:
    /// All four are raised at once, and only for a real change.
    static constexpr EventType<> POSITION_CHANGED{"positionChanged"};
    static constexpr EventType<> ROTATION_CHANGED{"rotationChanged"};
    static constexpr EventType<> SCALE_CHANGED{"scaleChanged"};
    /// Also raised when an ancestor moves and when the node changes its parent.
    static constexpr EventType<> SCENE_TRANSFORM_CHANGED{"sceneTransformChanged"};

    ~Node() override;

    QString kind() const override { return "Node"; }
    const PropertyTable& properties() const override;
    /// Null for a plain container. Cheaper than a cast, for walks that run in every frame.
    virtual Entity* asEntity() { return nullptr; }

    double x() const { return _placement.position.x; }
    double y() const { return _placement.position.y; }
    double z() const { return _placement.position.z; }
    void setX(double value);
    void setY(double value);
    void setZ(double value);
    Vector3 position() const { return _placement.position; }
    virtual void setPosition(const Vector3& position);
    /// The same as setting the three coordinates, with one notification.
    void moveTo(double x, double y, double z);

    double rotationX() const { return _placement.rotation.x; }
    double rotationY() const { return _placement.rotation.y; }
    double rotationZ() const { return _placement.rotation.z; }
    void setRotationX(double degrees);
    void setRotationY(double degrees);
    void setRotationZ(double degrees);
    Vector3 rotation() const { return _placement.rotation; }
    void setRotation(const Vector3& degrees);
    /// Turns the node where it stands, about an axis given in its parent's space.
    void rotate(const Vector3& axis, double degrees);
    /// Points the node's +z at a point of its parent's space. Nothing happens when it stands on that point.
    void lookAt(const Vector3& target, const Vector3& up = Y_AXIS);

    double scaleX() const { return _placement.scale.x; }
    double scaleY() const { return _placement.scale.y; }
    double scaleZ() const { return _placement.scale.z; }
    void setScaleX(double value);
    void setScaleY(double value);
    void setScaleZ(double value);
    Vector3 scale() const { return _placement.scale; }
    void setScale(const Vector3& scale);
    void setScale(double uniform) { setScale(Vector3(uniform)); }

    const Matrix4& transform() const;
    virtual void setTransform(const Matrix4& transform);
    const Matrix4& sceneTransform() const;
    Matrix4 inverseSceneTransform() const { return inverted(sceneTransform()); }
    Vector3 scenePosition() const { return positionOf(sceneTransform()); }
    /// The box around everything at and below this node, shown or not; empty when nothing there has a size. A
    /// descendant that does not `widensAncestors` is left out with all below it.
    Box sceneBounds() const;
    /// Whether this node and those below it count in the bounds of its ancestors: not so for what annotates an
    /// object without being of its shape, such as a label, whose text may reach far, and which a camera that fits
    /// the object, or a lens that takes its depth from it, is not to follow.
    virtual bool widensAncestors() const { return true; }

    /// The point that a scene file keeps beside the transform, in the node's own space. It is data only: the
    /// transform alone places the node.
    Vector3 pivot() const { return _pivot; }
    void setPivot(const Vector3& pivot) { _pivot = pivot; }
    /// On at first. Off for helpers that belong to a higher library's own drawing (labels), which a scene
    /// document leaves out together with everything below them.
    bool isMirrored() const { return _mirrored; }
    void setMirrored(bool mirrored) { _mirrored = mirrored; }

    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    /// Whether the node and all its ancestors are visible.
    bool isShown() const;

    /// Off at first: only nodes that ask for it are found by the pointer.
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool enabled) { _mouseEnabled = enabled; }
    /// Switching it off hides all descendants from the pointer.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool enabled) { _mouseChildren = enabled; }
    bool acceptsMouse() const;

    Node* parent() const { return _parent; }
    /// The scene at the root of this node's tree, if it is one.
    const Scene* scene() const;
    const std::vector<Ref<Node>>& children() const { return _children; }
    /// Appends the child, taking it from its former parent. Throws when that would close a loop.
    void addChild(Ref<Node> child);
    /// Does nothing for a node that is not a child.
    void removeChild(const Ref<Node>& child);
    void removeFromParent();
    /// True for the node itself and for every descendant.
    bool contains(const Node& node) const;

    /// Calls `visitor(Node&)` for this node and its descendants, parents first and siblings in order. It must not
    /// change the tree. The walk is a loop, so a tree built in code may be as deep as it likes.
    template <class Visitor>
    void visit(Visitor&& visitor) {
        // A leaf, which most transform changes meet, needs no list.
        if (_children.empty()) {
            visitor(*this);
            return;
        }
        std::vector<Node*> pending{this};
        while (!pending.empty()) {
            Node& node = *pending.back();
            pending.pop_back();
            visitor(node);
            for (auto child = node._children.rbegin(); child != node._children.rend(); ++child)
                pending.push_back(child->get());
        }
    }

    /// How many places in child lists the removals of this run have looked at, for the tests that show a
    /// disposal to take time in proportion to the nodes.
    static std::size_t childSlotsSearched();

protected:
    void onDispose() override;
    EventDispatcher* eventParent() const override { return _parent; }
    /// The box around what this node itself shows, in scene space.
    virtual Box ownSceneBounds() const { return {}; }
    /// Called when a stale scene transform has been worked out again.
    virtual void onSceneTransformComputed(const Matrix4&) const {}
    /// The scene transform from the parent's, which is null at the root. Nodes that keep their own size whatever
    /// their ancestors' scale override it; the result is kept until the node or an ancestor moves.
    virtual Matrix4 composeSceneTransform(const Matrix4* parentSceneTransform) const;
    /// For such nodes: what `composeSceneTransform` depends on has changed.
    void refreshSceneTransform() { invalidateSceneTransform(); }

private:
    void place(const Placement& placement, const Matrix4* exactTransform = nullptr);
    void setOrientation(const Matrix4& orientation);
    void invalidateSceneTransform();

    Placement _placement;
    mutable Matrix4 _transform;
    mutable Matrix4 _sceneTransform;
    mutable bool _transformIsStale = false;
    mutable bool _sceneTransformIsStale = false;
    Vector3 _pivot;
    bool _mirrored = true;
    bool _visible = true;
    bool _mouseEnabled = false;
    bool _mouseChildren = true;
    Node* _parent = nullptr; // cleared by the parent before it goes
    std::vector<Ref<Node>> _children;
};

/// The root of a tree that views can show.
class Scene : public Node {
public:
    QString kind() const override { return "Scene"; }

    /// Whether the camera's own lights (camera_lights.h) light the materials that have no lights of their own. Off
    /// at first: such materials show their plain colours.
    bool useCameraLights() const { return _useCameraLights; }
    void setUseCameraLights(bool use) { _useCameraLights = use; }
    /// Placed as seen from the camera, wherever the camera goes. Made on first use; they may be changed.
    const Ref<LightPicker>& cameraLights();

private:
    bool _useCameraLights = false;
    Ref<LightPicker> _cameraLights;
};

} // namespace lm::engine
