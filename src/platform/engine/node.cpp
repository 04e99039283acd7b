#include "platform/engine/node.h"

#include "platform/core/errors.h"
#include "platform/core/property_table.h"

#include <algorithm>
#include <ranges>

namespace lm::engine {
namespace {

std::size_t searchedSlots = 0;

/// Takes the child out of the list. The search starts at the back, where siblings that go one after another in the
/// reverse of their order are found at once.
void detach(std::vector<Ref<Node>>& children, const Node* child) {
    for (auto slot = children.rbegin(); slot != children.rend(); ++slot) {
        ++searchedSlots;
        if (slot->get() == child) {
            children.erase(std::next(slot).base());
            return;
        }
    }
}

} // namespace

Node::~Node() {
    // Not through the children's own destructors, which would recurse as deep as the tree goes: a child that goes
    // with this node hands its children over first, and they are let go here in turn, parents first. Those that live
    // on stand alone from now on.
    std::vector<Ref<Node>> pending;
    const auto take = [&pending](std::vector<Ref<Node>>& children) {
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            (*child)->_parent = nullptr;
            pending.push_back(std::move(*child));
        }
        children.clear();
    };
    take(_children);
    while (!pending.empty()) {
        const Ref<Node> child = std::move(pending.back());
        pending.pop_back();
        if (child.use_count() == 1)
            take(child->_children);
        else
            child->visit([](Node& node) { node._sceneTransformIsStale = true; });
    }
}

std::size_t Node::childSlotsSearched() {
    return searchedSlots;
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
    // A stale node's descendants are all stale, so the stale ones form a line up from here; they are worked out from
    // the top down, in a loop however deep the tree.
    std::vector<const Node*> stale;
    for (const Node* node = this; node && std::exchange(node->_sceneTransformIsStale, false); node = node->_parent)
        stale.push_back(node);
    for (const Node* node : std::views::reverse(stale)) {
        node->_sceneTransform = node->composeSceneTransform(node->_parent ? &node->_parent->sceneTransform() : nullptr);
        node->onSceneTransformComputed(node->_sceneTransform);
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
    Box bounds;
    std::vector<const Node*> pending{this};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        bounds.add(node->ownSceneBounds());
        for (const Ref<Node>& child : node->_children)
            if (child->widensAncestors())
                pending.push_back(child.get());
    }
    return bounds;
}

bool Node::isShown() const {
    for (const Node* node = this; node; node = node->_parent) {
        if (!node->_visible)
            return false;
    }
    return true;
}

bool Node::acceptsMouse() const {
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        if (!ancestor->_mouseChildren)
            return false;
    }
    return _mouseEnabled;
}

const Scene* Node::scene() const {
    const Node* root = this;
    while (root->_parent)
        root = root->_parent;
    return dynamic_cast<const Scene*>(root);
}

void Node::addChild(Ref<Node> child) {
    // A node without children can be no one's ancestor, which spares the walk up when a tree is built downwards.
    if (child.get() == this || (!child->_children.empty() && child->contains(*this)))
        throw Error("Node.addChild: a node cannot hold itself or one of its ancestors.");
    if (child->_parent)
        detach(child->_parent->_children, child.get());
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
    detach(std::exchange(_parent, nullptr)->_children, this);
    invalidateSceneTransform();
}

bool Node::contains(const Node& node) const {
    for (const Node* ancestor = &node; ancestor; ancestor = ancestor->_parent) {
        if (ancestor == this)
            return true;
    }
    return false;
}

void Node::onDispose() {
    // The children leave the list all at once rather than each with a search of it; each still leaves and hears
    // of it in its own disposal, in order.
    std::vector<Ref<Node>> children = std::exchange(_children, {});
    for (const Ref<Node>& child : children)
        child->dispose();
    // One that was disposed already stays where it was.
    std::vector<Ref<Node>> kept;
    for (Ref<Node>& child : children) {
        if (child->_parent == this && std::ranges::find(_children, child) == _children.end())
            kept.push_back(std::move(child));
    }
    _children.insert(_children.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    children.clear();
    removeFromParent();
    Asset::onDispose();
}

} // namespace lm::engine
