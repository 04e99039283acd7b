/*
 * Keeps the tree of groups and elements and carries state, alpha, visibility and selection down to
 * the scene's meshes. The base class records a value and hands it to followers through their
 * virtual setters, announcing state, alpha and selection unless the element is itself a follower;
 * Element adds the work on mesh and materials. A group spreads its alpha over its elements or
 * children. Groups work out lists of their subtree on demand and keep them, so a change made on
 * the nodes has to be followed by clearCache.
 */
#include "animator/structure/elements.h"

#include "animator/lang/locale.h"
#include "animator/records/animable_extra_properties.h"
#include "animator/structure/element_assets.h"
#include "platform/display/texture/texture.h"

#include <algorithm>

namespace lm::animator {
namespace {

const QString WordContext = "SCENEANIMATION";

} // namespace

// Tree nodes.

void TreeNode::setParent(const Ref<TreeNode>& parent) {
    const auto old = _parent.lock();
    if (old == parent)
        return;
    // Holds the node while the former parent gives up its reference, which may be the last one.
    const auto self = ref(this);
    if (old && std::ranges::find(old->_children, self) != old->_children.end()) {
        std::erase(old->_children, self);
        if (const auto group = old->group())
            group->clearCache();
    }
    _parent = parent;
    if (parent && std::ranges::find(parent->_children, self) == parent->_children.end())
        parent->_children.push_back(self);
}

Ref<Element> TreeNode::element() const {
    return as<Element>(_base.lock());
}

Ref<ElementGroup> TreeNode::group() const {
    return as<ElementGroup>(_base.lock());
}

// A node already listed is not added twice. A former parent's list is not touched; setParent is
// the call that moves a node.
Ref<TreeNode> TreeNode::add(const Ref<TreeNode>& node) {
    if (std::ranges::find(_children, node) == _children.end())
        _children.push_back(node);
    node->_parent = ref(this);
    return node;
}

void TreeNode::remove(const Ref<TreeNode>& node) {
    if (std::ranges::find(_children, node) == _children.end())
        return;
    std::erase(_children, node);
    node->_parent = nullptr;
}

void TreeNode::removeBase(const Ref<ElementBase>& base) {
    if (const auto group = as<ElementGroup>(base))
        return remove(group->node());
    const auto found = std::ranges::find_if(_children, [&](const auto& child) { return child->base() == base; });
    if (found != _children.end())
        remove(*found);
}

std::vector<Ref<ElementBase>> TreeNode::breadcrumb() const {
    std::vector<Ref<ElementBase>> chain;
    // Climbs from this node and inserts at the front, so the topmost ancestor ends up first. Nodes
    // whose base is gone are left out.
    for (auto node = ref(const_cast<TreeNode*>(this)); node; node = node->parent())
        if (const auto base = node->base())
            chain.insert(chain.begin(), base);
    return chain;
}

// The base of elements and groups.

ElementBase::ElementBase(QString id, const QString& wordkey, QString iconId, bool defaultVisibility)
    : id(std::move(id)), wordkey(wordkey.isEmpty() ? this->id : wordkey), icon_id(std::move(iconId)),
      _defaultVisibility(defaultVisibility), _visible(defaultVisibility) {}

template <class F>
void ElementBase::forFollowers(F act) const {
    // Runs over the copy from followers(), which holds strong references, so act may change
    // _followers without upsetting the loop.
    for (const auto& follower : followers())
        act(*follower);
}

std::vector<Ref<ElementBase>> ElementBase::followers() const {
    std::vector<Ref<ElementBase>> alive;
    for (const auto& follower : _followers)
        if (const auto locked = follower.lock())
            alive.push_back(locked);
    return alive;
}

void ElementBase::setState(int state) {
    if (state == _state)
        return;
    // Stored before it is passed on, so a circle of followers ends at the check above. setVisible,
    // setAlpha and setSelected keep the same order.
    _state = state;
    // A follower stays silent, so listeners hear of a linked set once, from its leader.
    if (link.isEmpty())
        dispatch(ElementEvent::STATE_CHANGED, ref(this));
    forFollowers([&](ElementBase& follower) { follower.setState(state); });
}

void ElementBase::setVisible(bool visible) {
    if (visible == _visible)
        return;
    _visible = visible;
    forFollowers([&](ElementBase& follower) { follower.setVisible(visible); });
}

void ElementBase::setAlpha(double alpha) {
    if (alpha != _alpha) {
        _alpha = alpha;
        if (link.isEmpty())
            dispatch(ElementEvent::ALPHA_CHANGED, ref(this));
        forFollowers([&](ElementBase& follower) { follower.setAlpha(alpha); });
    }
    // Runs even when alpha is unchanged: an element hidden by setVisible(false) at alpha 1 shows
    // again on setAlpha(1).
    setVisible(alpha > 0);
}

void ElementBase::setSelected(bool selected) {
    if (selected == _isSelected)
        return;
    _isSelected = selected;
    if (link.isEmpty())
        dispatch(ElementEvent::SELECT_CHANGED, ref(this));
    forFollowers([&](ElementBase& follower) { follower.setSelected(selected); });
}

// Nothing here compares with an earlier call, so each one announces again, and the chain of
// followers must end somewhere. Followers announce their own fit or focus too.
void ElementBase::select(bool wantsFocus) {
    if (link.isEmpty())
        dispatch(ElementEvent::SELECT_TRIGGERED, ref(this));
    if (wantsFocus)
        focus();
    else
        fit();
    forFollowers([&](ElementBase& follower) { follower.select(wantsFocus); });
}

void ElementBase::fit() {
    dispatch(ElementEvent::FIT_TRIGGERED, ref(this));
}

void ElementBase::focus() {
    dispatch(ElementEvent::FOCUS_TRIGGERED, ref(this));
}

void ElementBase::resetState() {
    setState(STATE_NORMAL);
}

void ElementBase::addLinkedElement(const Ref<ElementBase>& follower) {
    if (std::ranges::find(_followers, Weak<ElementBase>(follower)) == _followers.end())
        _followers.emplace_back(follower);
    follower->_linker = ref(this);
}

void ElementBase::removeLinkedElement(const Ref<ElementBase>& follower) {
    std::erase(_followers, Weak<ElementBase>(follower));
}

QString ElementBase::name() const {
    return Locale::w(wordkey, false, {}, WordContext);
}

QString ElementBase::toString() const {
    return QString("%1 %2 visible:%3 alpha:%4 selected:%5")
        .arg(isGroup() ? "ElementGroup" : "Element", id, _visible ? "true" : "false", numberText(alpha()),
             _isSelected ? "true" : "false");
}

QString ElementBase::traceTree(int indent) const {
    return QString(indent * 2, ' ') + "- " + id + " " + numberText(alpha()) + '\n';
}

void ElementBase::destroy() {
    _followers.clear();
    removeAllListeners();
}

// Elements.

Element::Element(QString id, const QString& wordkey, QString iconId, double baseAlpha, bool defaultVisibility)
    : ElementBase(std::move(id), wordkey, std::move(iconId), defaultVisibility) {
    setBaseAlpha(baseAlpha);
}

void Element::setBaseAlpha(double alpha) {
    _baseAlpha = alpha < 0 ? 0.01 : std::min(alpha, 1.0);
}

void Element::setState(int state) {
    if (state == _state)
        return;
    switch (state) {
    case STATE_NORMAL:
        setSelected(false);
        _materials.restoreMaterials();
        break;
    case STATE_SELECTED:
        setVisible(true);
        setSelected(true);
        _materials.restoreMaterials();
        setAlpha(1);
        break;
    case STATE_UNSELECTED:
        setSelected(false);
        // An element that hides was already hidden by setSelected(false), so it needs no
        // see-through material.
        if (!hideWhenNotSelected)
            _materials.setMaterial(ElementAssets::unselectedMaterial());
        break;
    case STATE_INVISIBLE:
        setVisible(false);
        setSelected(false);
        _materials.restoreMaterials();
        break;
    default: break;
    }
    // Comes last, so that listeners of STATE_CHANGED find visibility, selection and materials
    // already settled.
    ElementBase::setState(state);
}

// Joins the visibility flag with the selection. With hideWhenNotSelected set and no selection, the
// object is hidden while visible() may still return true.
void Element::showMesh() {
    if (_sceneObject)
        _sceneObject->setVisible(_visible && (!hideWhenNotSelected || _isSelected));
}

void Element::setVisible(bool visible) {
    ElementBase::setVisible(visible);
    showMesh();
}

// With a mesh the materials have the say, so a change made on them directly is seen; _alpha is the
// last value given to setAlpha.
double Element::alpha() const {
    return _sceneMesh ? _materials.alpha() : _alpha;
}

void Element::setAlpha(double alpha) {
    if (_sceneMesh && alpha != _materials.alpha())
        _materials.setAlpha(alpha);
    ElementBase::setAlpha(alpha);
}

void Element::setSelected(bool selected) {
    ElementBase::setSelected(selected);
    if (hideWhenNotSelected && _sceneMesh)
        showMesh();
}

void Element::setRepresentativeColor(double color) {
    ElementBase::setRepresentativeColor(color);
    _materials.setRepresentativeColor(color);
}

void Element::resetState() {
    // The order matters: setAlpha(1) also makes the element visible, so the default visibility
    // comes after it, or an element hidden by default would appear.
    setAlpha(1);
    setVisible(_defaultVisibility);
    ElementBase::resetState();
}

QString Element::name() const {
    const QString word = ElementBase::name();
    return word.isEmpty() && _sceneObject ? _sceneObject->name() : word;
}

void Element::setAnimable(const Ref<AnimableObject>& animable) {
    _animable = animable;
    const auto target = animable ? animable->getTarget() : nullptr;
    // Can fall but not rise: after a missing or hidden target it stays false on later bindings. It
    // is what resetState returns to; the current flag is not changed here.
    _defaultVisibility = _defaultVisibility && target && target->visible();
    setSceneObject(target);
}

void Element::setSceneObject(const Ref<engine::Node>& object) {
    _sceneObject = object;
    _sceneMesh = as<engine::Mesh>(object);
    if (!_sceneMesh)
        return;
    _materials.setBase(_sceneMesh);
    _sceneMesh->setPicksByTriangle(true);
    if (const auto& material = _sceneMesh->material()) {
        material->setBothSides(true);
        if (!link.isEmpty())
            material->extra.set("forceBothSidesCollision", true);
    }
    Object3DHelper::setExtra(_sceneMesh.get(), AnimableExtraProperties::WORDKEY, wordkey);
    if (hideWhenNotSelected)
        showMesh();
}

void Element::destroy() {
    _materials.destroy();
    ElementBase::destroy();
}

// Groups.

ElementGroup::ElementGroup(QString id, const QString& wordkey, QString iconId, bool defaultVisibility)
    : ElementBase(std::move(id), wordkey, std::move(iconId), defaultVisibility) {}

void ElementGroup::construct() {
    ElementBase::construct();
    // Made here and not in the constructor, since the node takes ref(this), a counted handle to
    // the finished group.
    _node = make<TreeNode>(ref(this));
}

Ref<ElementGroup> ElementGroup::parent() const {
    const auto up = _node ? _node->parent() : nullptr;
    return up ? up->group() : nullptr;
}

const std::vector<Ref<ElementBase>>& ElementGroup::children() const {
    // Worked out on first use. The list holds its members strongly, and the returned reference is
    // good until clearCache.
    if (!_children) {
        _children.emplace();
        for (const auto& child : _node->children())
            if (const auto base = child->base())
                _children->push_back(base);
    }
    return *_children;
}

const std::vector<Ref<ElementBase>>& ElementGroup::descendants() const {
    if (!_descendants) {
        _descendants.emplace();
        for (const auto& child : children()) {
            if (const auto group = as<ElementGroup>(child)) {
                // [a, group(b, c), d] gives a, b, c, d. A nested group answers from its own cache,
                // so that one has to be current before this list is built.
                const auto& below = group->descendants();
                _descendants->insert(_descendants->end(), below.begin(), below.end());
            } else {
                _descendants->push_back(child);
            }
        }
    }
    return *_descendants;
}

const std::vector<Ref<Element>>& ElementGroup::elements() const {
    if (!_elements) {
        _elements.emplace();
        for (const auto& base : descendants())
            if (const auto element = as<Element>(base))
                _elements->push_back(element);
    }
    return *_elements;
}

const std::vector<std::pair<Ref<Element>, Ref<TreeNode>>>& ElementGroup::descendantNodes() const {
    if (!_descendantNodes) {
        _descendantNodes.emplace();
        std::function<void(const Ref<TreeNode>&)> walk = [&](const Ref<TreeNode>& node) {
            for (const auto& child : node->children()) {
                if (const auto element = child->element())
                    _descendantNodes->emplace_back(element, child);
                else
                    walk(child);
            }
        };
        walk(_node);
    }
    return *_descendantNodes;
}

void ElementGroup::addChild(const Ref<ElementBase>& base) {
    // A group brings its own node, while an element gets a new node with each call and so can
    // stand in several groups.
    if (const auto group = as<ElementGroup>(base))
        _node->add(group->node());
    else
        _node->add(make<TreeNode>(base));
    clearCache();
}

void ElementGroup::removeChild(const Ref<ElementBase>& base) {
    _node->removeBase(base);
    clearCache();
}

std::vector<Ref<ElementBase>> ElementGroup::getElementBreadcrumb(const Ref<Element>& element) const {
    for (const auto& [candidate, node] : descendantNodes())
        if (candidate == element)
            return node->breadcrumb();
    return {ref(const_cast<ElementGroup*>(this))};
}

void ElementGroup::setVisible(bool visible) {
    if (visible == _visible)
        return;
    _visible = visible;
    for (const auto& child : children())
        child->setVisible(visible);
}

void ElementGroup::setAlpha(double alpha) {
    if (useGroupAlpha)
        setGroupedAlpha(alpha);
    else
        setDescendantAlpha(alpha);
}

// Gives the last k items 1, the one before them the remainder and those in front 0, so the mean
// equals alpha. For 0.5 over three, 1.5 gives k = 1, p = 1 and share = 0.5, hence 0, 0.5, 1. For
// 0.5 over four, k = 2, p = 1 and share = 0, hence 0, 0, 1, 1.
template <class Item, class Take>
void ElementGroup::spread(const std::vector<Item>& items, double alpha, Take take) {
    const auto n = static_cast<int>(items.size());
    if (n == 0)
        return;
    // At the ends and beyond them the items all get 0 or 1 and none is marked as shared. Past this
    // point k lies between 0 and n - 1, so p is a valid index.
    if (alpha <= 0 || alpha >= 1) {
        for (const auto& item : items)
            take(item, std::clamp(alpha, 0.0, 1.0), false);
        return;
    }
    const int k = toInt(std::floor(alpha * n));
    const int p = n - 1 - k;
    const double share = alpha * n - k;
    for (int i = 0; i < n; ++i)
        take(items[static_cast<std::size_t>(i)], i < p ? 0.0 : i == p ? share : 1.0, i == p);
}

void ElementGroup::setDescendantAlpha(double alpha) {
    spread(elements(), alpha, [](const Ref<Element>& element, double value, bool) { element->setAlpha(value); });
    ElementBase::setAlpha(alpha);
}

void ElementGroup::setGroupedAlpha(double alpha) {
    // The child in between is spread as a grouped alpha whatever its own useGroupAlpha says. 0.5
    // over [a, group(b, c), d] gives a 0, the group 0.5 and d 1; inside, 0.5 over two gives b 0
    // and c 1.
    spread(children(), alpha, [](const Ref<ElementBase>& child, double value, bool isShared) {
        if (const auto group = as<ElementGroup>(child); group && isShared)
            group->setGroupedAlpha(value);
        else
            child->setAlpha(value);
    });
    ElementBase::setAlpha(alpha);
}

double ElementGroup::shownAlpha() const {
    if (useGroupAlpha)
        return groupedShownAlpha();
    const auto& below = elements();
    if (below.empty())
        return _alpha;
    // The mean undoes spread: 0, 0.5 and 1 give 1.5 / 3 = 0.5.
    double sum = 0;
    for (const auto& element : below)
        sum += element->alpha();
    return sum / static_cast<double>(below.size());
}

double ElementGroup::groupedShownAlpha() const {
    // A nested group takes its share as a grouped alpha, whatever its own kind, so its part is read back the same way.
    const auto& items = children();
    if (items.empty())
        return _alpha;
    // Each child weighs the same however many elements it holds: a at 0 beside a group of two at 1
    // gives 0.5, where the mean over the three elements would be 0.67.
    double sum = 0;
    for (const auto& child : items) {
        const auto group = as<ElementGroup>(child);
        sum += group ? group->groupedShownAlpha() : child->alpha();
    }
    return sum / static_cast<double>(items.size());
}

void ElementGroup::resetState() {
    // Written directly, so the group neither announces nor pushes values down; the children go
    // back to their own defaults instead.
    _visible = _defaultVisibility;
    _alpha = 1;
    for (const auto& child : children())
        child->resetState();
}

// Forgets this group's lists and no others; groups above built theirs from these and need a call
// of their own.
void ElementGroup::clearCache() {
    _children.reset();
    _descendants.reset();
    _elements.reset();
    _descendantNodes.reset();
}

QString ElementGroup::traceTree(int indent) const {
    QString text = QString(indent * 2, ' ') + "+ " + id + " " + numberText(alpha()) + '\n';
    for (const auto& child : children())
        text += child->traceTree(indent + 1);
    return text;
}

void ElementGroup::destroy() {
    // From here on parent() returns null, and children() with what builds on it must not be
    // called, since it reads _node.
    _node.reset();
    clearCache();
    // icon is emptied before the texture is disposed, so a second destroy() does not dispose it
    // again.
    if (const auto texture = std::exchange(icon, nullptr))
        texture->dispose();
    ElementBase::destroy();
}

} // namespace lm::animator
