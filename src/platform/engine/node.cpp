#include "platform/engine/node.h"

#include "platform/core/errors.h"
#include "platform/core/property_table.h"

#include <algorithm>

namespace lm::engine {

Node::~Node() {
    for (const Ref<Node>& child : _children) {
        child->_parent = nullptr;
        child->visit([](Node& node) { node._sceneTransformIsStale = true; });
    }
}

const PropertyTable& Node::properties() const {
    static const PropertyTable table{Asset::properties(),
                                     {
                                         property("x", &Node::x, &Node::setX),
                                         property("y", &Node::y, &Node::setY),
                                         property("z", &Node::z, &Node::setZ),
                                         property("rotationX", &Node::rotationX, &Node::setRotationX),
                                         property("rotationY", &Node::rotationY, &Node::setRotationY),
                                         property("rotationZ", &Node::rotationZ, &Node::setRotationZ),
                                         property("scaleX", &Node::scaleX, &Node::setScaleX),
                                         property("scaleY", &Node::scaleY, &Node::setScaleY),
                                         property("scaleZ", &Node::scaleZ, &Node::setScaleZ),
                                         property("visible", &Node::visible, &Node::setVisible),
                                     }};
    return table;
}

void Node::setX(double value) {
    moveTo(value, y(), z());
}
void Node::setY(double value) {
    moveTo(x(), value, z());
}
void Node::setZ(double value) {
    moveTo(x(), y(), value);
}
void Node::setPosition(const Vector3& position) {
    moveTo(position.x, position.y, position.z);
}
void Node::moveTo(double x, double y, double z) {
    place({{x, y, z}, rotation(), scale()});
}

void Node::setRotationX(double degrees) {
    setRotation({degrees, rotationY(), rotationZ()});
}
void Node::setRotationY(double degrees) {
    setRotation({rotationX(), degrees, rotationZ()});
}
void Node::setRotationZ(double degrees) {
    setRotation({rotationX(), rotationY(), degrees});
}
void Node::setRotation(const Vector3& degrees) {
    place({position(), degrees, scale()});
}

void Node::setScaleX(double value) {
    setScale({value, scaleY(), scaleZ()});
}
void Node::setScaleY(double value) {
    setScale({scaleX(), value, scaleZ()});
}
void Node::setScaleZ(double value) {
    setScale({scaleX(), scaleY(), value});
}
void Node::setScale(const Vector3& scale) {
    place({position(), rotation(), scale});
}

void Node::rotate(const Vector3& axis, double degrees) {
    setOrientation(engine::rotation(axis, degrees) * compose({.position = {}, .rotation = rotation()}));
}

void Node::lookAt(const Vector3& target, const Vector3& up) {
    if (target != position())
        setOrientation(lookRotation(target - position(), up));
}

void Node::setOrientation(const Matrix4& orientation) {
    setRotation(decompose(orientation).rotation);
}

const Matrix4& Node::transform() const {
    if (std::exchange(_transformIsStale, false))
        _transform = compose(_placement);
    return _transform;
}

void Node::setTransform(const Matrix4& value) {
    if (value != transform())
        place(decompose(value), &value);
}

const Matrix4& Node::sceneTransform() const {
    if (std::exchange(_sceneTransformIsStale, false)) {
        _sceneTransform = composeSceneTransform(_parent ? &_parent->sceneTransform() : nullptr);
        onSceneTransformComputed(_sceneTransform);
    }
    return _sceneTransform;
}

Matrix4 Node::composeSceneTransform(const Matrix4* parentSceneTransform) const {
    return parentSceneTransform ? *parentSceneTransform * transform() : transform();
}

void Node::place(const Placement& placement, const Matrix4* exactTransform) {
    const bool moved = placement.position != _placement.position;
    const bool turned = placement.rotation != _placement.rotation;
    const bool scaled = placement.scale != _placement.scale;
    if (!moved && !turned && !scaled && !exactTransform)
        return;

    _placement = placement;
    _transformIsStale = !exactTransform;
    if (exactTransform)
        _transform = *exactTransform;

    const Ref<Node> keepAlive = ref(this);
    invalidateSceneTransform();
    if (moved)
        dispatch(POSITION_CHANGED);
    if (turned)
        dispatch(ROTATION_CHANGED);
    if (scaled)
        dispatch(SCALE_CHANGED);
}

void Node::invalidateSceneTransform() {
    // Listeners hear of it only after the walk: they may read any transform and change the tree.
    std::vector<Weak<Node>> watched;
    visit([&watched](Node& node) {
        node._sceneTransformIsStale = true;
        if (node.hasListener(SCENE_TRANSFORM_CHANGED))
            watched.emplace_back(&node);
    });
    for (const Weak<Node>& entry : watched) {
        if (const Ref<Node> node = entry.lock())
            node->dispatch(SCENE_TRANSFORM_CHANGED);
    }
}

Box Node::sceneBounds() const {
    Box bounds = ownSceneBounds();
    for (const Ref<Node>& child : _children)
        bounds.add(child->sceneBounds());
    return bounds;
}

bool Node::isShown() const {
    return _visible && (!_parent || _parent->isShown());
}

bool Node::acceptsMouse() const {
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        if (!ancestor->_mouseChildren)
            return false;
    }
    return _mouseEnabled;
}

const Scene* Node::scene() const {
    return _parent ? _parent->scene() : dynamic_cast<const Scene*>(this);
}

void Node::addChild(Ref<Node> child) {
    if (child->contains(*this))
        throw Error("Node.addChild: a node cannot hold itself or one of its ancestors.");
    if (child->_parent)
        std::erase(child->_parent->_children, child);
    child->_parent = this;
    _children.push_back(child);
    child->invalidateSceneTransform();
}

void Node::removeChild(const Ref<Node>& child) {
    if (child && child->_parent == this)
        child->removeFromParent();
}

void Node::removeFromParent() {
    if (!_parent)
        return;
    const Ref<Node> self = ref(this);
    std::erase(std::exchange(_parent, nullptr)->_children, self);
    invalidateSceneTransform();
}

bool Node::contains(const Node& node) const {
    return &node == this || (node._parent && contains(*node._parent));
}

void Node::onDispose() {
    for (const Ref<Node>& child : std::vector(_children))
        child->dispose();
    removeFromParent();
    Asset::onDispose();
}

} // namespace lm::engine
